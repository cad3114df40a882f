// The application's name, style and font at start-up.
#include "app/start.h"

#include "app/commandline.h"
#include "app/installcheck.h"
#include "app/shell.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "state/appstate.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

#include <memory>
#include <utility>
#include <optional>

namespace {

// Set when the user or the caller picked Qt's platform plugin.
bool PlatformChosen(const QStringList &arguments)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    for (const QString &a : arguments)
        if (a == QLatin1String("-platform") || a == QLatin1String("--platform")
            || a.startsWith(QLatin1String("-platform=")) || a.startsWith(QLatin1String("--platform=")))
            return true;
    return false;
}

// What runs without a display is drawn on Qt's offscreen platform, unless
// another one was chosen.
void UseOffscreenUnlessChosen(const QStringList &arguments)
{
    if (!PlatformChosen(arguments))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void SetNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Ledgerwick"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ledgerwick"));
    QCoreApplication::setApplicationVersion(commandline::Version());
}

int RunSubcommand(int argc, char *argv[], const commandline::Subcommand &subcommand, const QStringList &arguments)
{
    SetNames();
    std::unique_ptr<QCoreApplication> app;
    if (subcommand.needs == commandline::Needs::Painting) {
        QStringList all;
        for (int i = 0; i < argc; ++i)
            all << QString::fromLocal8Bit(argv[i]);
        UseOffscreenUnlessChosen(all);
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return subcommand.run(arguments);
}

} // namespace

namespace {

constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

// The icon's PNGs decoded. Each is read as PNG by name: a reader left to
// guess the format first loads every image plugin installed to ask it.
QIcon DecodedProgramIcon()
{
    QIcon icon;
    for (int size : IconSizes) {
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The program's icon, decoded when a size of it is first asked for: the
// window system asks for every size once when the first window is made
// (X11), or never (the offscreen platform), so a start-up without a use for
// it decodes nothing.
class ProgramIconEngine : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, scaledPixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state,
                                               painter->device()->devicePixelRatio()));
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return decoded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return decoded().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` is in device pixels already.
        QPixmap pixmap = decoded().pixmap(size, 1.0, mode, state);
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (m_icon)
            return m_icon->availableSizes(mode, state);
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int size : IconSizes)
                sizes.append(QSize(size, size));
        return sizes;
    }
    QString key() const override { return QStringLiteral("ProgramIconEngine"); }
    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }

private:
    const QIcon &decoded()
    {
        if (!m_icon)
            m_icon = DecodedProgramIcon();
        return *m_icon;
    }
    std::optional<QIcon> m_icon;
};

// Runs what start-up leaves until the menu has been painted for the first
// time, in the next turn of the event loop: nothing the user waits for at
// start-up needs it. A menu hidden or gone before its first paint (a file
// opened from the command line) runs it at once, so it is never left out.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *menu, std::function<void()> step)
        : QObject(QCoreApplication::instance()), m_step(std::move(step))
    {
        menu->installEventFilter(this);
        connect(menu, &QObject::destroyed, this, &AfterFirstPaint::runSoon);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::Hide)
            runSoon();
        return QObject::eventFilter(watched, event);
    }

private:
    // Queued, so that a paint is finished and flushed first, and that no
    // window is handed an icon in the middle of its own hiding or deletion.
    void runSoon()
    {
        if (m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, this, [this] {
            m_step();
            deleteLater();
        });
    }

    std::function<void()> m_step;
    bool m_queued = false;
};

} // namespace

QIcon ProgramIcon()
{
    // A static library's resources are registered by hand.
    Q_INIT_RESOURCE(icons);
    return QIcon(new ProgramIconEngine);
}

void KeepFreedMemory()
{
#ifdef M_TRIM_THRESHOLD
    // A printout, a chart or a form's window takes a few megabytes at once
    // and gives them back when done. By default the C library hands such
    // memory back to the system and asks for it again on the next one, and
    // every page of it is then faulted in and cleared anew (about a tenth
    // of the time of the loan's table to PDF). The freed memory is kept
    // for the next one instead: up to 64 MB, and blocks up to 32 MB come
    // from the heap, not each from a mapping of its own.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void SetUpApplication(QApplication &app)
{
    SetNames();
    // Window managers and Wayland compositors match the windows to the
    // desktop entry, and show its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ledgerwick.Ledgerwick"));
    QApplication::setWindowIcon(ProgramIcon());
    QApplication::setStyle(look::createStyle());
    QApplication::setFont(look::sansSerif(look::LabelPoints));
    // The forms are hidden and shown as the user moves between them; only
    // the menu's exit button ends the program.
    app.setQuitOnLastWindowClosed(false);
}

void StartShell(Shell &shell)
{
    // X11 gives a new window the application's icon twice over, as its
    // native window is made and again as its widget is: every size
    // converted and sent to the X server each time. The backdrop and the
    // menu are made without it and given it once, right after the menu's
    // first paint. The heap is told to keep freed memory then too: told
    // before the start, it slowed the start itself.
    const QIcon icon = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon());
    shell.start();
    new AfterFirstPaint(shell.menu(), [icon] {
        QApplication::setWindowIcon(icon);
        KeepFreedMemory();
    });
}

int RunLedgerwick(int argc, char *argv[], const std::function<void(Shell &)> &started)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The command line is read before any application object exists: help,
    // version, a usage error and the subcommands need no display.
    const commandline::Request request = commandline::Parse(arguments);
    switch (request.kind) {
    case commandline::Request::PrintHelp:
    case commandline::Request::PrintVersion:
        QTextStream(stdout) << request.text;
        return commandline::Done;
    case commandline::Request::BadUsage:
        QTextStream(stderr) << request.text;
        return commandline::BadArguments;
    case commandline::Request::RunSubcommand:
        KeepFreedMemory();
        return RunSubcommand(argc, argv, *request.subcommand, request.arguments);
    case commandline::Request::StartProgram:
        break;
    }

    if (request.checkInstall) {
        // The install's check needs no screen.
        UseOffscreenUnlessChosen(arguments);
    } else if (!PlatformChosen(arguments) && qEnvironmentVariableIsEmpty("DISPLAY")
               && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        QTextStream(stderr) << commandline::ProgramName()
                            << ": no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n";
        return commandline::Failed;
    }

    QApplication app(argc, argv);
    SetUpApplication(app);

    // The samples wait in the user's documents folder, where the file
    // dialog first looks, from the first start on; a file the user already
    // has there is kept. The install's check leaves the user's folders alone.
    if (!request.checkInstall)
        Shell::giveSamplesOnce(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    AppState state;
    DesktopDialogs dialogs;
    Shell shell(state, dialogs);
    StartShell(shell);
    if (!request.file.isEmpty())
        shell.openFile(request.file);
    // The install's own check: the program starts as usual, says whether it
    // finds its help and samples, and ends.
    if (request.checkInstall) {
        QTimer::singleShot(0, &app, [&shell] {
            QTextStream out(stdout);
            QCoreApplication::exit(CheckInstall(shell, out) ? commandline::Done : commandline::Failed);
        });
    }
    if (started)
        started(shell);
    return app.exec();
}
