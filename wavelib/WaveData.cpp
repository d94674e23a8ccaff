// Signal records: creation, resizing and the small statistics over their samples.
#include "wavelib/Engine.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

#include "platform/Image.h"
#include "raster/ColumnFill.h"
#include "raster/LabelFont.h"
#include "wavelib/ScaleSteps.h"
#include "raster/SceneJournal.h"
#include "raster/SceneRender.h"
#include "raster/TextStamp.h"
#include "wavelib/Kept.h"
#include "wavelib/Summaries.h"

struct TWaveData::Scene {
    QPainter painter;
    int depth = 0;
    TSceneJournal journal;
    // The last scene that drew, and on which image: the screen shows its result once
    // the pending update is painted.
    TSceneJournal shown;
    const TImage* shownImage = nullptr;
    // The bitmap's contents key as the last scene left it, and as this one found it:
    // a new bitmap, or any other writer, changes it.
    qint64 shownKey = 0, foundKey = -1;
    QRect lastChanged;
};

namespace {

// Widest plot the segment buffer is sized for up front; a wider plot grows it once.
constexpr int kSegmentReserve = 4096;

// Sample blocks of a megabyte and more get mappings of their own, and a released one goes
// back to the system at once: the allocator would otherwise raise that bound to the size
// of the last block freed and keep the next ones in its heap, so that every load of a
// long set left another record's worth of memory behind.
void KeepLargeBlocksMapped()
{
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1; }();
    (void)once;
}

float* ResizeSamples(float* data, int32_t oldCount, int32_t newCount)
{
    if (newCount <= 0) {
        std::free(data);
        return nullptr;
    }
    auto* grown = static_cast<float*>(std::realloc(data, sizeof(float) * size_t(newCount)));
    if (!grown) throw std::bad_alloc();
    if (newCount > oldCount)
        std::memset(grown + oldCount, 0, sizeof(float) * size_t(newCount - oldCount));
    return grown;
}

} // namespace

TWaveData::TWaveData()
    : scene_(std::make_unique<Scene>()),
      fill_(std::make_unique<TColumnFill>()),
      summaries_(std::make_unique<Summaries>()),
      kept_(std::make_unique<Kept>()),
      stamps_(std::make_unique<TTextStamps>()),
      scaleSteps_(std::make_unique<TScaleSteps>())
{
    fill_->Begin(kSegmentReserve);
    KeepLargeBlocksMapped();
}

TWaveData::~TWaveData()
{
    if (scene_->depth > 0) scene_->painter.end();
    for (TSignal* sig : Waves) {
        std::free(sig->Data);
        delete sig;
    }
    Waves.clear();
}

TSignal* TWaveData::AddSignal(int32_t n)
{
    auto* sig = new TSignal;
    n = std::max<int32_t>(n, 0);
    if (n > 0) {
        sig->Data = static_cast<float*>(std::calloc(size_t(n), sizeof(float)));
        if (!sig->Data) {
            delete sig;
            throw std::bad_alloc();
        }
    }
    sig->Count = n;
    // Exactly one more entry per record: the list stays as long as the records it holds.
    Waves.reserve(Waves.size() + 1);
    Waves.push_back(sig);
    return sig;
}

TCompSignal TWaveData::AddCompSignal(int32_t n)
{
    TCompSignal comp;
    comp.Re = AddSignal(n);
    comp.Im = AddSignal(n);
    return comp;
}

void TWaveData::SetLength(TSignal* sig, int32_t n)
{
    n = std::max<int32_t>(n, 0);
    if (!sig || sig->Count == n) return;
    sig->Data = ResizeSamples(sig->Data, sig->Count, n);
    sig->Count = n;
    sig->ZeroTail = 0;
    // A released record keeps no summary of the samples it had.
    if (n == 0) summaries_->entries.erase(sig);
    MarkChanged(sig);
}

void TWaveData::SetCompLength(TCompSignal& comp, int32_t n)
{
    if (!comp.Re || comp.Re->Count == n) return;
    SetLength(comp.Re, n);
    if (comp.Im) {
        SetLength(comp.Im, n);
        comp.Im->SampleRate = comp.Re->SampleRate;
        comp.Im->XStep = comp.Re->XStep;
        comp.Im->XOrigin = comp.Re->XOrigin;
    }
}

