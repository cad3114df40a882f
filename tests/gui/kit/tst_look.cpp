// What a user sees of the controls themselves: a clear frame round the
// button or box that has the focus, and message boxes wide enough for their
// titles.
#include "gui/kit/dialogs.h"
#include "gui/kit/formbase.h"
#include "gui/kit/look.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTimer>
#include <QAbstractButton>
#include <QtTest>

#include <memory>

namespace {

// The share of black pixels on a ring just inside the widget's edge.
double blackOnTheRim(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const int inset = 1;
    int black = 0;
    int all = 0;
    for (int x = 4; x < image.width() - 4; ++x)
        for (int y : {inset, image.height() - 1 - inset}) {
            ++all;
            black += qGray(image.pixel(x, y)) < 40;
        }
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x : {inset, image.width() - 1 - inset}) {
            ++all;
            black += qGray(image.pixel(x, y)) < 40;
        }
    return all ? double(black) / all : 0;
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(look::createStyle()); }

    // A cyan button, a yellow box and a yellow combo box: without the focus
    // no black rim, with it a black frame all round.
    void focusFrame_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("button") << "button";
        QTest::newRow("text box") << "line edit";
        QTest::newRow("combo box") << "combo box";
    }
    void focusFrame()
    {
        QFETCH(QString, kind);
        FormBase form(QStringLiteral("Form"), 0, 0, 4000, 1500, look::Blue);
        QWidget *control = nullptr;
        if (kind == QLatin1String("button")) {
            control = form.addButton(QStringLiteral("Calc"), QStringLiteral("&Calculate"), 100, 100, 1445, 320,
                                     look::Cyan);
        } else if (kind == QLatin1String("line edit")) {
            auto *edit = new QLineEdit(QStringLiteral("1,000.00"), &form);
            edit->setGeometry(look::twipsRect(100, 100, 1815, 375));
            look::setRoleColor(edit, QPalette::Base, look::Yellow);
            control = edit;
        } else {
            auto *combo = new QComboBox(&form);
            combo->setEditable(true);
            combo->setGeometry(look::twipsRect(100, 100, 2175, 360));
            look::setRoleColor(combo, QPalette::Base, look::Yellow);
            look::setRoleColor(combo->lineEdit(), QPalette::Base, look::Yellow);
            control = combo;
        }
        // Something else to hold the focus first.
        auto *other = form.addButton(QStringLiteral("Other"), QStringLiteral("&Other"), 100, 900, 1445, 320,
                                     look::Cyan);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        const double without = blackOnTheRim(control);
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const double with = blackOnTheRim(control);
        QVERIFY2(without < 0.2, qPrintable(QString::number(without)));
        QVERIFY2(with > 0.9, qPrintable(QString::number(with)));
    }

    // The style draws a combo box or a heading cell once for each
    // colouring and size and copies it after: each still shows its own
    // colours. Boxes and headings of one size in yellow, cyan, yellow again
    // and grey, drawn in turn, enabled and then disabled (a disabled box
    // draws its arrow and frame from the palette's disabled colours), look
    // as Fusion draws each of them alone.
    void sharedDrawingsKeepEachColouring_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("combo box") << "combo box";
        QTest::newRow("editable combo box") << "editable combo box";
        QTest::newRow("heading") << "heading";
    }
    void sharedDrawingsKeepEachColouring()
    {
        QFETCH(QString, kind);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        auto drawn = [&](quint32 colour, bool enabled, QStyle *style) {
            QWidget window;
            window.resize(300, 120);
            QWidget *control = nullptr;
            if (kind == QLatin1String("heading")) {
                auto *table = new QTableWidget(2, 2, &window);
                table->setHorizontalHeaderLabels({QStringLiteral("Year"), QStringLiteral("Balance")});
                table->setGeometry(10, 10, 280, 100);
                look::setRoleColor(table->horizontalHeader(), QPalette::Button, colour);
                if (style)
                    table->horizontalHeader()->setStyle(style);
                control = table->horizontalHeader();
            } else {
                auto *combo = new QComboBox(&window);
                combo->setEditable(kind == QLatin1String("editable combo box"));
                combo->addItem(QStringLiteral("1,000.00"));
                combo->setGeometry(10, 10, 145, 24);
                look::setRoleColor(combo, QPalette::Base, colour);
                look::setRoleColor(combo, QPalette::Button, colour);
                if (style)
                    combo->setStyle(style);
                control = combo;
            }
            control->setEnabled(enabled);
            window.show();
            return control->grab().toImage();
        };
        for (quint32 colour : {look::Yellow, look::Cyan, look::Yellow, look::Grey})
            for (bool enabled : {true, false})
                QCOMPARE(drawn(colour, enabled, nullptr), drawn(colour, enabled, fusion.get()));
    }

    // A short message under a long caption: the box is as wide as the
    // caption needs beside the title bar's buttons.
    void messageBoxWideEnoughForItsTitle()
    {
        const QString title = QStringLiteral("Investment Growth Calculations, Savings and Comparisons");
        QMessageBox box(QMessageBox::NoIcon, title, QStringLiteral("Wrong entry, 50 Years limit."),
                        QMessageBox::Ok);
        const int before = box.sizeHint().width();
        FitTitle(box);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        const int titleWidth = QFontMetrics(font).horizontalAdvance(title);
        QVERIFY2(box.width() >= titleWidth + 100,
                 qPrintable(QStringLiteral("%1 for a title of %2 (%3 before)").arg(box.width()).arg(titleWidth).arg(before)));
        QVERIFY(before < titleWidth + 100);
    }

    // A label sized to its text with one measurement comes out the size
    // adjustSize() gives it: framed or not, in each alignment and font the
    // forms use, and for texts it leaves to adjustSize() (empty, wrapping,
    // with an access key).
    void labelFitsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("wraps");
        const int centre = int(Qt::AlignCenter);
        const int topLeft = int(Qt::AlignLeft | Qt::AlignTop);
        const int right = int(Qt::AlignRight | Qt::AlignVCenter);
        const QString info = QStringLiteral(" Dtasampl.PQS    Funds =  5    Records =  38 (changed) ");
        QTest::newRow("info, centred, framed") << info << centre << true << look::FormPoints << false << false;
        QTest::newRow("info, unframed") << info << centre << false << look::FormPoints << false << false;
        QTest::newRow("top left, small") << QStringLiteral("      Dtasampl.PQS") << topLeft << true << look::LabelPoints
                                         << false << false;
        QTest::newRow("right, bold") << QStringLiteral("12,345.67") << right << true << look::FormPoints << true << false;
        QTest::newRow("one digit") << QStringLiteral("7") << topLeft << false << look::LabelPoints << false << false;
        QTest::newRow("blanks") << QString(21, QLatin1Char(' ')) << topLeft << false << look::FormPoints << false << false;
        QTest::newRow("empty") << QString() << centre << true << look::FormPoints << false << false;
        QTest::newRow("access key") << QStringLiteral("&Funds") << topLeft << true << look::FormPoints << false << false;
        QTest::newRow("wrapping") << info + info << topLeft << true << look::FormPoints << false << true;
    }

    void labelFitsItsText()
    {
        QFETCH(QString, text);
        QFETCH(int, align);
        QFETCH(bool, framed);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, wraps);
        QWidget window;
        window.setFont(look::sansSerif(look::FormPoints));
        const auto labelled = [&] {
            auto *label = new QLabel(&window);
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            label->setAlignment(Qt::Alignment(align));
            label->setFont(look::sansSerif(points, bold));
            label->setMargin(0);
            label->setIndent(0);
            label->setContentsMargins(0, 0, 0, 0);
            if (framed)
                label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setWordWrap(wraps);
            return label;
        };
        QLabel *adjusted = labelled();
        adjusted->adjustSize();
        QLabel *fitted = labelled();
        look::fitLabelToText(fitted);
        QCOMPARE(fitted->size(), adjusted->size());
        // A new text fits again, as adjustSize() makes it.
        fitted->setText(text + QStringLiteral(" more"));
        adjusted->setText(text + QStringLiteral(" more"));
        look::fitLabelToText(fitted);
        adjusted->adjustSize();
        QCOMPARE(fitted->size(), adjusted->size());
    }

    // The desktop's unsaved-changes question: its three buttons say what
    // they do, and Escape or the window's close keep the work (Cancel).
    void unsavedChangesQuestion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::newRow("Escape") << "escape" << int(Dialogs::Answer::Cancel);
        QTest::newRow("close") << "close" << int(Dialogs::Answer::Cancel);
        QTest::newRow("Save") << "Save" << int(Dialogs::Answer::Save);
        QTest::newRow("Discard") << "Discard" << int(Dialogs::Answer::Discard);
    }

    void unsavedChangesQuestion()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons())
                buttons.append(b->text().remove(QLatin1Char('&')));
            if (how == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (how == QLatin1String("close"))
                box->close();
            else
                for (QAbstractButton *b : box->buttons())
                    if (b->text().remove(QLatin1Char('&')) == how)
                        b->click();
        });
        DesktopDialogs dialogs;
        const Dialogs::Answer got = dialogs.askSaveDiscardCancel(
            nullptr, QStringLiteral("The portfolio in memory will be erased."), QStringLiteral("Changed File in Memory"));
        QCOMPARE(int(got), answer);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Discard", "Save"}));
    }
};

QTEST_MAIN(TestLook)
#include "tst_look.moc"
