#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Writes a file through a temporary one that replaces it only when write()
// returned true and everything reached the disk: a failure or an exception
// at any byte leaves an old file of that name whole. On failure, error (when
// given) says why.
bool SaveWhole(const QString &path, const std::function<bool(QIODevice &)> &write, QString *error = nullptr);
