#pragma once

#include <QCoreApplication>

#include <cstdlib>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

// Ends the program right after the window's first paint: the exit is queued
// from the window's own paint event, so it runs once the whole window (its
// children included) has been painted and flushed, and before anything that
// the paint itself queued for later. A window that is never painted ends the
// program with 2 after ten seconds.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget *window) : QObject(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(10000, this, [] { std::_Exit(2); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { std::_Exit(0); },
                                      Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};
