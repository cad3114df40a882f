// Every window as a keyboard user, a screen reader user and a user of a
// dark desktop theme meets it: the program's tour opens each form and
// dialog as its user does, and each check runs on every window it shows.
#include "app/shell.h"
#include "menu/menu.h"
#include "state/appstate.h"
#include "gui/kit/dialogs.h"
#include "gui/dialogs/filedialog.h"
#include "gui/chart/chartform.h"
#include "gui/kit/formbase.h"
#include "gui/kit/grid.h"
#include "gui/kit/helpwindow.h"
#include "gui/dialogs/numberdialog.h"
#include "gui/kit/look.h"
#include "gui/dialogs/namedialog.h"
#include "gui/kit/datafolders.h"
#include "portfolio/filing.h"
#include "support/scripteddialogs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Check = std::function<void(QWidget *window, const QString &where)>;

QString plain(const QString &caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// Which buttons were painted pressed: a button that its access key
// clicks at once is down only while it is painted, before its action runs.
class PressWatch : public QObject {
public:
    QSet<QAbstractButton *> paintedDown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto *b = qobject_cast<QAbstractButton *>(watched); b && b->isDown())
                paintedDown.insert(b);
        return false;
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The button of a window whose caption reads `caption` (access key aside).
QAbstractButton *buttonReading(QWidget *window, const QString &caption)
{
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons)
        if (b->isVisible() && plain(b->text()) == caption)
            return b;
    return nullptr;
}

// Opens every form and dialog of the program as its user does, and hands
// each window to the check as it is shown: at load, with results, with its
// help shown, and the investment manager's forms on the sample portfolio,
// browsing a record and entering one.
class Tour {
public:
    Tour()
    {
        state = std::make_unique<AppState>();
        dialogs = std::make_unique<ScriptedDialogs>();
        shell = std::make_unique<Shell>(*state, *dialogs);
        shell->quit = [] {};
    }
    ~Tour()
    {
        closeForms();
        shell.reset();
    }

    std::unique_ptr<AppState> state;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<Shell> shell;

    void run(const Check &check)
    {
        shell->start();
        settle();
        look(shell->menu(), QStringLiteral("MenuMain"), check);

        const char *calculators[] = {"Savings", "Plan401K", "Retirement", "SavingComp", "HowMuch",
                                     "LoanPmt",  "Canadian", "Compound"};
        for (const char *button : calculators) {
            FormBase *form = open(button);
            if (!form)
                return;
            const QString where = QLatin1String(button);
            look(form, where + QStringLiteral(" at load"), check);
            if (QString::fromLatin1(button) == QLatin1String("Savings")) {
                dialogs->modalScripts.append([&](QDialog &dialog) {
                    look(&dialog, QStringLiteral("Calcyear"), check);
                    dialog.done(QDialog::Rejected);
                });
                click(form, "SmalSav");
            }
            click(buttonReading(form, QStringLiteral("Calculate")));
            look(form, where + QStringLiteral(" with results"), check);
            click(buttonReading(form, QStringLiteral("Show Graph")));
            if (QWidget *chart = shell->chartForm(); chart && chart->isVisible()) {
                look(chart, where + QStringLiteral(" chart"), check);
                click(chart, "ThreeDee");
                look(chart, where + QStringLiteral(" chart in 3D"), check);
                click(chart, "ExitBut");
            }
            click(buttonReading(form, QStringLiteral("Help")));
            look(form, where + QStringLiteral(" with its help"), check);
            closeForms();
        }

        if (FormBase *form = open("NetWorth")) {
            look(form, QStringLiteral("NetWorth"), check);
            click(form, "Help9");
            look(form, QStringLiteral("NetWorth with its help"), check);
            closeForms();
        }

        dialogs->modalScripts.append([&](QDialog &dialog) {
            look(&dialog, QStringLiteral("About"), check);
            dialog.done(QDialog::Accepted);
        });
        click(shell->menu(), "About");
        settle();

        investmentManager(check);
        smallDialogs(check);

        HelpWindow *help = HelpWindow::open(Shell::helpPath(menu::HowToHelpFile()));
        look(help, QStringLiteral("HelpWindow"), check);
        delete help;
    }

