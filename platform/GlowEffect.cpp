#include "platform/GlowEffect.h"

#include <QGraphicsDropShadowEffect>
#include <algorithm>
#include <vector>

// Qt gives a widget one graphics effect, so the glows of all widgets are kept in one
// list, in the order in which they were last enabled; a widget shows the last enabled
// glow of its own.
namespace {

std::vector<TGlowEffect*>& Glows()
{
    static std::vector<TGlowEffect*> glows;
    return glows;
}

void MoveToEnd(TGlowEffect* glow)
{
    auto& glows = Glows();
    glows.erase(std::remove(glows.begin(), glows.end(), glow), glows.end());
    glows.push_back(glow);
}

TGlowEffect* ShownOn(const QWidget* target)
{
    const auto& glows = Glows();
    for (auto it = glows.rbegin(); it != glows.rend(); ++it)
        if ((*it)->Enabled() && (*it)->Target() == target) return *it;
    return nullptr;
}

void Show(QWidget* target, const TGlowEffect* glow)
{
    if (!glow) {
        if (qobject_cast<QGraphicsDropShadowEffect*>(target->graphicsEffect()))
            target->setGraphicsEffect(nullptr);  // deletes the effect
        return;
    }
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setOffset(0, 0);
    effect->setBlurRadius(15);
    effect->setColor(glow->Colour());
    target->setGraphicsEffect(effect);  // the widget owns it and deletes the previous one
}

} // namespace

TGlowEffect::TGlowEffect(QWidget* target, QColor colour, QObject* parent)
    : QObject(parent), target_(target), colour_(colour)
{
    Glows().push_back(this);
}

TGlowEffect::~TGlowEffect()
{
    const bool wasShown = target_ && ShownOn(target_) == this;
    auto& glows = Glows();
    glows.erase(std::remove(glows.begin(), glows.end(), this), glows.end());
    if (wasShown) Show(target_, ShownOn(target_));
}

void TGlowEffect::SetEnabled(bool enabled)
{
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) MoveToEnd(this);
    Apply();
}

void TGlowEffect::Apply()
{
    if (target_) Show(target_, ShownOn(target_));
}
