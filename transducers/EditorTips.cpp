// The tooltips of the transducer editor: what each control does and how it is used.
#include "transducers/EditorTips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/ComboBox.h"
#include "transducers/Editor.h"
#include "transducers/ResponsePlot.h"
#include "transducers/StringGrid.h"

// Gives the editor's controls their hover texts: a local table pairs the single controls with
// fixed strings, and a loop then builds the numbered texts of the channel buttons. It dereferences
// the editor's widget pointers, so it must run after those widgets are created.
void SetEditorTips(TfrmACH& e)
{
    // Each pointer converts to QWidget* here, which needs the control's complete class; a forward
    // declaration would not compile.
    const std::pair<QWidget*, QString> tips[] = {
        {e.sgPP, QStringLiteral("Первичные преобразователи: тип, заводской номер, дата поверки, описание.\n"
                                "Двойной щелчок, F2 или ввод с клавиатуры — изменить ячейку; изменения сохраняются\n"
                                "при уходе со строки или закрытии окна, после вопроса")},
        {e.bt_ppEdit, QStringLiteral("Вставить пустую строку преобразователя перед выбранной")},
        {e.bt_ppPlus, QStringLiteral("Добавить преобразователь в конец списка")},
        {e.bt_ppMin, QStringLiteral("Удалить выбранный преобразователь (после вопроса)")},
        {e.sgACH, QStringLiteral("АЧХ выбранного преобразователя: частота в кГц и уровень.\n"
                                 "Двойной щелчок, F2 или ввод с клавиатуры — изменить ячейку")},
        {e.cbACH, QStringLiteral("Единица уровня АЧХ: дБ или мВ")},
        {e.bt_achEdit, QStringLiteral("Вставить пустую точку АЧХ перед выбранной")},
        {e.bt_achPlus, QStringLiteral("Добавить точку АЧХ в конец")},
        {e.bt_achMin, QStringLiteral("Удалить выбранную точку АЧХ")},
        {e.Plot, QStringLiteral("График АЧХ выбранного преобразователя")},
        {e.Button2, QStringLiteral("Закрыть редактор")},
    };
    // The table may die on return, since each widget keeps its own QString.
    for (const auto& [w, text] : tips) w->setToolTip(text);
    // Buttons count from 0 but channels from 1: k = 0 yields "каналу 1".
    for (int k = 0; k < int(e.btACH.size()); ++k)
        e.btACH[k]->setToolTip(QStringLiteral("Назначить каналу %1 выбранный преобразователь; повторный щелчок — снять").arg(k + 1));
}