    // Shows a window as the user would find it, active, and checks it.
    void look(QWidget *window, const QString &where, const Check &check)
    {
        if (!window) {
            QTest::qFail(qPrintable(where + QStringLiteral(": no window")), __FILE__, __LINE__);
            return;
        }
        window->show();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            QTest::qFail(qPrintable(where + QStringLiteral(" is not active")), __FILE__, __LINE__);
        settle();
        check(window, where);
    }

private:
    FormBase *open(const char *menuButton)
    {
        shell->showMenu();
        settle();
        click(shell->menu(), menuButton);
        FormBase *form = nullptr;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (auto *f = qobject_cast<FormBase *>(w); f && f->isVisible() && !f->isUnloading() && f != shell->menu()
                && f != static_cast<QWidget *>(shell->backdrop()))
                form = f;
        if (!form)
            QTest::qFail(qPrintable(QStringLiteral("%1 opened no form").arg(QLatin1String(menuButton))), __FILE__,
                         __LINE__);
        return form;
    }

    static void click(QWidget *window, const char *name)
    {
        click(window ? window->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr);
    }
    static void click(QAbstractButton *button)
    {
        if (!button) {
            QTest::qFail("a button of the tour is missing", __FILE__, __LINE__);
            return;
        }
        button->click();
        settle();
    }

    // Every working form goes; the menu and the backdrop stay.
    void closeForms()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (auto *f = qobject_cast<FormBase *>(w); f && !f->isUnloading() && shell && f != shell->menu()
                && f != static_cast<QWidget *>(shell->backdrop()))
                f->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReleaseCalculatorState(*state);
    }

    FormBase *shown(const char *className)
    {
        FormBase *found = nullptr;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (auto *f = qobject_cast<FormBase *>(w); f && f->isVisible() && !f->isUnloading()
                && f->inherits(className))
                found = f;
        return found;
    }

    void investmentManager(const Check &check)
    {
        FormBase *fundMenu = open("Manager");
        if (!fundMenu)
            return;
        look(fundMenu, QStringLiteral("FundMenu"), check);
        portfolio::LoadPortfolio(state->Portfolio, datafolders::SamplesFolder() + QLatin1Char('/'),
                                 QStringLiteral("Dtasampl.PQS"));

        click(fundMenu, "Editrec");
        if (FormBase *entry = shown("RecordEntryForm")) {
            look(entry, QStringLiteral("RecordEntry"), check);
            auto *funds = entry->findChild<QComboBox *>(QStringLiteral("Funds"));
            funds->setCurrentIndex(0);
            emit funds->activated(0);
            settle();
            look(entry, QStringLiteral("RecordEntry browsing"), check);
            click(entry, "Correctrec");
            look(entry, QStringLiteral("RecordEntry correcting"), check);
            entry->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            QTest::qFail("no record entry form", __FILE__, __LINE__);
        }
        state->AppMode = 0;

        dialogs->modalScripts.append([&](QDialog &dialog) {
            look(&dialog, QStringLiteral("FunChose"), check);
            dialog.findChild<QAbstractButton *>(QStringLiteral("AllRec"))->click();
        });
        fundMenu->show();
        click(fundMenu, "Display");
        if (FormBase *table = shown("RecordsTableForm")) {
            look(table, QStringLiteral("Table1"), check);
            table->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        state->AppMode = 0;
        state->Portfolio.SelFund = 0;
        fundMenu->show();
        click(fundMenu, "CompCurr");
        if (FormBase *prices = shown("CurrentValueForm")) {
            look(prices, QStringLiteral("CurrValue"), check);
            prices->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        fundMenu->show();
        click(fundMenu, "Performance");
        if (FormBase *report = shown("PerformanceForm")) {
            look(report, QStringLiteral("Perform"), check);
            report->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            QTest::qFail("no performance report", __FILE__, __LINE__);
        }
        // The import preview of the sample broker export.
        dialogs->modalScripts.append([](QDialog &dialog) {
            static_cast<FileDialog &>(dialog).openDirectory(datafolders::SamplesFolder());
            dialog.findChild<QLineEdit *>(QStringLiteral("TxtOpenFile"))->setText(QStringLiteral("BrokerSampl.csv"));
            dialog.findChild<QAbstractButton *>(QStringLiteral("Calc"))->click();
        });
        fundMenu->show();
        click(fundMenu, "ImportCsv");
        if (FormBase *preview = shown("ImportPreviewForm"))
            look(preview, QStringLiteral("ImportPreview"), check);
        else
            QTest::qFail("no import preview", __FILE__, __LINE__);
        closeForms();
        state->Portfolio.RecCount = 0;
        state->Portfolio.FundCount = 0;
    }

    void smallDialogs(const Check &check)
    {
        {
            FileDialog files(*dialogs, filechoice::PortfolioKind, filechoice::Purpose::Load);
            files.setCurrentFileName(QStringLiteral("DTASAMPL.PQS"));
            look(&files, QStringLiteral("FileOpen"), check);
        }
        {
            NameDialog names;
            names.setPrompt(QStringLiteral("Enter Printout Header"));
            look(&names, QStringLiteral("NamInput"), check);
        }
        {
            NumberDialog number(*dialogs, appmode::InsertAssetLine, 4);
            look(&number, QStringLiteral("InCurVal"), check);
        }
        state->AppMode = 0;
    }
};

// ---- the screen reader's view

// The name a screen reader speaks for a control. On Linux a combo box is
// spoken by its label relation (its own name there is its value).
QString spokenName(QAccessibleInterface *iface)
{
    if (iface->role() == QAccessible::ComboBox) {
        const auto labels = iface->relations(QAccessible::Label);
        for (const auto &relation : labels)
            if (!relation.first->text(QAccessible::Name).trimmed().isEmpty())
                return relation.first->text(QAccessible::Name).simplified();
        auto *combo = qobject_cast<QComboBox *>(iface->object());
        if (combo && combo->lineEdit() && !combo->lineEdit()->accessibleName().isEmpty())
            return combo->lineEdit()->accessibleName();
        return combo ? combo->accessibleName() : QString();
    }
    return iface->text(QAccessible::Name).simplified();
}

// Every interface of the tree under `iface` that stands for a widget of its own.
void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &out, int depth = 0)
{
    if (!iface || depth > 12)
        return;
    out.append(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), out, depth + 1);
}

