#pragma once

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

// The process's peak resident memory in KiB (VmHWM), which a parent cannot
// read from wait4() alone: a spawned child inherits the parent's peak.
inline long peakKiB()
{
    long kib = 0;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
                break;
        std::fclose(status);
    }
    return kib;
}

// Ends the program right after the window's first paint, writing its peak
// memory in KiB to the standard output first. The exit is queued
// from the window's own paint event, so it runs once the whole window (its
// children included) has been painted and flushed, and before anything that
// the paint itself queued for later; or, AfterWhatPaintQueued, once what
// the paint queued (the printer query) has run too. A window that is never
// painted ends the program with 2 after ten seconds.
class QuitAfterFirstPaint : public QObject {
public:
    enum When { Now, AfterWhatPaintQueued };
    explicit QuitAfterFirstPaint(QWidget *window, When when = Now) : QObject(window), m_when(when)
    {
        window->installEventFilter(this);
        QTimer::singleShot(10000, this, [] { std::_Exit(2); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            const auto quit = [] {
                std::printf("%ld\n", peakKiB());
                std::fflush(stdout);
                std::_Exit(0);
            };
            // Posted before the paint queues its own work, this call runs
            // ahead of it; queued again from there, the exit runs after it.
            if (m_when == Now)
                QMetaObject::invokeMethod(QCoreApplication::instance(), quit, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [quit] { QMetaObject::invokeMethod(QCoreApplication::instance(), quit, Qt::QueuedConnection); },
                    Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    When m_when;
    bool m_painted = false;
};
