// The help pages: F1 on every form opens the manual at that form's own
// section, every link and picture of the two pages points at something that
// exists, and the program's own help window shows them where the desktop has
// no viewer.
#include "app/aboutbox.h"
#include "app/shell.h"
#include "menu/menu.h"
#include "state/appstate.h"
#include "gui/calc/savingsform.h"
#include "gui/calc/yeardialog.h"
#include "gui/dialogs/filedialog.h"
#include "gui/chart/chartform.h"
#include "gui/portfolio/performanceform.h"
#include "gui/kit/helpwindow.h"
#include "gui/dialogs/numberdialog.h"
#include "gui/dialogs/namedialog.h"
#include "support/formdriver.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <memory>

namespace {

// An unreadable file gives an empty string, the same as an empty page. No error is raised here, so
// a missing manual shows up in the callers as a section id that is not found, or at the check for
// an empty page in everyLinkResolves.
QString pageText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The ids of a page's elements: the sections a link can point at.
QSet<QString> idsOf(const QString &html)
{
    QSet<QString> ids;
    // The white space before id keeps attributes that merely end in it, such as data-id, out of
    // the set. Only values in double quotes are seen, and since the result is a set, an id used
    // twice on a page goes unnoticed.
    static const QRegularExpression id(QStringLiteral("\\sid=\"([^\"]*)\""));
    for (auto m = id.globalMatch(html); m.hasNext();)
        ids.insert(m.next().captured(1));
    return ids;
}

QString manualPath()
{
    return Shell::helpPath(menu::HowToHelpFile());
}

} // namespace

// Each test runs between start() and finish(). The help requests that the program makes are read
// back from dialogs, in the two lists helpOpened and helpAnchors, so that F1 can be checked
// without a viewer.
class TestHelp : public QObject, private FormDriver {
    Q_OBJECT

    QWidget *shownForm() const
    {
        // Takes the first visible form that is neither the menu nor the backdrop. The order of the
        // top-level widgets is not fixed, so the answer is definite only while a single such form
        // is open; with none it is null.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->isVisible() && qobject_cast<FormBase *>(w) && w != shell->menu() && w != shell->backdrop())
                return w;
        return nullptr;
    }

    // The section of the manual that F1 on the widget's form opened.
    QString pressF1(QWidget *widget)
    {
        // The count before the key press separates this press from earlier ones: with 2 pages
        // opened so far, only exactly 3 afterwards is accepted, so a press that opens nothing or
        // opens help twice is reported.
        const qsizetype before = dialogs->helpOpened.size();
        QTest::keyClick(widget, Qt::Key_F1);
        // Failures come back as text because the test macros cannot return from a function with a
        // result. The caller's QCOMPARE then prints this text beside the section it expected.
        if (dialogs->helpOpened.size() != before + 1)
            return QStringLiteral("(no help opened)");
        // Only the end of the path is compared, so the folder in which the help pages lie does not
        // matter.
        if (!dialogs->helpOpened.last().endsWith(QStringLiteral("/help/rkt.html")))
            return QStringLiteral("(another page: %1)").arg(dialogs->helpOpened.last());
        return dialogs->helpAnchors.last();
    }

private slots:
    void init() { start(); }

    void cleanup()
    {
        // HelpWindow::open reuses a window that is already there, so one left open by a test would
        // carry its page and history into the next. It goes before finish() ends the program's
        // forms.
        if (HelpWindow::current())
            delete HelpWindow::current();
        finish();
    }

