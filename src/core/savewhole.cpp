// Writing a file whole or not at all, through a temporary file.
#include "core/savewhole.h"

#include <QSaveFile>

bool SaveWhole(const QString &path, const std::function<bool(QIODevice &)> &write, QString *error)
{
    QSaveFile file(path);
    const auto fail = [&](const QString &reason) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!write(file))
        return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                         : QStringLiteral("the file was not written in full"));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
