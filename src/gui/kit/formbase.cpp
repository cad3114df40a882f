// The base of every form: buttons, labels, placing in twips, keys and help.
#include "gui/kit/formbase.h"

#include "core/message.h"
#include "gui/kit/access.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcutEvent>

bool Button::event(QEvent *event)
{
    // An access key that names this button alone; one that several share
    // only moves the focus, as for any button.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
        if (isEnabled()) {
            QPointer<Button> guard(this);
            setDown(true);
            repaint();
            click();
            if (guard)
                update();
        }
        return true;
    }
    return QPushButton::event(event);
}

void Button::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void makeFixedWindow(QWidget *window, const QString &name, int leftTwips, int topTwips,
                     int widthTwips, int heightTwips, quint32 background)
{
    window->setObjectName(name);
    // A title bar only: no close, minimise or maximise button.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint);
    window->setFixedSize(look::px(widthTwips), look::px(heightTwips));
    window->move(look::px(leftTwips), look::px(topTwips));
    window->setFont(look::sansSerif(look::FormPoints));
    look::setRoleColor(window, QPalette::Window, background);
}

FormBase::FormBase(const QString &name, int leftTwips, int topTwips, int widthTwips,
                   int heightTwips, quint32 background, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    a11y::InstallRoles();
    makeFixedWindow(this, name, leftTwips, topTwips, widthTwips, heightTwips, background);
}

void FormBase::showEvent(QShowEvent *event)
{
    a11y::NameBoxesByLabels(this);
    QWidget::showEvent(event);
}

void ShowAgain(QWidget *form)
{
    form->show();
    // Offscreen there is no window stack to raise a form in.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        form->raise();
    form->activateWindow();
}

void FormBase::unload()
{
    m_unloading = true;
    hide();
    deleteLater();
}

FixedDialog::FixedDialog(const QString &name, int leftTwips, int topTwips, int widthTwips,
                         int heightTwips, quint32 background, QWidget *parent)
    : QDialog(parent)
{
    a11y::InstallRoles();
    makeFixedWindow(this, name, leftTwips, topTwips, widthTwips, heightTwips, background);
    setModal(true);
}

void FixedDialog::showEvent(QShowEvent *event)
{
    a11y::NameBoxesByLabels(this);
    QDialog::showEvent(event);
}

void FixedDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void FormBase::closeEvent(QCloseEvent *event)
{
    // Only the form's own buttons close it; a request from the window
    // manager would leave a hidden form keeping the program alive.
    event->ignore();
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

QLabel *addLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                 int width, int height, quint32 color, bool bordered, double points,
                 Qt::Alignment align)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(caption);
    label->setAlignment(align);
    label->setGeometry(look::twipsRect(left, top, width, height));
    label->setFont(look::sansSerif(points));
    // The caption starts at the label's top left corner, so that its lines
    // wrap and stand where the design puts them.
    label->setMargin(0);
    label->setIndent(0);
    label->setContentsMargins(0, 0, 0, 0);
    look::setRoleColor(label, QPalette::Window, color);
    if (bordered)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

Button *addButton(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                  int width, int height, std::optional<quint32> color)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(name);
    button->setGeometry(look::twipsRect(left, top, width, height));
    button->setAutoDefault(false);
    if (color)
        look::setRoleColor(button, QPalette::Button, *color);
    return button;
}

void FormBase::onClick(QAbstractButton *button, std::function<void()> action)
{
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        guarded([&] {
            commitPendingEntry();
            action();
        });
    });
}

void FormBase::guarded(const std::function<void()> &command)
{
    bool failed = false;
    try {
        command();
    } catch (...) {
        // An exception must not leave an event handler: Qt would end the
        // program with it.
        failed = true;
    }
    if (!failed)
        return;
    if (m_dialogs)
        m_dialogs->message(this, Messages::wrongEntry(), Messages::wrongEntryTitle());
    else
        QApplication::beep();
}

QString HelpAnchorOf(const QWidget *window)
{
    if (const auto *form = qobject_cast<const FormBase *>(window))
        return form->helpAnchor();
    if (const auto *dialog = qobject_cast<const FixedDialog *>(window))
        return dialog->helpAnchor();
    return QString();
}
