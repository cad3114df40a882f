#include "scripteddialogs.h"

#include <QDialog>

void ScriptedDialogs::message(QWidget *, const QString &text, const QString &title)
{
    shown.append({QStringLiteral("message"), text, title});
}

Dialogs::Answer ScriptedDialogs::next(const QString &kind, const QString &text,
                                      const QString &title, Answer fallback)
{
    shown.append({kind, text, title});
    if (answers.isEmpty()) {
        unexpected.append(kind + QStringLiteral(": ") + text);
        return fallback;
    }
    return answers.takeFirst();
}

Dialogs::Answer ScriptedDialogs::askYesNo(QWidget *, const QString &text, const QString &title)
{
    return next(QStringLiteral("yesno"), text, title, Answer::No);
}

Dialogs::Answer ScriptedDialogs::askOkCancel(QWidget *, const QString &text, const QString &title)
{
    return next(QStringLiteral("okcancel"), text, title, Answer::Cancel);
}

void ScriptedDialogs::runModal(QDialog &dialog)
{
    if (modalScripts.isEmpty()) {
        unexpected.append(QStringLiteral("modal: ") + dialog.objectName());
        return;
    }
    modalScripts.takeFirst()(dialog);
}

bool ScriptedDialogs::openHelpFile(const QString &path)
{
    helpOpened.append(path);
    return helpStarts;
}
