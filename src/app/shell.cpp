#include "app/shell.h"

#include "app/bakgnd.h"
#include "gui/kit/dialogs.h"
#include "app/menumain.h"
#include "gui/kit/form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

Shell::Shell(AppState &state, Dialogs &dialogs, QObject *parent)
    : QObject(parent), quit([] { QCoreApplication::quit(); }), m_state(state), m_dialogs(dialogs)
{
}

Shell::~Shell()
{
    delete m_chart;
    delete m_menu;
    delete m_backdrop;
}

Bakgnd *Shell::backdrop()
{
    if (!m_backdrop)
        m_backdrop = new Bakgnd();
    return m_backdrop;
}

void Shell::showMenu()
{
    if (!m_menu) {
        m_menu = new MenuMain(context());
        // The backdrop comes up with every load of the menu.
        backdrop()->show();
    }
    m_menu->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        m_menu->raise();
    m_menu->activateWindow();
}

void Shell::showChart(QWidget *caller)
{
    // Loaded anew for every showing, so it starts from the state alone; its
    // exit unloads it and shows the caller again.
    m_chart = new Form1(context(), caller);
    m_chart->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        m_chart->raise();
    m_chart->activateWindow();
    if (caller)
        caller->hide();
}

Form1 *Shell::chartForm() const
{
    return m_chart;
}

void Shell::unloadMenu()
{
    if (m_menu)
        m_menu->unload();
    m_menu = nullptr;
}

namespace {

// Where the program's own files of a kind ("help", "samples") are looked
// for: beside the program (the build tree), in the install prefix's share
// folder, and in the source tree the program was built from.
QStringList DataFolders(const QString &kind, const QString &sourceFolder)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList folders = {appDir + u'/' + kind, appDir + QStringLiteral("/../share/ledgerwick/") + kind};
    if (!sourceFolder.isEmpty())
        folders << sourceFolder;
    return folders;
}

#ifdef LEDGERWICK_SOURCE_HELP
const QString kSourceHelp = QStringLiteral(LEDGERWICK_SOURCE_HELP);
#else
const QString kSourceHelp;
#endif
#ifdef LEDGERWICK_SOURCE_SAMPLES
const QString kSourceSamples = QStringLiteral(LEDGERWICK_SOURCE_SAMPLES);
#else
const QString kSourceSamples;
#endif

} // namespace

QString Shell::helpPath(const QString &fileName)
{
    const QStringList folders = DataFolders(QStringLiteral("help"), kSourceHelp);
    for (const QString &folder : folders) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir::cleanPath(folders.first() + QLatin1Char('/') + fileName);
}

QString Shell::samplesFolder()
{
    for (const QString &folder : DataFolders(QStringLiteral("samples"), kSourceSamples))
        if (QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    return QString();
}

QStringList Shell::copySamplesTo(const QString &folder)
{
    QStringList copied;
    const QString from = samplesFolder();
    if (from.isEmpty() || folder.isEmpty() || !QDir().mkpath(folder))
        return copied;
    const QStringList names = QDir(from).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString target = QDir(folder).filePath(name);
        if (!QFileInfo::exists(target) && QFile::copy(QDir(from).filePath(name), target)) {
            // A copy of a read-only installed file stays writable for the user.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            copied << name;
        }
    }
    return copied;
}

void Shell::openHelp(const QString &fileName, QWidget *parent)
{
    const QString path = helpPath(fileName);
    if (!m_dialogs.openHelpFile(path))
        m_dialogs.message(parent, QStringLiteral("The help file %1 could not be opened.").arg(path),
                          QStringLiteral("Help"));
}

void Shell::exitProgram()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    quit();
}
