// The install check: whether the help pages and the samples are found, a line for each.
#include "app/installcheck.h"

#include "app/shell.h"
#include "menu/menu.h"
#include "gui/kit/datafolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

// Goes on after a failure instead of returning at once, so that the output names everything that
// is missing in one run; ok gathers the result.
bool CheckInstall(const Shell &shell, QTextStream &out)
{
    bool ok = true;
    const bool menuShown = shell.menu() && shell.menu()->isVisible();
    out << "menu: " << (menuShown ? "shown" : "missing") << '\n';
    ok = ok && menuShown;
    for (const QString &page : {menu::HowToHelpFile(), menu::GuideHelpFile()}) {
        const QString path = Shell::helpPath(page);
        const bool found = QFileInfo(path).isReadable();
        out << "help: " << path << (found ? "" : " (missing)") << '\n';
        ok = ok && found;
    }
    // The result rests on the menu and the two help pages; the samples are only listed.
    const QString samples = datafolders::SamplesFolder();
    if (samples.isEmpty()) {
        out << "samples: none\n";
    } else {
        out << "samples: " << samples << '\n';
        // Sorting by name keeps the order of the lines the same from run to run.
        const QStringList files = QDir(samples).entryList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &file : files)
            out << "sample: " << file << '\n';
    }
    out.flush();
    return ok;
}