// Boxes that no label on screen names; the form names them for what they hold.
const QStringList kBoxesWithoutLabel = {QStringLiteral("TxtOpenFile"), QStringLiteral("drvOpenList")};

void checkTree(QWidget *window, const QString &where)
{
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QVERIFY2(root, qPrintable(where));
    const QAccessible::Role expectedRole =
        qobject_cast<QDialog *>(window) ? QAccessible::Dialog : QAccessible::Window;
    QVERIFY2(root->role() == expectedRole,
             qPrintable(QStringLiteral("%1 reports the role %2").arg(where).arg(int(root->role()))));
    QVERIFY2(!root->text(QAccessible::Name).isEmpty(), qPrintable(where + QStringLiteral(" has no name")));
    QCOMPARE(root->text(QAccessible::Name), window->windowTitle());

    QList<QAccessibleInterface *> all;
    collect(root, all);
    QHash<QString, QString> names; // spoken name -> object name
    for (QAccessibleInterface *iface : std::as_const(all)) {
        auto *widget = qobject_cast<QWidget *>(iface->object());
        if (!widget || widget == window || !widget->isVisible() || !widget->isEnabled())
            continue;
        if (!iface->state().focusable || iface->state().invisible)
            continue;
        // The text part of a combo box is the combo box's own.
        if (qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        const QString id = where + QStringLiteral(": ") + widget->objectName() + QStringLiteral(" (")
                           + QLatin1String(widget->metaObject()->className()) + QLatin1Char(')');
        const QString name = spokenName(iface);
        QVERIFY2(!name.isEmpty(), qPrintable(id + QStringLiteral(" has no name")));
        QVERIFY2(!names.contains(name),
                 qPrintable(QStringLiteral("%1 has the name \"%2\" of %3").arg(id, name, names.value(name))));
        names.insert(name, widget->objectName());
        // A box is named by its label, which the relation carries too.
        const bool isBox = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget);
        if (isBox && !kBoxesWithoutLabel.contains(widget->objectName()))
            QVERIFY2(!iface->relations(QAccessible::Label).isEmpty(),
                     qPrintable(id + QStringLiteral(" has no label relation")));
        // Nor is a box tied to a label that names something else.
        if (isBox && kBoxesWithoutLabel.contains(widget->objectName()))
            QVERIFY2(iface->relations(QAccessible::Label).isEmpty(),
                     qPrintable(id + QStringLiteral(" is labelled by another control's label")));
    }
}

// ---- the keyboard's view

// The controls of a window that a user works with, each once (a combo
// box's text counts as the combo box).
QList<QWidget *> workingControls(QWidget *window)
{
    QList<QWidget *> controls;
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || !w->isEnabled() || w->window() != window)
            continue;
        if (qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        controls.append(w);
    }
    return controls;
}

