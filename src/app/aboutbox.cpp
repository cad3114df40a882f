// The about box: its caption, its lines and its OK button.
#include "app/aboutbox.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "state/appstate.h"
#include "menu/menu.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

AboutBox::AboutBox(const FormContext &context)
    : FixedDialog(QLatin1String(HistoricName), 1065, 390, 7590, 6255, look::Grey), m_context(context)
{
    setWindowTitle(menu::AboutCaption());

    // The child widgets belong to the dialog through their parent and are deleted with it.
    m_info = new QPlainTextEdit(this);
    m_info->setAccessibleName(QStringLiteral("Information"));
    m_info->setObjectName(QStringLiteral("InfoTxt"));
    m_info->setGeometry(look::twipsRect(0, 0, 7575, 5820));
    m_info->setReadOnly(true);
    m_info->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(m_info, QPalette::Base, look::Cyan);
    m_info->setPlainText(menu::AboutText());
    m_info->installEventFilter(this);

    m_hint = addLabel(this, QStringLiteral("Label10"), QString(), 360, 5490, 6915, 285, look::Cyan,
                      true, look::LabelPoints, Qt::AlignCenter);
    // Created before the button because later siblings are stacked on top: the bar spans 5805 to
    // 6225 and would cover the button at 5850 if the order were swapped.
    addLabel(this, QStringLiteral("Label9"), QString(), 0, 5805, 7580, 420, look::Grey);
    m_exit = addButton(this, QStringLiteral("XBut"), QStringLiteral("E&xit to Program"), 360, 5850,
                       2085, 320, look::Cyan);
    m_exit->installEventFilter(this);
    connect(m_exit, &QPushButton::clicked, this, &AboutBox::exitToProgram);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_info && event->type() == QEvent::KeyPress) {
        // The information text only reads: a typed key beeps and is dropped,
        // keys that move through it work.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow and page keys carry no text and pass through. Tab does carry text, so it is
        // exempted by name to keep focus able to leave the box.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            m_context.dialogs.beep();
            return true;
        }
    }
    // The hint starts empty and is filled when the button gets focus. The event still goes on to
    // the base class, so focus handling is unchanged.
    if (watched == m_exit && event->type() == QEvent::FocusIn)
        m_hint->setText(menu::AboutExitHint());
    return QDialog::eventFilter(watched, event);
}

void AboutBox::exitToProgram()
{
    // The mode is reset and the modal dialog ended before the menu is shown, so the menu does not
    // come up under a dialog that still blocks it.
    m_context.state.AppMode = 0;
    done(QDialog::Accepted);
    m_context.navigator.showMenu();
}

void RunAboutBox(const FormContext &context)
{
    // Lives on the stack, so it and its widgets are gone once runModal has returned.
    AboutBox about(context);
    context.dialogs.runModal(about);
}
