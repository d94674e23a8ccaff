// Fuzz target: arbitrary AFC.ini bytes through the main window's rebuild of its channel
// selectors and correction curves, and through the transducer editor's load with every
// row selected in turn.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz/support/Support.h"
#include "platform/ComboBox.h"
#include "platform/IniFile.h"
#include "transducers/Editor.h"
#include "transducers/Rebuild.h"
#include "transducers/StringGrid.h"

namespace {

void Rebuild(const QByteArray& bytes)
{
    std::array<TComboBox, afc::kChannels> boxes;
    std::array<TComboBox*, afc::kChannels> selectors{&boxes[0], &boxes[1], &boxes[2], &boxes[3]};
    std::array<std::vector<float>, afc::kChannels> curves;
    for (TComboBox& box : boxes) box.addItem(afc::kNone);
    afc::Rebuild(*TIniFile::FromBytes(bytes), selectors, curves);
}

void EditorLoad(const QByteArray& bytes)
{
    TfrmACH editor(nullptr);
    editor.UseDatabase(TIniFile::FromBytes(bytes));
    editor.FormShow();
    for (int row = 1; row < editor.sgPP->RowCount() && row < 64; ++row) editor.sgPP->setCurrentCell(row, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray bytes = fuzz::Bytes(data, size);
    Rebuild(bytes);
    EditorLoad(bytes);
    return 0;
}