QWidget *controlOf(QWidget *focused, const QList<QWidget *> &controls)
{
    for (QWidget *w = focused; w; w = w->parentWidget())
        if (controls.contains(w))
            return w;
    return nullptr;
}

void checkKeyboard(QWidget *window, const QString &where)
{
    const QList<QWidget *> controls = workingControls(window);
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
        window->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    QSet<QWidget *> reached;
    if (QWidget *first = controlOf(QApplication::focusWidget(), controls))
        reached.insert(first);
    // A help page's links take the Tab key one after the other, then let it go.
    for (int i = 0; i < 2 * controls.size() + 200 && reached.size() < controls.size(); ++i) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(focused, qPrintable(where + QStringLiteral(": the focus is lost")));
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QWidget *c = controlOf(QApplication::focusWidget(), controls))
            reached.insert(c);
    }
    // Tab stops once at a group of option buttons, arrows move within it.
    for (QWidget *c : controls)
        if (qobject_cast<QRadioButton *>(c))
            for (QWidget *other : controls)
                if (reached.contains(other) && qobject_cast<QRadioButton *>(other)
                    && other->parentWidget() == c->parentWidget())
                    reached.insert(c);
    for (QWidget *c : controls)
        QVERIFY2(reached.contains(c),
                 qPrintable(QStringLiteral("%1: Tab never reaches %2").arg(where, c->objectName())));

    // Every button's access key presses that button and no other.
    QList<QAbstractButton *> buttons;
    for (QWidget *c : controls)
        if (auto *b = qobject_cast<QAbstractButton *>(c); b && b->text().contains(QLatin1Char('&')))
            buttons.append(b);
    PressWatch watch;
    for (QAbstractButton *b : std::as_const(buttons)) {
        b->blockSignals(true);
        b->installEventFilter(&watch);
    }
    for (QAbstractButton *b : std::as_const(buttons)) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
        QVERIFY2(!mnemonic.isEmpty(), qPrintable(where + QStringLiteral(": ") + b->objectName()));
        watch.paintedDown.clear();
        QTest::keyClick(window, Qt::Key(mnemonic[0].key()), Qt::AltModifier);
        QVERIFY2(b->isDown() || watch.paintedDown.contains(b),
                 qPrintable(QStringLiteral("%1: %2 does not answer its access key (%3)")
                                .arg(where, b->objectName(), mnemonic.toString())));
        watch.paintedDown.remove(b);
        QVERIFY2(watch.paintedDown.isEmpty(),
                 qPrintable(QStringLiteral("%1: the access key of %2 presses another button too")
                                .arg(where, b->objectName())));
        b->setDown(false);
    }
    for (QAbstractButton *b : std::as_const(buttons))
        b->removeEventFilter(&watch);
    // The presses end with a click, which nobody hears: once the wait is
    // over every press's release is due, and one more pass over the events
    // delivers those a busy machine left waiting while the signals are
    // still blocked.
    QTest::qWait(160);
    QCoreApplication::processEvents();
    for (QAbstractButton *b : std::as_const(buttons))
        b->blockSignals(false);
}

// ---- the eye's view

double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a widget's text against what lies under it: the widget
// drawn with its text and drawn without it; where the two differ is the
// text, and its strongest pixel is the text's colour on the background.
// Nothing when the widget shows no text.
std::optional<double> textContrast(QWidget *w)
{
    std::function<void()> blank;
    std::function<void()> restore;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const QString text = label->text();
        if (text.trimmed().isEmpty())
            return std::nullopt;
        blank = [label] { label->setText(QString()); };
        restore = [label, text] { label->setText(text); };
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        const QString text = button->text();
        if (text.trimmed().isEmpty())
            return std::nullopt;
        blank = [button] { button->setText(QString()); };
        restore = [button, text] { button->setText(text); };
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        const QString text = edit->text();
        if (text.trimmed().isEmpty())
            return std::nullopt;
        const int cursor = edit->cursorPosition();
        blank = [edit] { edit->setText(QString()); };
        restore = [edit, text, cursor] { edit->setText(text); edit->setCursorPosition(cursor); };
    } else if (auto *box = qobject_cast<QPlainTextEdit *>(w)) {
        const QString text = box->toPlainText();
        if (text.trimmed().isEmpty())
            return std::nullopt;
        const int scroll = box->verticalScrollBar()->value();
        blank = [box] { box->document()->setPlainText(QString()); };
        restore = [box, text, scroll] { box->document()->setPlainText(text); box->verticalScrollBar()->setValue(scroll); };
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        if (texts.join(QString()).trimmed().isEmpty())
            return std::nullopt;
        blank = [list] { for (int i = 0; i < list->count(); ++i) list->item(i)->setText(QString()); };
        restore = [list, texts] { for (int i = 0; i < list->count(); ++i) list->item(i)->setText(texts.at(i)); };
    } else if (auto *combo = qobject_cast<QComboBox *>(w); combo && !combo->isEditable()) {
        const QString text = combo->currentText();
        if (text.trimmed().isEmpty())
            return std::nullopt;
        const int index = combo->currentIndex();
        blank = [combo, index] { combo->setItemText(index, QString()); };
        restore = [combo, index, text] { combo->setItemText(index, text); };
    } else {
        return std::nullopt;
    }
    const QSignalBlocker quiet(w);
    const QImage with = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    blank();
    settle();
    const QImage without = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    restore();
    settle();
    if (with.size() != without.size())
        return std::nullopt;
    double best = 0;
    bool any = false;
    for (int y = 0; y < with.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(with.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(without.constScanLine(y));
        for (int x = 0; x < with.width(); ++x)
            if (a[x] != b[x]) {
                any = true;
                best = std::max(best, contrast(a[x], b[x]));
            }
    }
    if (!any)
        return std::nullopt;
    return best;
}