    // Each row pairs the object name of a menu button with the id of the section that F1 must open
    // on the form behind it.
    void f1OnEveryForm_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("section");
        // An empty button name stands for the menu itself: nothing is clicked and F1 is pressed
        // there.
        QTest::newRow("menu") << QString() << "MenuMain";
        QTest::newRow("savings") << "Savings" << "CalcInpt";
        QTest::newRow("comparisons") << "SavingComp" << "CalcInpt-comparisons";
        QTest::newRow("401k") << "Plan401K" << "PlanK";
        QTest::newRow("retirement") << "Retirement" << "Income";
        QTest::newRow("capital") << "HowMuch" << "CalCaptl";
        QTest::newRow("loan") << "LoanPmt" << "CdnMort-loan";
        QTest::newRow("mortgage") << "Canadian" << "CdnMort";
        QTest::newRow("compound") << "Compound" << "FindComp";
        QTest::newRow("investment manager") << "Manager" << "FundMenu";
        QTest::newRow("net worth") << "NetWorth" << "DispNet";
    }

    // Wherever the focus is on the form (a box, a button, the help text).
    void f1OnEveryForm()
    {
        QFETCH(QString, button);
        QFETCH(QString, section);
        QWidget *form = shell->menu();
        if (!button.isEmpty()) {
            shell->menu()->findChild<QPushButton *>(button)->click();
            form = shownForm();
            QVERIFY(form);
        }
        // focusWidget() is null when no child of the form has had the focus; the key then goes to
        // the form itself.
        form->activateWindow();
        QWidget *target = form->focusWidget() ? form->focusWidget() : form;
        // The first press has to find its way from the focused child to the form's section, the
        // second starts at the form. pressF1 counts each on its own, so both must open help
        // exactly once.
        QCOMPARE(pressF1(target), section);
        QCOMPARE(pressF1(form), section);
        // The table and the program could agree on a section that the page lacks, so the id is
        // looked up in the manual as well.
        QVERIFY2(idsOf(pageText(manualPath())).contains(section), qPrintable(section + " is not in the manual"));
        // The form goes on as it was.
        QVERIFY(form->isVisible());
        QVERIFY(dialogs->shown.isEmpty());
    }

    // The dialogs and the chart form have their sections too.
    void sectionOfEveryDialog()
    {
        // The ids are read once for all the windows below. No F1 is pressed in this test:
        // HelpAnchorOf is asked directly, so the windows need not be shown.
        const QSet<QString> ids = idsOf(pageText(manualPath()));
        FileDialog files(*dialogs, filechoice::PortfolioKind, filechoice::Purpose::Load);
        auto *savings = new SavingsForm(shell->context());
        YearDialog year(*state, *dialogs, {}, savings);
        AboutBox about(shell->context());
        ChartForm chart(shell->context(), nullptr);
        NameDialog name;
        NumberDialog number(*dialogs, appmode::InsertAssetLine, 0);
        PerformanceForm performance(shell->context(), nullptr);
        const QList<QWidget *> windows = {&files, &year, &about, &chart, &name, &number, &performance,
                                          shell->backdrop()};
        for (QWidget *window : windows) {
            const QString anchor = HelpAnchorOf(window);
            QVERIFY2(ids.contains(anchor), qPrintable(window->objectName() + ": no section " + anchor));
        }
        savings->unload();
        // No widget means no section, which is an empty string and not a failure.
        QCOMPARE(HelpAnchorOf(nullptr), QString());
    }

    void f1InTheAboutBox()
    {
        QString section;
        // The script has to be queued before the click on About, because a modal dialog holds up
        // that click until it is closed. The script presses F1 inside the dialog and then closes
        // it; if it never ran, section would stay empty and the comparison below would fail.
        dialogs->modalScripts.append([&](QDialog &dialog) {
            section = pressF1(dialog.focusWidget() ? dialog.focusWidget() : &dialog);
            dialog.findChild<QPushButton *>(QStringLiteral("XBut"))->click();
        });
        shell->menu()->findChild<QPushButton *>(QStringLiteral("About"))->click();
        QCOMPARE(section, QStringLiteral("AboutDemo"));
    }

    void everyLinkResolves_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("manual") << menu::HowToHelpFile();
        QTest::newRow("guide") << menu::GuideHelpFile();
    }

    // Links to the other page or to a section, and every picture.
    void everyLinkResolves()
    {
        QFETCH(QString, page);
        const QString path = Shell::helpPath(page);
        const QString html = pageText(path);
        QVERIFY2(!html.isEmpty(), qPrintable(path));
        // The second group is the target. As with the ids, the leading white space keeps out
        // attributes such as data-src.
        static const QRegularExpression link(QStringLiteral("\\s(href|src)=\"([^\"]*)\""));
        int links = 0;
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(2);
            // Counted before the web links are passed over, so they too count towards the minimum
            // at the end.
            ++links;
            QVERIFY2(!target.isEmpty(), "an empty link");
            const QUrl url(target);
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                continue;
            // Beyond http and https only relative targets are accepted; a file: or mailto: link
            // fails here.
            QVERIFY2(url.scheme().isEmpty(), qPrintable(target));
            // A target such as "#CdnMort" has an empty path and means the page itself. Anything
            // else is taken relative to the folder of the page, not to the working directory.
            const QString file = url.path().isEmpty() ? path : QFileInfo(path).dir().filePath(url.path());
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(page + ": " + target + " does not exist"));
            if (url.hasFragment())
                QVERIFY2(idsOf(pageText(file)).contains(url.fragment()),
                         qPrintable(page + ": " + target + " has no such section"));
        }
        // Without this, a page in which the pattern finds nothing would pass with no link checked.
        QVERIFY2(links >= 5, "the page links to next to nothing");
    }

    void helpWindowOpensAtTheSection()
    {
        const QString path = manualPath();
        HelpWindow *window = HelpWindow::open(path, QStringLiteral("CdnMort"));
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QTextBrowser *browser = window->browser();
        QCOMPARE(browser->source().fragment(), QStringLiteral("CdnMort"));
        QCOMPARE(browser->source().adjusted(QUrl::RemoveFragment), QUrl::fromLocalFile(path));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Mortgages")));
        // The scrolling may follow only once the page is laid out, so the check is repeated for a
        // while. A value above 0 shows that the section, and not the top of the page, is in view.
        QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);
        // Pictures come with the page.
        static const QRegularExpression image(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]*)\""));
        for (auto m = image.globalMatch(pageText(path)); m.hasNext();) {
            // The picture's address is resolved against the page shown, as the browser does it,
            // and then asked of the document. A file that is missing or cannot be decoded gives no
            // usable QImage.
            const QUrl url = browser->source().resolved(QUrl(m.next().captured(1)));
            const QVariant picture = browser->document()->resource(QTextDocument::ImageResource, url);
            QVERIFY2(picture.isValid() && !picture.value<QImage>().isNull() ,
                     qPrintable(url.toString()));
        }

        // One window: the guide opens in it, at its top.
        QCOMPARE(HelpWindow::open(Shell::helpPath(menu::GuideHelpFile())), window);
        QVERIFY(browser->source().path().endsWith(QStringLiteral("/kestrovaD.html")));
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
        // Back to the manual's section by the Back button.
        QPushButton *back = window->findChild<QPushButton *>(QStringLiteral("HelpBack"));
        QVERIFY(back->isEnabled());
        // The history has to keep the fragment along with the page, or Back would land at the top
        // of the manual.
        back->click();
        QCOMPARE(browser->source().fragment(), QStringLiteral("CdnMort"));

        // Contents: the top of the page shown, not the section F1 opened.
        window->findChild<QPushButton *>(QStringLiteral("HelpContents"))->click();
        QCOMPARE(browser->source().fragment(), QString());
        QCOMPARE(browser->source().adjusted(QUrl::RemoveFragment), QUrl::fromLocalFile(path));
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
        // The window stands inside the screen's free area.
        const QRect room = window->screen()->availableGeometry();
        // geometry() leaves out the window frame, so it is the inner area that must fit on the
        // screen.
        QVERIFY2(room.contains(window->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window->x()).arg(window->y()).arg(window->width()).arg(window->height())));
    }

    // Under a dark desktop theme the built-in window keeps the pages' light
    // paper and dark ink (its buttons follow the theme), and the pages'
    // stylesheet for dark browsers does not reach it; Escape closes it.
    void helpWindowUnderADarkThemeAndEscape()
    {
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            dark.setColor(role, QColor(0x20, 0x20, 0x22));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Link, QColor(0x8f, 0xb4, 0xff));
        // Set before the window is opened, so that the window is built under the dark theme. The
        // palette belongs to the whole application and is put back further down.
        QApplication::setPalette(dark);
        // The QPointer turns null when the window is destroyed, which is how the end of this test
        // sees that Escape closed it.
        QPointer<HelpWindow> window = HelpWindow::open(manualPath());
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTextBrowser *browser = window->browser();
        QCOMPARE(browser->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(browser->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(window->palette().color(QPalette::Window), QColor(0x20, 0x20, 0x22));
        QTextCursor heading(browser->document());
        // A cursor reports the format of the character before it, so one step forward reads the
        // first character of the page, its heading.
        heading.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(heading.charFormat().foreground().color(), QColor(0x00, 0x00, 0xa0));
        // Links keep the page's own dark blue, not the theme's light one.
        for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor() && !it.fragment().charFormat().anchorHref().isEmpty()) {
                    QCOMPARE(it.fragment().charFormat().foreground().color(), QColor(0x00, 0x00, 0xcc));
                    b = browser->document()->end().previous();
                    break;
                }
        QApplication::setPalette(before);

        browser->setFocus();
        // The key goes to the browser, which has the focus, so Escape must work from there and not
        // just on the window.
        QTest::keyClick(browser, Qt::Key_Escape);
        QTRY_VERIFY(!window);
    }

    // Opened from a modal dialog, the window belongs to it, so that it takes
    // input while the dialog waits.
    void helpWindowOverAModalDialog()
    {
        // Opened first without the dialog, so that the second call meets a window that does not
        // belong to it.
        HelpWindow::open(manualPath());
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
        HelpWindow *window = HelpWindow::open(manualPath(), QStringLiteral("FileOpen"));
        // A modal dialog blocks input to the other windows but not to its own children, so the
        // parent decides whether the help can be used.
        QCOMPARE(window->parentWidget(), &dialog);
        // A child widget without the window flag would be drawn inside the dialog instead of
        // standing on its own.
        QVERIFY(window->isWindow());
        QVERIFY(window->isVisible());
        dialog.hide();
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
