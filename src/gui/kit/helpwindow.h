#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;
class QUrl;

// The program's own help viewer, for a computer whose desktop has none: an
// ordinary, resizable, non-modal window that shows the help pages with their
// pictures and follows their links, to the other page and to sections alike.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows a page, scrolled to the section named by anchor (none: the top).
    void showPage(const QString &path, const QString &anchor = QString());
    QTextBrowser *browser() const { return m_browser; }

    // Shows the page in the one help window of the program, made on first
    // use and raised on every later one. While a modal dialog is up the
    // window belongs to it, so that it takes input.
    static HelpWindow *open(const QString &path, const QString &anchor = QString());
    // The one help window while it exists.
    static HelpWindow *current();

    // Fits the window into the screen's free area and centres it there.
    void keepOnScreen();

private:
    QTextBrowser *m_browser;
    QPushButton *m_back;
    QPushButton *m_forward;
};

// The URL of a help page, with the section as its fragment.
QUrl HelpUrl(const QString &path, const QString &anchor);

// Opens a help page in the desktop's viewer for web pages, at the section
// named by anchor. False when the desktop has no viewer to start.
bool OpenInDesktopViewer(const QString &path, const QString &anchor);
