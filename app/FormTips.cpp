// The tooltips of the main window: what each control does and which mouse buttons and
// keys act on it. The keys named here are those of controls/Keyboard.cpp.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>

#include "app/FormParts.h"
#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/Image.h"
#include "platform/RadioGroup.h"
#include "platform/StepButton.h"

namespace {

// Sets the tooltips of the main window's controls in one pass over widgets that already exist.
// SetFormTips walks a table of widget and text pairs, then ChannelTips covers the per-channel
// arrays and TabTips the tab headers. It has to run after the builders have filled the form's
// fields and the pages are in the tab widget, because every pointer is used at once. The shared
// step-button text starts with a line break, so it can be appended straight to a button's own
// sentence.
const QString kStep = QStringLiteral(
    "\nЛевая кнопка мыши, Enter или Пробел (в фокусе) — на шаг вниз,\n"
    "правая кнопка, Shift+Enter или Shift+Пробел — на шаг вверх,\n"
    "средняя кнопка — применить текущее значение.\nКрасная подсветка: дальше предела шагнуть нельзя.");

// The line breaks are placed by hand because Qt does not wrap a plain-text tooltip. Markup in the
// text could make Qt treat it as rich text, where these breaks would no longer count.
const QString kPlot = QStringLiteral(
    "График. Наведение — значение и время (уровень и частота) под указателем.\n"
    "Нажатие и удержание — маркер; протяжка — расстояние и 1/Δt.\n"
    "Shift- или Ctrl-протяжка вправо — увеличить до отрезка, влево — вся запись.\n"
    "Alt — номер отсчёта. Двойной щелчок: левой кнопкой — увеличить у маркера,\n"
    "правой — уменьшить. Колесо — масштаб у указателя, Shift+колесо — прокрутка.\n"
    "Home — вся запись; Backspace или Alt+Влево — отменить масштаб,\n"
    "Alt+Вправо — вернуть. Пробел — Старт/Стоп.");

// Needs an existing widget, since the pointer is not checked. A second call for the same widget
// replaces its text.
void Tip(QWidget* w, const QString& text) { w->setToolTip(text); }

// Covers the controls held in arrays with one element per channel. The elements of cbACH and
// lbACHn come from BuildAchTab, so that page must be built before this runs.
void ChannelTips(TfrmOsc& f)
{
    for (int i = 0; i < kMaxKan; ++i) {
        // Users see channels numbered from 1, as in the "[1]" labels of the transducer tab, so
        // index 0 becomes "1".
        const QString n = QString::number(i + 1);
        // The number is joined between two fixed pieces, so the space before it and the one
        // opening the bracket belong to the literals and must stay there.
        Tip(f.swKan[i], QStringLiteral("Включить или выключить канал ") + n +
                            QStringLiteral(" (последний включённый канал выключить нельзя)"));
        Tip(f.lbKan[i], QStringLiteral("Канал ") + n);
        Tip(f.rtKan[i], QStringLiteral("Цвет луча канала ") + n);
        Tip(f.tbRef[i], QStringLiteral("Положение нулевой линии канала ") + n +
                            QStringLiteral(" (при общей шкале движется по выбранному каналу)"));
        // The text goes on with a comma right after the number, so this second piece starts
        // without a space.
        Tip(f.cbACH[i], QStringLiteral("Первичный преобразователь канала ") + n +
                            QStringLiteral(", по АЧХ которого корректируется спектр"));
        Tip(f.lbACHn[i], QStringLiteral("Канал ") + n);
    }
}

// Tab tooltips belong to the tab widget and are set by tab index. They are separate from a tooltip
// set on the page itself, so the pages do not appear in the table of SetFormTips.
void TabTips(TfrmOsc& f)
{
    // The order here must be the order in which the pages were added: connection, device,
    // transducers, readouts. Nothing else ties a text to its page.
    const QString tips[] = {QStringLiteral("Подключение к прибору и модули расширения"),
                            QStringLiteral("Развертка, шкалы, триггер, режимы и файлы"),
                            QStringLiteral("Первичные преобразователи каналов"),
                            QStringLiteral("Параметры, сигнал, маркер, время цикла и измерения")};
    // The loop is bounded by the number of tabs and not by the array, so a new tab needs its own
    // text above. With no tabs added yet it does nothing.
    for (int k = 0; k < f.pcMain->count(); ++k) f.pcMain->setTabToolTip(k, tips[k]);
}

} // namespace

