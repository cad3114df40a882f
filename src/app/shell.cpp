// The program's navigation: the backdrop, the main menu, the chart form and the help viewer.
#include "app/shell.h"

#include "app/backdrop.h"
#include "gui/kit/dialogs.h"
#include "app/mainmenu.h"
#include "gui/chart/chartform.h"

#include "menu/menu.h"
#include "gui/kit/datafolders.h"
#include "gui/kit/formbase.h"
#include "gui/kit/settings.h"
#include "gui/networth/networthform.h"
#include "gui/portfolio/fundmenu.h"
#include "state/appstate.h"
#include "format/filechoice.h"
#include "networth/filing.h"
#include "portfolio/filing.h"
#include "portfolio/tables.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

// The shell keeps references to the state and the dialogs, so both must outlive it; RunLedgerwick
// declares them first, so they are destroyed last. Until replaced, `quit` ends the application's
// event loop.
Shell::Shell(AppState &state, Dialogs &dialogs, QObject *parent)
    : QObject(parent), quit([] { QCoreApplication::quit(); }), m_state(state), m_dialogs(dialogs)
{
    // The printer font chosen in an earlier run.
    m_state.Print.PrinterFontMode = settings::PrinterFontMode();
    // F1 reaches the shell before any control of the form sees it.
    if (qApp)
        qApp->installEventFilter(this);
}

bool Shell::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application also sees events of objects that are not widgets, such as the
    // native window a key press passes through first; the cast to QWidget below relies on this
    // test.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key. F1 with a modifier, or on a window without an anchor,
        // goes on to the control as usual.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            const QString anchor = HelpAnchorOf(window);
            if (!anchor.isEmpty()) {
                openHelp(menu::HowToHelpFile(), window, anchor);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

Shell::~Shell()
{
    // A form that has already deleted itself has left its QPointer null, and delete then does
    // nothing.
    delete m_chart;
    delete m_menu;
    delete m_backdrop;
}

Backdrop *Shell::backdrop()
{
    // Made on first use. The callback holds `this`, which works because the destructor deletes the
    // backdrop together with the shell.
    if (!m_backdrop) {
        m_backdrop = new Backdrop();
        m_backdrop->broughtForward = [this] { bringCurrentFormForward(); };
    }
    return m_backdrop;
}

void Shell::showMenu()
{
    // A menu that is still loaded is only shown and activated again; a new one gets back the
    // opener name that unloadMenu saved.
    if (!m_menu) {
        m_menu = new MainMenu(context());
        m_menu->setLastOpener(m_menuFocus);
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
    m_chart = new ChartForm(context(), caller);
    m_chart->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        m_chart->raise();
    m_chart->activateWindow();
    // The caller is hidden only once the chart is up. A null caller is allowed and leaves nothing
    // to hide.
    if (caller)
        caller->hide();
}

QWidget *Shell::currentForm() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *front = nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        // The type test leaves out popups, tool tips and tool windows. A form that is unloading
        // may still be visible, but must not be brought forward again.
        const Qt::WindowType type = w->windowType();
        if (w != m_backdrop && w->isVisible() && (type == Qt::Window || type == Qt::Dialog)
            && !(qobject_cast<FormBase *>(w) && static_cast<FormBase *>(w)->isUnloading()))
            front = w;
    }
    return front;
}

void Shell::bringCurrentFormForward()
{
    QWidget *form = currentForm();
    if (!form)
        return;
    if (form->isMinimized())
        form->showNormal();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        form->raise();
    form->activateWindow();
}

ChartForm *Shell::chartForm() const
{
    return m_chart;
}

void Shell::unloadMenu()
{
    // The opener's name is read before the unload, while the menu still exists. Clearing the
    // pointer at once makes the next showMenu build a new menu even if the old one is deleted
    // later.
    if (m_menu) {
        m_menuFocus = m_menu->lastOpener();
        m_menu->unload();
    }
    m_menu = nullptr;
}

QString Shell::helpPath(const QString &fileName)
{
    return datafolders::HelpFile(fileName);
}

QStringList Shell::copySamplesTo(const QString &folder)
{
    QStringList copied;
    const QString from = datafolders::SamplesFolder();
    // mkpath also succeeds when the folder exists already. On failure the list is empty, the same
    // result as when every sample was there before.
    if (from.isEmpty() || folder.isEmpty() || !QDir().mkpath(folder))
        return copied;
    const QStringList names = QDir(from).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString target = QDir(folder).filePath(name);
        // A file that fails to copy is left out of the returned names, and the loop goes on with
        // the next one.
        if (!QFileInfo::exists(target) && QFile::copy(QDir(from).filePath(name), target)) {
            // A copy of a read-only installed file stays writable for the user.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            copied << name;
        }
    }
    return copied;
}

bool Shell::openFile(const QString &path)
{
    if (!m_menu)
        showMenu();
    // A relative path is resolved against the current directory. Only the part after the last dot
    // counts as the suffix: "my.fund.pqs" gives "PQS".
    const QFileInfo info(path);
    const QString chosenDir = filechoice::ChosenDirOf(info.absolutePath());
    const QString name = info.fileName();
    const QString suffix = info.suffix().toUpper();
    // The file is read once on the side first, so that one that cannot be
    // read leaves the menu up and nothing in memory touched.
    if (suffix == QLatin1String("PQS")) {
        PortfolioState probe;
        portfolio::CreateTables(probe);
        const portfolio::LoadResult tried = portfolio::LoadPortfolio(probe, chosenDir, name);
        if (!tried.loaded) {
            m_dialogs.message(m_menu, tried.message.value_or(portfolio::LoadFailedMessage()));
            return false;
        }
        // The second read, by the form itself, fills the shared state, and its result is what the
        // caller gets.
        return m_menu->openInvestmentManager()->loadNamed(chosenDir, name);
    }
    if (suffix == QLatin1String("PQW")) {
        NetSheet probe;
        // LoadSheet returns a message on failure and nothing on success, so a value here means the
        // file could not be read.
        if (const std::optional<Message> failure = networth::LoadSheet(probe, chosenDir, name)) {
            m_dialogs.message(m_menu, *failure);
            return false;
        }
        return m_menu->openNetWorth()->loadNamed(chosenDir, name);
    }
    return false;
}

QStringList Shell::giveSamplesOnce(const QString &folder)
{
    // Without a samples folder the setting stays untouched, so a later start tries again.
    if (settings::SamplesGiven() || datafolders::SamplesFolder().isEmpty() || folder.isEmpty())
        return {};
    const QStringList copied = copySamplesTo(folder);
    // Given once: a user who deletes them does not get them back.
    if (QFileInfo(folder).isDir())
        settings::SetSamplesGiven();
    return copied;
}

void Shell::openHelp(const QString &fileName, QWidget *parent, const QString &anchor)
{
    const QString path = helpPath(fileName);
    if (!m_dialogs.openHelpFile(path, anchor))
        m_dialogs.message(parent, QStringLiteral("The help file %1 could not be opened.").arg(path),
                          QStringLiteral("Help"));
}

void Shell::exitProgram()
{
    // Hiding comes first because quit only asks the event loop to end; the forms are deleted
    // later, with the shell.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    quit();
}
