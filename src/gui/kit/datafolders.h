#pragma once

#include <QString>

// Where the program's own read-only files lie: the help pages and the sample
// files. They are looked for beside the program (the build folder), then in
// share/ledgerwick under the prefix the program is installed in, so that the
// same binary finds them from its build folder and from any install prefix.
// The build folder holds both layouts (programs in its subfolders, the
// tests, use its share/ledgerwick); no folder of the build is compiled in.
namespace datafolders {

// The folder named sub ("help", "samples") that exists first in that order,
// or an empty text when there is none.
QString Find(const QString &sub);
// The same for a program that lies in programFolder.
QString Find(const QString &sub, const QString &programFolder);

// The path of a help page; when no help folder holds it, the path where the
// installed program would look for it, so that a message can name it.
QString HelpFile(const QString &fileName);

// The folder of the sample files, or an empty text when there is none.
QString SamplesFolder();

} // namespace datafolders
