// The program's own help viewer.
#include "gui/kit/helpwindow.h"

#include "gui/kit/access.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QProcess>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPointer<HelpWindow> g_window;

bool Contains(const QWidget *ancestor, const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == ancestor)
            return true;
    return false;
}

// The first line a program prints, or nothing when it cannot be run.
QString FirstLineOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// A viewer started through the desktop's file opener may be handed the file
// without its section; a small page that forwards to the section keeps it.
QUrl ForwardingPage(const QString &path, const QString &anchor)
{
    const QUrl target = HelpUrl(path, anchor);
    if (anchor.isEmpty())
        return target;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return target;
    QString name = anchor;
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    const QString page = folder + QStringLiteral("/help-") + name + QStringLiteral(".html");
    const QString href = target.toString(QUrl::FullyEncoded).toHtmlEscaped();
    QSaveFile file(page);
    if (!file.open(QIODevice::WriteOnly))
        return target;
    file.write(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                              "<meta http-equiv=\"refresh\" content=\"0; url=%1\">"
                              "<title>Ledgerwick help</title></head>"
                              "<body><p><a href=\"%1\">Ledgerwick help</a></p></body></html>\n")
                   .arg(href).toUtf8());
    if (!file.commit())
        return target;
    return QUrl::fromLocalFile(page);
}

} // namespace

QUrl HelpUrl(const QString &path, const QString &anchor)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    a11y::InstallRoles();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ledgerwick Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 640);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    m_browser->setAccessibleName(QStringLiteral("Help page"));
    // Links to the web go to the desktop; the pages' own links stay here.
    m_browser->setOpenExternalLinks(true);
    // Pages read in a regular text font, not the forms' bold one.
    QFont text(QStringLiteral("Liberation Sans"));
    text.setPointSizeF(10.5);
    text.setBold(false);
    m_browser->setFont(text);
    // The pages are written in dark ink on light paper, headings in blue:
    // they keep their paper under a dark desktop theme, where the theme's
    // light text would stand on the pages' light table headings.
    QPalette paper = m_browser->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paper.setColor(group, QPalette::Base, Qt::white);
        paper.setColor(group, QPalette::Text, Qt::black);
        paper.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xcc));
        paper.setColor(group, QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b));
    }
    m_browser->setPalette(paper);
    m_back = new QPushButton(QStringLiteral("&Back"), this);
    m_back->setObjectName(QStringLiteral("HelpBack"));
    m_forward = new QPushButton(QStringLiteral("&Forward"), this);
    m_forward->setObjectName(QStringLiteral("HelpForward"));
    auto *contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("HelpContents"));
    auto *close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(contents);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // The page's table of contents at its top, not the section F1 opened.
    connect(contents, &QPushButton::clicked, this, [this] {
        const QUrl page = m_browser->source().adjusted(QUrl::RemoveFragment);
        if (page.isEmpty())
            return;
        m_browser->setSource(page);
        m_browser->verticalScrollBar()->setValue(0);
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window, as its Close button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Ledgerwick Help") : title);
    });
}

void HelpWindow::showPage(const QString &path, const QString &anchor)
{
    const QUrl url = HelpUrl(path, anchor);
    // Another page, or the same page at another section.
    if (m_browser->source().adjusted(QUrl::RemoveFragment) != url.adjusted(QUrl::RemoveFragment))
        m_browser->setSource(url);
    else if (anchor.isEmpty())
        m_browser->verticalScrollBar()->setValue(0);
    if (!anchor.isEmpty())
        m_browser->scrollToAnchor(anchor);
}

void HelpWindow::keepOnScreen()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The window manager's title bar and frame take some room too.
    const QSize frame(16, 48);
    resize(qMin(width(), room.width() - frame.width()), qMin(height(), room.height() - frame.height()));
    const QSize outer = size() + frame;
    move(room.left() + qMax(0, (room.width() - outer.width()) / 2),
         room.top() + qMax(0, (room.height() - outer.height()) / 2));
}

HelpWindow *HelpWindow::current()
{
    return g_window;
}

HelpWindow *HelpWindow::open(const QString &path, const QString &anchor)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (g_window && modal && !Contains(modal, g_window)) {
        // A window of its own would not take input while the dialog is up.
        g_window->close();
        g_window = nullptr;
    }
    if (!g_window) {
        g_window = new HelpWindow(modal);
        g_window->keepOnScreen();
    }
    g_window->showPage(path, anchor);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}

bool OpenInDesktopViewer(const QString &path, const QString &anchor)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    // A desktop file opener with a program for web pages.
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()
        && !FirstLineOf(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                     QStringLiteral("text/html")})
                .isEmpty())
        return QDesktopServices::openUrl(ForwardingPage(path, anchor));
    // The system's graphical web browser.
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("x-www-browser"));
    if (!browser.isEmpty())
        return QProcess::startDetached(browser, {HelpUrl(path, anchor).toString(QUrl::FullyEncoded)});
    return false;
}