void TWaveData::CalcMinMax(TSignal* sig, int32_t start, int32_t end)
{
    if (!sig) return;
    if (start == end) {
        start = sig->FirstSample;
        end = Trunc32(double(sig->Rect.Right - sig->Rect.Left) * sig->ScaleX + sig->FirstSample);
    }
    if (end == 0 || end > sig->Count) end = sig->Count;
    // A view scrolled before the first sample scans from the first sample.
    start = std::max<int32_t>(start, 0);
    // The running values start at +-1e30, so values beyond them never take their place.
    float lo = 1e30f, hi = -1e30f, rlo, rhi;
    RangeMinMax(sig, start, end, rlo, rhi);
    if (rlo < lo) lo = rlo;
    if (rhi > hi) hi = rhi;
    sig->MinValue = lo;
    sig->MaxValue = hi;
}

QPainter* TWaveData::BeginScene()
{
    if (!Canv || Canv->isNull()) return nullptr;
    if (scene_->depth++ == 0) {
        scene_->foundKey = Canv->cacheKey();
        scene_->painter.begin(Canv);
        scene_->painter.setRenderHint(QPainter::Antialiasing, false);
        scene_->painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        scene_->painter.setFont(LabelFont(Ratio()));
    }
    return &scene_->painter;
}

void TWaveData::EndScene()
{
    if (scene_->depth == 0) return;
    if (--scene_->depth == 0) ShowScene();
}

TSceneJournal& TWaveData::Journal() { return scene_->journal; }

// Only what the scene can change is drawn and sent to the screen: on a live pass that
// is the band the traces move in, not the whole plot.
void TWaveData::ShowScene()
{
    Scene& s = *scene_;
    if (s.journal.Empty() || !Img) {  // nothing drawn: the screen stays right
        s.painter.end();
        s.journal.Clear();
        return;
    }
    const bool same = s.shownImage == Img && s.shownKey == s.foundKey;
    s.lastChanged = s.journal.Changed(same ? &s.shown : nullptr, Canv->rect());
    RenderScene(s.painter, *Canv, *stamps_, s.journal, s.lastChanged);
    s.painter.end();
    std::swap(s.shown, s.journal);
    s.journal.Clear();
    s.shownImage = Img;
    s.shownKey = Canv->cacheKey();
    if (!s.lastChanged.isEmpty()) Img->UpdateBitmapArea(s.lastChanged);
}

double TWaveData::Ratio() const
{
    return Img && Canv == &Img->Bitmap() ? Img->PixelRatio() : 1.0;
}

int32_t TWaveData::Dev(int32_t v) const
{
    const double ratio = Ratio();
    return ratio == 1 ? v : Trunc32(std::lround(v * ratio));
}

TSignal TWaveData::Device(const TSignal& sig) const
{
    TSignal d = sig;
    const double ratio = Ratio();
    if (ratio == 1) return d;
    d.Rect = {Dev(sig.Rect.Left), Dev(sig.Rect.Top), Dev(sig.Rect.Right), Dev(sig.Rect.Bottom)};
    if (sig.ZeroY != kZeroYCentre) d.ZeroY = float(sig.ZeroY * ratio);
    d.ScaleY = float(sig.ScaleY / ratio);
    d.ScaleX = float(sig.ScaleX / ratio);
    return d;
}

QRect TWaveData::LastChanged() const { return scene_->lastChanged; }

std::span<const float> VisibleSamples(const TSignal& sig)
{
    if (!sig.Data || sig.Count <= 0) return {};
    const int64_t first = std::clamp<int64_t>(sig.FirstSample, 0, sig.Count);
    const double wanted = double(PlotWidth(sig)) * double(sig.ScaleX);
    int64_t n = int64_t(sig.Count) - first;
    if (std::isfinite(wanted) && wanted > 0 && wanted < double(n)) n = int64_t(std::ceil(wanted));
    return {sig.Data + first, size_t(n)};
}
