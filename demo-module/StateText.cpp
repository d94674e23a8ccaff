/*
 * Builds the demonstration module's parameter text as one string: the header, then a label and
 * value per line, each ended by a newline. Numeric fields pass through small naming helpers, text
 * fields through RecordText.
 */
#include "demo-module/StateText.h"

#include <QByteArray>
#include <QStringDecoder>

QString RecordText(TW5Str text)
{
    if (!text) return QString();
    const QByteArray bytes(text);
    QStringDecoder decoder("windows-1251");
    // Qt may be built without this code page; Latin-1 then keeps the ASCII characters right and
    // shows Cyrillic ones as accented letters.
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString HeaderText() { return QStringLiteral("ПАРАМЕТРЫ ОСЦИЛЛОГРАФА\n"); }

namespace {

QString Line(const char* label, const QString& value)
{
    return QString::fromUtf8(label) + value + QLatin1Char('\n');
}

QString StateName(int32_t state)
{
    // Tested first, so every negative state means no link; of the rest only 1 is started, and 0 or
    // 2 reads as stopped.
    if (state < 0) return QStringLiteral("Нет связи");
    return state == 1 ? QStringLiteral("СПО старт") : QStringLiteral("СПО стоп");
}

QString OnOff(int channel, uint8_t on)
{
    return QString::number(channel) + (on ? QStringLiteral("=on") : QStringLiteral("=off"));
}

QString MathName(int32_t math)
{
    static const char* const names[] = {"real", "avg", "min", "max"};
    // The range check guards the table: 2 gives "min", while 4 or -1 is shown as the number
    // itself.
    return math >= 0 && math < 4 ? QString::fromLatin1(names[math]) : QString::number(math);
}

// The record counts channels from 0, the main window from 1.
QString ChannelNumber(int32_t index)
{
    // Widened before the addition, so the largest int32_t cannot overflow.
    return index < 0 ? QStringLiteral("—") : QString::number(int64_t(index) + 1);
}

} // namespace

QString StateText(const TMDEMO& r)
{
    return HeaderText() + Line("Состояние: ", StateName(r.State)) +
           Line("Каналы :", OnOff(1, r.ChannelOn[0]) + QLatin1Char(' ') + OnOff(2, r.ChannelOn[1])) +
           Line("Выбран основной :", ChannelNumber(r.MainChannel)) +
           Line("Полоса :", RecordText(r.BandText)) + Line("Развертка :", RecordText(r.TimeText)) +
           Line("Вход :", RecordText(r.InputText)) + Line("Шкала-Y :", RecordText(r.ScaleYText)) +
           Line("Шкала-X :", RecordText(r.ScaleXText)) +
           Line("FFT :", r.Spec == 0 ? QStringLiteral("off") : QStringLiteral("on")) +
           Line("Обработка :", MathName(r.Math));
}
