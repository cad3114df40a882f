#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class Dialogs;
class QCloseEvent;

// A command button: it also answers Enter and Return while it has the focus,
// and takes its colour from the Button role. Its access key clicks it at
// once, shown pressed while its action runs, rather than after the tenth of
// a second that a plain button is held down for first.
class Button : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The hourglass mouse pointer for as long as the object lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A label or a button of a form or dialog, at its place and size in twips.
QLabel *addLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                 int width, int height, quint32 color, bool bordered = true, double points = 8.25,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
Button *addButton(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                  int width, int height, std::optional<quint32> color);

// The frame of every form: a fixed-size window at its place, without close,
// minimise or maximise buttons. A close request from the window manager is
// refused; a form leaves only through its own buttons (unload()).
class FormBase : public QWidget {
    Q_OBJECT
public:
    FormBase(const QString &name, int leftTwips, int topTwips, int widthTwips, int heightTwips,
             quint32 background, QWidget *parent = nullptr);

    // Closes the form for good: hides it and deletes it once its handler ends.
    void unload();
    bool isUnloading() const { return m_unloading; }

    // Controls at places and sizes in twips, named as the form names them.
    QLabel *addLabel(const QString &name, const QString &caption, int left, int top, int width,
                     int height, quint32 color, bool bordered = true, double points = 8.25,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
    {
        return ::addLabel(this, name, caption, left, top, width, height, color, bordered, points, align);
    }
    Button *addButton(const QString &name, const QString &caption, int left, int top, int width,
                      int height, std::optional<quint32> color)
    {
        return ::addButton(this, name, caption, left, top, width, height, color);
    }

    // Runs a button's action after the input box being edited has been read,
    // as a mouse click does by moving the focus; an access key does not. The
    // action runs guarded.
    void onClick(QAbstractButton *button, std::function<void()> action);

    // The dialogs through which the form's failure message is shown.
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }
    // Runs a command of the form so that nothing it throws leaves it: a
    // figure out of range or any other failure of its domain call ends the
    // command with the form's failure message ("Wrong entry, try again",
    // title "Help"), and the program and its unsaved work go on.
    void guarded(const std::function<void()> &command);

    // The manual's section on this form, which F1 opens: the form's name
    // unless a form with modes has a section for each.
    virtual QString helpAnchor() const { return objectName(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    // Names the form's boxes by their labels for a screen reader.
    void showEvent(QShowEvent *event) override;
    // Reads the box being edited, if any (numeric forms).
    virtual void commitPendingEntry() {}

private:
    bool m_unloading = false;
    Dialogs *m_dialogs = nullptr;
};

// Shows a form again that was hidden while another worked in its place, in
// front and active.
void ShowAgain(QWidget *form);

// Applies the fixed-window look to a top-level widget (forms and dialogs).
void makeFixedWindow(QWidget *window, const QString &name, int leftTwips, int topTwips,
                     int widthTwips, int heightTwips, quint32 background);

// A modal dialog with the same frame: closing it from outside (the window
// manager, Escape) is refused; its own buttons end it.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    FixedDialog(const QString &name, int leftTwips, int topTwips, int widthTwips, int heightTwips,
                quint32 background, QWidget *parent = nullptr);
    void reject() override {}
    // The manual's section on this dialog, which F1 opens.
    virtual QString helpAnchor() const { return objectName(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

// The manual's section on a window of the program (a form or one of its
// dialogs), or an empty text for any other window.
QString HelpAnchorOf(const QWidget *window);
