#pragma once

#include "app/shell.h"
#include "state/appstate.h"
#include "gui/kit/formbase.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// The investment manager's forms driven as their user drives them: the
// program's state, the scripted dialogs and the shell, with a plain window
// standing in for the fund menu that the forms hide and show again.
class PortfolioForms {
public:
    std::unique_ptr<AppState> state;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<QWidget> fundMenu;

    void start()
    {
        state = std::make_unique<AppState>();
        dialogs = std::make_unique<ScriptedDialogs>();
        shell = std::make_unique<Shell>(*state, *dialogs);
        shell->quit = [] {};
        fundMenu = std::make_unique<QWidget>();
        fundMenu->show();
    }

    // Unloads every form, deletes what waits for deletion and fails the test
    // if a question or dialog came up that had no script.
    void finish()
    {
        const auto forms = QApplication::topLevelWidgets();
        for (QWidget *w : forms)
            if (auto *f = qobject_cast<FormBase *>(w))
                f->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(dialogs->unexpected.isEmpty(), qPrintable(dialogs->unexpected.join("; ")));
        shell.reset();
        fundMenu.reset();
    }

    FormContext context() { return shell->context(); }

    // The loaded form of type F, or null.
    template <typename F>
    F *shown() const
    {
        const auto forms = QApplication::topLevelWidgets();
        for (QWidget *w : forms)
            if (auto *f = qobject_cast<F *>(w); f && !f->isUnloading())
                return f;
        return nullptr;
    }
};
