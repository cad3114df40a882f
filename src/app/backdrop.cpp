// The blue backdrop behind the forms, kept below them and out of the task bar.
#include "app/backdrop.h"

#include "gui/kit/look.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <array>
#include <cstring>

Backdrop::Backdrop() : FormBase(QLatin1String(HistoricName), 60, 345, 9480, 6360, look::Blue)
{
    // Scenery, not a window to switch to: below every form, and (on X11)
    // neither in the task bar nor in the window switcher.
    setWindowFlag(Qt::WindowStaysOnBottomHint, true);
    setWindowTitle(QStringLiteral("Ledgerwick"));
}

void Backdrop::showEvent(QShowEvent *event)
{
    // The show event comes before the window is mapped.
    askToBeSkipped();
    FormBase::showEvent(event);
}

void Backdrop::askToBeSkipped()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    // The four names are asked for at once and their answers read after:
    // one round trip to the X server instead of four, at start-up.
    const std::array<const char *, 4> names = {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                               "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_BELOW"};
    std::array<xcb_intern_atom_cookie_t, 4> cookies;
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, 4> atoms;
    for (std::size_t i = 0; i < names.size(); ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    const xcb_atom_t netWmState = atoms[0];
    const std::array<xcb_atom_t, 3> states = {atoms[1], atoms[2], atoms[3]};
    // Set on the window before it is mapped, where the window manager reads
    // it; Qt adds its own states to the ones it finds there.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(winId()), netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.data());
    xcb_flush(connection);
}

bool Backdrop::event(QEvent *event)
{
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::MouseButtonPress) && broughtForward)
        // After the activation has been dealt with, so that the form's
        // activation is the last word.
        QTimer::singleShot(0, this, [this] {
            if (broughtForward)
                broughtForward();
        });
    return FormBase::event(event);
}
