// The pieces of the main window's designed form: one builder per tab, and the small
// helpers they share. Internal to app/.
#pragma once

#include <QObject>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;
class TComboBox;
class TfrmOsc;
class TStepButton;

// The plot image a window made small still keeps: room for a ruler with a few labels.
inline constexpr int kPlotMinW = 240;

// Gives a component its form name: handlers read the channel from it.
template <class T>
T* Named(T* component, const char* name)
{
    component->setObjectName(QString::fromLatin1(name));
    return component;
}

// A read-only field that shows a value with its unit.
QLineEdit* DisplayField(const char* name, const QString& text, QWidget* parent);
// A step button: left steps down, right up, middle re-applies.
TStepButton* StepButton(const char* name, QWidget* parent);
// A check box captioned on its left, as the form's switches are.
QCheckBox* Switch(const char* name, const QString& caption, QWidget* parent);
// A combo box with its items and selection.
TComboBox* Selector(const char* name, const QStringList& items, int index, QWidget* parent);
// A vertical track bar whose minimum is at the top, as the plot's rows are.
QSlider* VerticalTrackBar(const char* name, int min, int max, int value, QWidget* parent);

QWidget* BuildLinkTab(TfrmOsc& f);     // "Интерфейс"
QWidget* BuildDeviceTab(TfrmOsc& f);   // "Прибор"
QWidget* BuildAchTab(TfrmOsc& f);      // "АЧХ"
QWidget* BuildInfoTab(TfrmOsc& f);     // "Инфо"

// The bench tools (FormTools.cpp): cursor lines and readout over the plot, the
// statistics panel under it, their buttons, the glows of the typed-value fields.
void BuildCursorLines(TfrmOsc& f);
void BuildStatPanel(TfrmOsc& f, QWidget* client);
QWidget* BenchToolsRow(TfrmOsc& f, QWidget* parent);
void BuildFieldGlows(TfrmOsc& f);
// Russian tooltips on every control of the window (FormTips.cpp).
void SetFormTips(TfrmOsc& f);
