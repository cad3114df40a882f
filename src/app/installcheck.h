#pragma once

class QTextStream;
class Shell;

// What a freshly installed program must find once its menu is up: the two
// help pages and the sample files. Writes a line for each, naming the path
// it found or what is missing; true when nothing is missing.
bool CheckInstall(const Shell &shell, QTextStream &out);
