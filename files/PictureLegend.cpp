// The legend of the plot picture, read from the window, and the copy of the picture to
// the clipboard (Ctrl+C; Ctrl+Shift+C at twice the plot's pixels).
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QLineEdit>

#include "app/MainWindow.h"
#include "files/PlotPicture.h"
#include "platform/ComboBox.h"
#include "platform/Image.h"
#include "wavelib/Engine.h"

namespace {

// Only the test trims: a text of nothing but spaces gives way to the substitute, any other is
// returned with its spaces kept.
QString Or(const QString& text, const QString& none) { return text.trimmed().isEmpty() ? none : text; }

QString TimeSettings(const TfrmOsc& f)
{
    return QStringLiteral("Прибор: ") + Or(f.Drv.IdText, QStringLiteral("не подключён")) +
           QStringLiteral(";  развертка: ") + f.edTime->text() + QStringLiteral(";  шкала X: ") +
           f.edScaleX->text();
}

QString SpectrumSettings(const TfrmOsc& f)
{
    QString line = QStringLiteral("Спектр: ") + f.cb_Spec->currentText() + QStringLiteral(", ") +
                   f.cbMath->currentText() + QStringLiteral(";  полоса: ") + f.cbBand->currentText() +
                   QStringLiteral(";  шкала X: ") + f.edSX->text();
    line += f.swACH->isChecked() ? QStringLiteral(";  коррекция АЧХ") : QString();
    return line;
}

// The selected channel's scale is the one in its field; the others keep theirs.
QString ChannelScale(const TfrmOsc& f, int i)
{
    // In a spectrum mode the range is text: the live field for the selected channel, DynF for the
    // others. In mode 0 every channel, the selected one too, is formatted from its number in
    // ScaleV.
    if (f.SpecMode != 0) {
        const QString range = i == f.SelKan ? f.edY->text() : f.DynF[i];
        const QString probe = f.swACH->isChecked() ? QStringLiteral(", АЧХ: ") + f.cbACH[i]->currentText() : QString();
        return range + QStringLiteral(" на экран") + probe;
    }
    return FormatWithPrefix(f.ScaleV[i], 3, true) + QStringLiteral("В/дел");
}

} // namespace

TPictureLegend LegendOf(const TfrmOsc& f)
{
    TPictureLegend legend;
    legend.Caption = f.windowTitle();
    legend.Stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    legend.Settings << TimeSettings(f);
    // The second line exists only in a spectrum mode; LegendHeight counts these lines, so the
    // picture grows with it.
    if (f.SpecMode != 0) legend.Settings << SpectrumSettings(f);
    // Channels that are off are skipped but keep their number: with only index 2 on, the legend
    // holds just "Канал 3".
    for (int i = 0; i < f.nKan; ++i)
        if (f.KanOn[i])
            legend.Channels.push_back({f.KanColor[i], QStringLiteral("Канал ") + QString::number(i + 1) +
                                                          QStringLiteral(": ") + ChannelScale(f, i)});
    return legend;
}

QImage TfrmOsc::Picture(int scale) const
{
    // Reads the window's widgets directly, so it belongs on the user-interface thread; the save
    // job gathers the same inputs inside Synchronize instead. Without WaveData the background is
    // opaque black, alpha being the top byte.
    return PlotPicture(Im->Bitmap(), LegendOf(*this), WaveData ? WaveData->BackColor : 0xFF000000u, scale,
                       Im->PixelRatio());
}

void TfrmOsc::CopyPicture(int scale)
{
    QApplication::clipboard()->setImage(Picture(scale));
}