// Call it once the whole window is built, including the plot, the channel controls and the bench
// tools, whose widgets are in the table as well. Controls that start hidden, such as edIPadr,
// edGPIB and btY, get their text too and show it once they become visible.
void SetFormTips(TfrmOsc& f)
{
    // The table is built anew on each call and copies the pointers as they are at that moment, so
    // a field assigned later would not be picked up. Storing different controls as QWidget* needs
    // their full class definitions, which is why the platform headers are included. A new control
    // gets its tooltip by a new row here.
    const std::pair<QWidget*, QString> tips[] = {
        {f.Im, kPlot},
        {f.SB, QStringLiteral("Прокрутка увеличенной записи; каждое перемещение можно отменить (Backspace)")},
        {f.edScale, QStringLiteral("Канал, по которому построена шкала")},
        {f.btConn, QStringLiteral("Старт: подключиться к прибору и запустить сбор; Стоп — остановить.\nПробел")},
        {f.cbKan, QStringLiteral("Выбранный канал: по нему построены график, шкалы и показания")},
        {f.btCursors, QStringLiteral("Курсоры A и B: время, Δt и 1/Δt (в спектре — частота и Δf),\n"
                                     "значения каждого канала и ΔU. Курсор перемещается мышью.\n"
                                     "F3 — включить или убрать, Esc — убрать")},
        {f.btStat, QStringLiteral("Панель статистики измерений под графиком. F4")},
        {f.btStatReset, QStringLiteral("Начать статистику заново. F5\n"
                                       "Смена развертки или входа начинает её сама")},
        {f.LbStatMeas, QStringLiteral("Текущее значение, минимум, максимум, среднее, σ и число измерений\n"
                                      "каждой величины с последнего сброса")},
        {f.rgIface, QStringLiteral("Интерфейс подключения к прибору")},
        {f.cbDemo, QStringLiteral("Демо-прибор: «Старт» воспроизводит записанные кадры;\n"
                                  "снято — подключение к прибору по выбранному интерфейсу")},
        {f.edIPadr, QStringLiteral("IP-адрес прибора")},
        {f.edUSB, QStringLiteral("Адрес прибора на USB")},
        {f.edGPIB, QStringLiteral("Адрес прибора на шине GPIB")},
        {f.cb_dllF, QStringLiteral("Модуль расширенного функционала (*.w5.dll)")},
        {f.cb_dllexF, QStringLiteral("Модуль дополнительной задачи (*.w5.ex.dll)")},
        {f.edTime, QStringLiteral("Развертка. Можно ввести время (например, 50 мкс) и нажать Enter:\n"
                                  "значение встанет на ближайший шаг не выше введённого;\n"
                                  "красная подсветка — введено не время")},
        {f.btTime, QStringLiteral("Развертка: короче или длиннее. Ctrl+Влево — короче, Ctrl+Вправо — длиннее.") + kStep},
        {f.btScaleX, QStringLiteral("Масштаб по горизонтали: увеличить или уменьшить.\n"
                                    "Ctrl+= (Ctrl++) — увеличить, Ctrl+- — уменьшить, Home — вся запись.") + kStep},
        {f.edScaleX, QStringLiteral("Длительность (полоса) всей записи")},
        {f.edSX, QStringLiteral("Шаг между точками")},
        {f.edSS, QStringLiteral("Видимый на экране отрезок")},
        {f.edYU, QStringLiteral("Входной диапазон. Можно ввести напряжение (например, 1 В) и нажать Enter:\n"
                                "значение встанет на ближайший шаг не выше введённого;\n"
                                "красная подсветка — введено не напряжение")},
        {f.btYU, QStringLiteral("Входной диапазон: меньше или больше. Ctrl+Вниз — меньше, Ctrl+Вверх — больше.") + kStep},
        {f.edY, QStringLiteral("Шкала спектра, дБм на высоту графика")},
        {f.btY, QStringLiteral("Шкала спектра: на 10 дБ меньше или больше. Ctrl+Вниз, Ctrl+Вверх.") + kStep},
        {f.cbARU, QStringLiteral("Автоматический выбор входного диапазона")},
        {f.cbAuScale, QStringLiteral("Независимые шкалы: у каждого канала своя")},
        {f.tbTrig, QStringLiteral("Уровень триггера")},
        {f.lbTrig, QStringLiteral("Уровень триггера")},
        {f.btTrig, QStringLiteral("Уровень триггера — середина сигнала")},
        {f.swTrig, QStringLiteral("Внешний триггер")},
        {f.cbBand, QStringLiteral("Полоса пропускания входа")},
        {f.cbCont, QStringLiteral("Непрерывный сбор; выключено — однократный")},
        {f.cb_Spec, QStringLiteral("Осциллограмма или спектр (прибора или вычисленный)")},
        {f.cbMath, QStringLiteral("Обработка спектра: текущие значения, усреднение, минимумы, максимумы")},
        {f.swACH, QStringLiteral("Коррекция спектра по АЧХ первичных преобразователей")},
        {f.btOpenSig, QStringLiteral("Загрузить набор сигналов или параметры")},
        {f.btSaveSig, QStringLiteral("Сохранить набор сигналов, текст, параметры или рисунок")},
        {f.btACH, QStringLiteral("Открыть редактор первичных преобразователей")},
        {f.LbStat, QStringLiteral("Параметры сбора по каналам")},
        {f.lbSIG, QStringLiteral("Минимум, среднее и максимум сигнала по каналам")},
        {f.LbIzm, QStringLiteral("Показание маркера выбранного канала (пока нажата кнопка мыши)")},
        {f.LbLink, QStringLiteral("Время цикла, приёма и обработки")},
        {f.LbMeas, QStringLiteral("Автоматические измерения видимой части записи; статистика — кнопка «Статистика»")},
    };
    // The pairs are bound by reference, so the texts are not copied on the way to the widgets.
    for (const auto& [w, text] : tips) Tip(w, text);
    // The channel arrays and the tab headers have no rows in the table, so these two calls
    // overwrite nothing and their order does not matter.
    ChannelTips(f);
    TabTips(f);
}
