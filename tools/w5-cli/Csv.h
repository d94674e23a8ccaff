// Tables as UTF-8 CSV for numpy and spreadsheets: "." as the decimal mark, "," between
// fields, one header line, every number in the shortest text that reads back to the
// same value.
//
// May include: the standard library, Qt Core.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

QByteArray NumberText(double x);
QByteArray NumberText(float x);

struct TCsvColumn {
    QString Name;
    const float* Data = nullptr;
    int64_t Count = 0;  // a shorter column leaves its later fields empty
};

// The x value of row k.
using TCsvAxis = std::function<double(int64_t)>;

// Writes the table to the file `out` whole or not at all ("-": standard output). False,
// with the message on standard error, when it cannot be written.
bool WriteCsv(const QString& out, const QString& xName, const TCsvAxis& x,
              const std::vector<TCsvColumn>& columns);
