/*
 * Builds a modal information window of fixed size and hands control back to the main menu when its
 * button is clicked. The constructor creates the widgets and installs the dialog as event filter
 * on the text and the button, so that one function handles both typing in the text and focus
 * reaching the button. The click ends in exitToProgram, which resets the shared application mode,
 * closes the dialog and asks the shell for its menu.
 */
#include "app/aboutdemo.h"

#include "app/dialogs.h"
#include "app/formbase.h"
#include "app/look.h"
#include "app/shell.h"
#include "core/appstate.h"
#include "core/menu.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

AboutDemo::AboutDemo(Shell &shell) : QDialog(nullptr), m_shell(shell)
{
    makeFixedWindow(this, QStringLiteral("AboutDemo"), 1065, 390, 7590, 6255, look::Grey);
    setModal(true);
    setWindowTitle(menu::AboutCaption());

    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("InfoTxt"));
    m_info->setGeometry(look::twipsRect(0, 0, 7575, 5820));
    m_info->setReadOnly(true);
    m_info->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(m_info, QPalette::Base, look::Cyan);
    m_info->setPlainText(menu::AboutText());
    m_info->installEventFilter(this);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("Label10"));
    m_hint->setGeometry(look::twipsRect(360, 5490, 6915, 285));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setFrameStyle(QFrame::Box | QFrame::Plain);
    look::setRoleColor(m_hint, QPalette::Window, look::Cyan);

    // The bar comes before the button so that the button, a later sibling in the same area, is
    // stacked above it.
    auto *bar = new QLabel(this);
    bar->setObjectName(QStringLiteral("Label9"));
    bar->setGeometry(look::twipsRect(0, 5805, 7580, 420));
    bar->setFrameStyle(QFrame::Box | QFrame::Plain);
    look::setRoleColor(bar, QPalette::Window, look::Grey);

    auto *exit = new Button(QStringLiteral("E&xit to Program"), this);
    m_exit = exit;
    exit->setObjectName(QStringLiteral("XBut"));
    exit->setGeometry(look::twipsRect(360, 5850, 2085, 320));
    // Push buttons in a QDialog are auto-default, which lets Enter elsewhere in the dialog press
    // them; this one opts out.
    exit->setAutoDefault(false);
    look::setRoleColor(exit, QPalette::Button, look::Cyan);
    exit->installEventFilter(this);
    connect(exit, &QPushButton::clicked, this, &AboutDemo::exitToProgram);
}

void AboutDemo::closeEvent(QCloseEvent *event)
{
    // Refuses a close request from the window's frame, which would otherwise skip exitToProgram
    // and leave AppMode unchanged and the menu not shown.
    event->ignore();
}

bool AboutDemo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_info && event->type() == QEvent::KeyPress) {
        // The information text only reads: a typed key beeps and is dropped,
        // keys that move through it work.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key. Keys without text, such as the arrows, fall through and
        // still scroll.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            m_shell.dialogs().beep();
            return true;
        }
    }
    if (watched == m_exit && event->type() == QEvent::FocusIn)
        m_hint->setText(menu::AboutExitHint());
    return QDialog::eventFilter(watched, event);
}

void AboutDemo::exitToProgram()
{
    // The mode is cleared first, so it is already 0 when the menu appears.
    m_shell.state().AppMode = 0;
    done(QDialog::Accepted);
    m_shell.showMenu();
}
