#pragma once

// Replays the inputs kept from fuzzing through a fuzz target's own routine:
// the names of the files whose run threw, with what it threw.

#include <QDir>
#include <QFile>
#include <QStringList>

#include <exception>

template <typename Drive>
QStringList ReplayCorpus(const QDir &dir, Drive drive)
{
    QStringList failures;
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        failures << dir.absolutePath() + QStringLiteral(": no inputs");
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            failures << name + QStringLiteral(": cannot be read");
            continue;
        }
        try {
            drive(f.readAll());
        } catch (const std::exception &e) {
            failures << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return failures;
}
