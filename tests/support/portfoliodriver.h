#pragma once

#include "app/shell.h"
#include "state/appstate.h"
#include "gui/portfolio/fundmenu.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The investment manager as its user reaches it: the program's state, the
// scripted dialogs and the shell, the main menu's "&Investment Manager"
// clicked, and the fund menu it opened. start() in a test's init(),
// finish() in its cleanup(); dates in the en_US order meanwhile.
class InvestmentManagerDriver {
public:
    std::unique_ptr<AppState> state;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<Shell> shell;
    QPointer<FundMenu> menu;

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The visible top-level window of type T, or null.
    template <typename T>
    static T *visible()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    void start()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        state = std::make_unique<AppState>();
        dialogs = std::make_unique<ScriptedDialogs>();
        shell = std::make_unique<Shell>(*state, *dialogs);
        shell->quit = [] {};
        shell->start();
        shell->menu()->findChild<QPushButton *>(QStringLiteral("Manager"))->click();
        flushDeletes();
        menu = visible<FundMenu>();
        QVERIFY(menu);
        QVERIFY(!shell->menu());
    }

    // Unloads the forms still open and fails the test when a question or a
    // dialog came up without a script, or a script was left unused.
    void finish(QWidget *form = nullptr)
    {
        if (auto *f = qobject_cast<FormBase *>(form))
            f->unload();
        if (menu)
            menu->unload();
        flushDeletes();
        QVERIFY2(dialogs->unexpected.isEmpty(), qPrintable(dialogs->unexpected.join(u'\n')));
        QVERIFY(dialogs->modalScripts.isEmpty());
        shell.reset();
        QLocale::setDefault(QLocale::c());
    }
};
