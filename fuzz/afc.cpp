// Fuzz target: arbitrary AFC.ini bytes through the main window's rebuild of its channel
// selectors and correction curves, and through the transducer editor's load with every
// row selected in turn. The selectors and the editor are made once per process, as the
// main window keeps its selectors: building a window took most of each run. The editor
// loads its list anew on each database, as it does when it reloads the file.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/support/Support.h"
#include "platform/ComboBox.h"
#include "platform/IniFile.h"
#include "transducers/Editor.h"
#include "transducers/Rebuild.h"
#include "transducers/StringGrid.h"

namespace {

void Rebuild(const TIniFile& ini)
{
    static const std::array<TComboBox*, afc::kChannels> selectors = [] {
        std::array<TComboBox*, afc::kChannels> made{};
        for (TComboBox*& box : made) box = new TComboBox;  // lives as long as the process
        return made;
    }();
    std::array<std::vector<float>, afc::kChannels> curves;
    afc::Rebuild(ini, selectors, curves);
}

// The rebuild only reads the database, so the editor takes the same one.
void EditorLoad(std::unique_ptr<TIniFile> ini)
{
    static TfrmACH* editor = new TfrmACH(nullptr);  // lives as long as the process
    editor->UseDatabase(std::move(ini));
    editor->FormShow();
    for (int row = 1; row < editor->sgPP->RowCount() && row < 64; ++row)
        editor->sgPP->setCurrentCell(row, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    std::unique_ptr<TIniFile> ini = TIniFile::FromBytes(fuzz::Bytes(data, size));
    Rebuild(*ini);
    EditorLoad(std::move(ini));
    return 0;
}
