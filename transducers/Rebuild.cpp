#include "transducers/Rebuild.h"

#include "platform/ComboBox.h"
#include "platform/IniFile.h"
#include "transducers/Curve.h"

namespace afc {

namespace {

void FillSelectors(const QStringList& keys, const std::array<TComboBox*, kChannels>& selectors)
{
    for (TComboBox* box : selectors) {
        while (box->count() > 1) box->removeItem(box->count() - 1);
        if (box->count() == 0) box->addItem(kNone);
        box->addItems(keys);
        box->SetItemIndex(0);
    }
}

// Selects the first item after "Нет" naming the key's section (names compare as the
// file's sections do, ignoring case); false when there is none and "Нет" stays.
bool SelectKey(TComboBox* box, const QString& key)
{
    for (int i = 1; i < box->count(); ++i)
        if (box->itemText(i).compare(key, Qt::CaseInsensitive) == 0) {
            box->SetItemIndex(i);
            return true;
        }
    return false;
}

} // namespace

void Rebuild(const TIniFile& ini, const std::array<TComboBox*, kChannels>& selectors,
             std::array<std::vector<float>, kChannels>& curves)
{
    FillSelectors(ListTransducers(ini, false).Keys, selectors);
    for (int k = 0; k < kChannels; ++k) {
        const QString key = ReadAssignment(ini, k + 1);
        curves[k].clear();
        // the channel is corrected exactly when its selector shows a transducer
        if (SelectKey(selectors[k], key))
            curves[k] = BuildCurve(ReadResponse(ini, key, kDecibel));
    }
}

} // namespace afc