int g_textsMeasured = 0;

void checkContrast(QWidget *window, const QString &where)
{
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisible() || w->window() != window)
            continue;
        // A combo box's text is measured as the text box it is.
        const auto measured = textContrast(w);
        if (!measured)
            continue;
        ++g_textsMeasured;
        QVERIFY2(*measured >= 4.5, qPrintable(QStringLiteral("%1: the text of %2 (%3%4) has a contrast of %5")
                                                  .arg(where, w->objectName(),
                                                       QLatin1String(w->metaObject()->className()),
                                                       w->isEnabled() ? QString() : QStringLiteral(", disabled"))
                                                  .arg(*measured, 0, 'f', 2)));
    }
}

// A dark desktop theme, as GNOME's dark style or a dark qt6ct palette gives.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2d, 0x2d, 0x30);
    const QColor base(0x1e, 0x1e, 0x20);
    const QColor text(0xee, 0xee, 0xee);
    const QColor dimmed(0x80, 0x80, 0x80);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::PlaceholderText, dimmed);
        p.setColor(group, QPalette::ToolTipBase, window);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::Link, QColor(0x8f, 0xb4, 0xff));
    }
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0x33, 0x33, 0x36));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, dimmed);
    p.setColor(QPalette::Light, QColor(0x55, 0x55, 0x5a));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x4a));
    p.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x28));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

} // namespace

class TestAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setStyle(look::createStyle());
        m_defaultPalette = QApplication::palette();
    }
    void cleanup() { QApplication::setPalette(m_defaultPalette); }

    // Every focusable control of every window has a name of its own there,
    // every box the relation to the label that names it, every window the
    // role of a frame or a dialog and its caption as its name.
    void everyControlNamed()
    {
        Tour tour;
        tour.run(checkTree);
        QVERIFY2(tour.dialogs->unexpected.isEmpty(), qPrintable(tour.dialogs->unexpected.join(u'\n')));
    }

    // From the form's first focus, Tab reaches every control that can be
    // used, and each button's access key presses it.
    void everyControlByKeyboard()
    {
        Tour tour;
        tour.run(checkKeyboard);
    }

    // Every text on every window, enabled or not, stands out from its
    // background by at least 4.5 : 1, under the default palette and under
    // a dark desktop theme.
    void textsReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("default palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void textsReadable()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        g_textsMeasured = 0;
        Tour tour;
        tour.run(checkContrast);
        // The tour did measure: the forms' captions and figures alone are hundreds.
        QVERIFY2(g_textsMeasured > 300, qPrintable(QString::number(g_textsMeasured)));
    }

    // The record entry form's boxes are named by the labels they stand in;
    // the chart is named by its title and describes its figures.
    void recordBoxesAndChartSpoken()
    {
        Tour tour;
        QStringList seen;
        tour.run([&](QWidget *window, const QString &where) {
            if (where == QLatin1String("RecordEntry browsing")) {
                auto *price = window->findChild<QLineEdit *>(QStringLiteral("InPrice"));
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(price);
                QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Price of Each Share."));
                const auto labels = iface->relations(QAccessible::Label);
                QCOMPARE(labels.size(), 1);
                QCOMPARE(labels.first().first->object()->objectName(), QStringLiteral("Label4"));
                seen.append(where);
            }
            if (where == QLatin1String("Savings chart")) {
                QWidget *graph = window->findChild<QWidget *>(QStringLiteral("Graph1"));
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(graph);
                QCOMPARE(iface->role(), QAccessible::Chart);
                QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Investment value at end of each Year"));
                const QStringList lines = iface->text(QAccessible::Description).split(QLatin1Char('\n'));
                // A heading line, then the 25 years of the presets with their
                // figures as the grid shows them.
                QCOMPARE(lines.size(), 26);
                QVERIFY2(lines.at(1).startsWith(QStringLiteral("1: ")), qPrintable(lines.at(1)));
                QVERIFY2(lines.at(25).startsWith(QStringLiteral("25: ")), qPrintable(lines.at(25)));
                seen.append(where);
            }
        });
        QCOMPARE(seen, QStringList({QStringLiteral("Savings chart"), QStringLiteral("RecordEntry browsing")}));
    }

    // Shift+F10 opens a grid's context menu, at its current cell.
    void shiftF10OpensTheGridMenu()
    {
        Tour tour;
        tour.shell->start();
        tour.shell->menu()->findChild<QAbstractButton *>(QStringLiteral("Savings"))->click();
        settle();
        FormBase *form = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<FormBase *>(w); f && f->isVisible() && f->objectName() == QLatin1String("CalcInpt"))
                form = f;
        QVERIFY(form);
        tour.look(form, QStringLiteral("Savings"), [](QWidget *, const QString &) {});
        auto *grid = form->findChild<Grid *>(QStringLiteral("Grid1"));
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QMenu *menu = grid->findChild<QMenu *>(QStringLiteral("GridMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(grid->rect().contains(grid->mapFromGlobal(menu->pos())));
        menu->close();
        // F10 alone opens nothing.
        delete menu;
        QTest::keyClick(grid, Qt::Key_F10);
        QVERIFY(!grid->findChild<QMenu *>(QStringLiteral("GridMenu")));
    }

    // The record entry form's Tab order follows its controls on screen:
    // the fund and the record's boxes top to bottom, Next and Previous, the
    // help, then the button row left to right; a control that is switched
    // off is passed over. Browsing, and correcting a record.
    void recordEntryTabOrder()
    {
        const QStringList order = {"Funds",   "InTrans", "InDate",  "InPrice",    "InNumber",
                                   "InComm",  "InCashDiv", "NextRec", "PrevRec",  "TxtBox",
                                   "ExBut",   "createfund", "AddaRec", "DelRec",  "Correctrec"};
        Tour tour;
        QStringList seen;
        tour.run([&](QWidget *window, const QString &where) {
            if (!where.startsWith(QLatin1String("RecordEntry")))
                return;
            QStringList expected;
            for (const QString &name : order)
                if (QWidget *w = window->findChild<QWidget *>(name); w && w->isVisible() && w->isEnabled())
                    expected.append(name);
            QWidget *start = window->findChild<QWidget *>(QStringLiteral("Funds"));
            start->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(start->hasFocus());
            QStringList tabbed = {QStringLiteral("Funds")};
            for (int i = 1; i < expected.size() + 1; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *f = QApplication::focusWidget();
                while (f && f->parentWidget() && f->objectName().isEmpty())
                    f = f->parentWidget();
                tabbed.append(f ? f->objectName() : QString());
            }
            expected.append(QStringLiteral("Funds"));
            QCOMPARE(tabbed, expected);
            seen.append(where);
        });
        QCOMPARE(seen.size(), 3);
    }

    // A message box reaches the screen reader as an alert holding its text.
    void messageIsAnAlert()
    {
        DesktopDialogs dialogs;
        QString role, text;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
            role = QString::number(int(iface->role()));
            QList<QAccessibleInterface *> all;
            collect(iface, all);
            for (QAccessibleInterface *i : std::as_const(all))
                text += i->text(QAccessible::Name) + QLatin1Char('|') + i->text(QAccessible::Value) + QLatin1Char('|');
            box->done(QMessageBox::Ok);
        });
        dialogs.message(nullptr, QStringLiteral("No Data to work with. Calculate."), QStringLiteral("Advisory"));
        QCOMPARE(role, QString::number(int(QAccessible::AlertMessage)));
        QVERIFY2(text.contains(QStringLiteral("No Data to work with. Calculate.")), qPrintable(text));
    }

private:
    QPalette m_defaultPalette;
};

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
