/*
 * Turns the argument list into a TParsed that carries either a filled TArguments, the help flag or
 * an error text. ParseArguments settles the command first, because Takes judges each later option
 * against it. It then walks the remaining arguments, handing options with their values to Apply
 * and gathering the others as files. The first fault ends the parse. The number of files and the
 * --csv that export requires are checked after the walk, since file and options may come in any
 * order.
 */
#include "tools/w5-cli/Arguments.h"

#include <map>

namespace {

const std::map<QString, TCommand> kCommands = {
    {QStringLiteral("info"), TCommand::Info},
    {QStringLiteral("measure"), TCommand::Measure},
    {QStringLiteral("spectrum"), TCommand::Spectrum},
    {QStringLiteral("export"), TCommand::Export},
};

bool Takes(TCommand c, const QString& option)
{
    if (option == QStringLiteral("--channel")) return true;
    if (option == QStringLiteral("--json")) return c == TCommand::Measure;
    if (option == QStringLiteral("--csv")) return c == TCommand::Spectrum || c == TCommand::Export;
    return false;
}

// Meaningful only for an option that Takes has accepted, as an unknown name also yields true here.
bool WithValue(const QString& option) { return option != QStringLiteral("--json"); }

TParsed Fail(const QString& text) { return TParsed{std::nullopt, false, text}; }

// "0", "5", "2x" and an empty text all give nullopt, which Apply turns into its error text.
std::optional<int> ChannelNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > 4) return std::nullopt;
    return n;
}

// Sets one option's value; an error text when it cannot take it.
QString Apply(TArguments& a, const QString& option, const QString& value)
{
    // A repeated option overwrites the earlier value, so the last one counts.
    if (option == QStringLiteral("--json")) {
        a.Json = true;
    } else if (option == QStringLiteral("--channel")) {
        a.Channel = ChannelNumber(value);
        if (!a.Channel) return QStringLiteral("номер канала — целое от 1 до 4: «%1»").arg(value);
    } else if (value.isEmpty()) {
        // Reached for --csv alone, as Takes has turned away unknown names; "--csv=" ends here with
        // its empty value.
        return QStringLiteral("опции --csv нужно имя файла");
    } else {
        a.Csv = value;
    }
    return QString();
}

} // namespace

TParsed ParseArguments(const QStringList& args)
{
    // Looked for anywhere in the line and ahead of all other checks, so help is given even beside
    // an unknown command or a missing file.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")))
        return TParsed{std::nullopt, true, QString()};
    if (args.isEmpty()) return Fail(QStringLiteral("не задана команда"));
    const auto command = kCommands.find(args[0]);
    if (command == kCommands.end()) return Fail(QStringLiteral("неизвестная команда «%1»").arg(args[0]));

    TArguments a;
    a.Command = command->second;
    QStringList files;
    for (qsizetype k = 1; k < args.size(); ++k) {
        const QString& arg = args[k];
        // A lone "-" has one dash only and is therefore gathered as a file name.
        if (!arg.startsWith(QStringLiteral("--")) || arg == QStringLiteral("--")) {
            if (arg != QStringLiteral("--")) files << arg;
            continue;
        }
        // The split is at the first "=", so "--csv=a=b.csv" gives the option "--csv" and the value
        // "a=b.csv".
        const qsizetype eq = arg.indexOf('=');
        const QString option = eq < 0 ? arg : arg.left(eq);
        if (!Takes(a.Command, option))
            return Fail(QStringLiteral("команда %1 не знает опции %2").arg(args[0], option));
        QString value;
        if (eq >= 0) {
            if (!WithValue(option)) return Fail(QStringLiteral("опция %1 без значения").arg(option));
            value = arg.mid(eq + 1);
        } else if (WithValue(option)) {
            // Moving k on consumes the value, so the loop doesn't meet it again as a file. It is
            // taken as it stands, which lets "--csv -" through.
            if (++k >= args.size()) return Fail(QStringLiteral("опции %1 нужно значение").arg(option));
            value = args[k];
        }
        const QString error = Apply(a, option, value);
        if (!error.isEmpty()) return Fail(error);
    }
    if (files.size() != 1)
        return Fail(files.isEmpty() ? QStringLiteral("не задан файл")
                                    : QStringLiteral("лишний аргумент «%1»").arg(files[1]));
    a.File = files[0];
    // Export has no default output: even standard output must be asked for, with "-".
    if (a.Command == TCommand::Export && a.Csv.isEmpty())
        return Fail(QStringLiteral("команде export нужна опция --csv ФАЙЛ"));
    return TParsed{a, false, QString()};
}

QString Usage()
{
    return QStringLiteral(
        "Использование: w5-cli КОМАНДА ФАЙЛ [ОПЦИИ]\n"
        "Сохранённые данные СПО W5: файл сигнала или набор сигналов (.sigs).\n"
        "\n"
        "  info ФАЙЛ                         заголовок файла или каналы набора\n"
        "  measure ФАЙЛ [--channel N] [--json]\n"
        "                                    автоматические измерения, строка на канал\n"
        "  spectrum ФАЙЛ [--channel N] [--csv ВЫХОД]\n"
        "                                    спектр в дБм и его пик\n"
        "  export ФАЙЛ --csv ВЫХОД [--channel N]\n"
        "                                    отсчёты в CSV (UTF-8): время и столбец на канал\n"
        "\n"
        "  --channel N   только канал N (1..4)\n"
        "  --csv ВЫХОД   таблица в файл ВЫХОД («-» — стандартный вывод)\n"
        "  --json        измерения в JSON\n"
        "\n"
        "Код выхода: 0 — успех, 1 — файл не читается, 2 — неверные аргументы.\n");
}
