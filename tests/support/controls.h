#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QtTest>

// Checks a form's or dialog's control against its table of places: the
// control is there by its name, at its place and with its caption (a
// label's or button's text, a box's starting text).
inline void checkControl(const QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    const QWidget *control = parent->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), place);
    if (auto *label = qobject_cast<const QLabel *>(control))
        QCOMPARE(label->text(), caption);
    else if (auto *edit = qobject_cast<const QLineEdit *>(control))
        QCOMPARE(edit->text(), caption);
    else if (auto *button = qobject_cast<const QAbstractButton *>(control))
        QCOMPARE(button->text(), caption);
    else
        QVERIFY2(caption.isEmpty(), qPrintable(name + QStringLiteral(" has no caption")));
}
