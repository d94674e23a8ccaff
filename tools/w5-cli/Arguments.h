// The command line of w5-cli: a command, a file and conventional options.
//
// May include: the standard library, Qt Core.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

enum class TCommand { Info, Measure, Spectrum, Export };

struct TArguments {
    TCommand Command = TCommand::Info;
    QString File;
    std::optional<int> Channel;  // 1 .. 4, as the window numbers channels
    bool Json = false;
    QString Csv;                 // "-" is standard output
};

// The arguments after the program's name: the parsed line, or the reason it is none.
struct TParsed {
    std::optional<TArguments> Arguments;
    bool Help = false;           // "--help" or "-h": the usage, success
    QString Error;
};
TParsed ParseArguments(const QStringList& args);

// What the program says on "--help" and after a bad argument.
QString Usage();
