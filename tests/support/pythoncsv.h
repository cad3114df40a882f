#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

// A CSV file as a spreadsheet's kind of reader takes it: Python's csv
// module reads it as UTF-8, and each field is told apart as a number (float()
// reads it), an ISO date (date.fromisoformat() reads it) or a text.
struct CsvField {
    QString text;
    QString kind;   // "number", "date" or "text"
};
using CsvRows = QList<QList<CsvField>>;

inline bool pythonAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty();
}

// Nothing when Python cannot read the file; what it said then in `error`.
inline std::optional<CsvRows> readCsvWithPython(const QString &path, QString *error = nullptr)
{
    static const char *script = R"(
import csv, datetime, json, sys
def kind(f):
    try:
        float(f)
        return "number"
    except ValueError:
        pass
    try:
        datetime.date.fromisoformat(f)
        return "date"
    except ValueError:
        return "text"
with open(sys.argv[1], newline="", encoding="utf-8", errors="strict") as f:
    print(json.dumps([[[x, kind(x)] for x in row] for row in csv.reader(f)]))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(python.readAllStandardError());
        return std::nullopt;
    }
    CsvRows rows;
    const QJsonArray records = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue &record : records) {
        QList<CsvField> fields;
        for (const QJsonValue &field : record.toArray())
            fields.append({field.toArray().at(0).toString(), field.toArray().at(1).toString()});
        rows.append(fields);
    }
    return rows;
}
