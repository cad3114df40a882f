// A broker's CSV file brought in through the fund menu: the file dialog,
// the preview with its drop-downs, Import and Cancel, the remembered
// mapping, and the records written out again as CSV.
#include "app/shell.h"
#include "state/appstate.h"
#include "gui/dialogs/filedialog.h"
#include "gui/kit/grid.h"
#include "gui/portfolio/fundmenu.h"
#include "gui/portfolio/importpreviewform.h"
#include "portfolio/exportcsv.h"
#include "support/formdriver.h"
#include "support/portfoliofixture.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Writes small CSV files into a temporary folder, opens them through the fund menu and works the
// import preview as a user would. A test calls write, then openPreview, then choose for each
// drop-down, and reads the outcome from the summary line, the list of skipped lines and the
// preview's plan. init puts one record into the portfolio that also stands in the broker's file,
// so duplicates can be told from new rows. The portfolio may change only when Import is clicked,
// and the tests compare it before and after to hold the form to that.
class TestImportPreviewForm : public QObject {
    Q_OBJECT

    FormDriver driver;
    // Both pointers are borrowed from driver, which owns the objects. They are fetched anew in
    // init and are good only until finish.
    AppState *state = nullptr;
    ScriptedDialogs *dialogs = nullptr;
    // One folder serves the whole run, so files of earlier tests are still there. Each test writes
    // its own input again before using it.
    QTemporaryDir folder;

    // Acme Fund's purchase of 15 Jan 1996 is in the portfolio already; the
    // fund column's header names no role, so nothing names the funds until
    // the user maps it, and "Purchase" is no type the importer knows.
    static constexpr const char *kBroker = "Date,Action,Fund,Shares,Price,Commission\r\n"
                                           "01/15/1996,Buy,Acme Fund,100,10,50\r\n"
                                           "02/01/1996,Buy,Acme Fund,20,11,5\r\n"
                                           "03/01/1996,Purchase,New Fund,10,5,0\r\n";

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(folder.filePath(name));
        // QVERIFY cannot be used in a function that returns a value, so a failed write stops the
        // run with qFatal. A short write counts as failed too.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return f.fileName();
    }

    QPushButton *menuButton(const char *name) const
    {
        return driver.menu->findChild<QPushButton *>(QLatin1String(name));
    }

    // Import Transactions with the file dialog answered: the file picked by
    // its name in the test's folder. The preview it opened, or null.
    ImportPreviewForm *openPreview(const QString &name)
    {
        const QString dir = folder.path();
        // The script runs inside the click below. It is queued first because click() does not
        // return until the file dialog has been answered.
        dialogs->modalScripts.append([dir, name](QDialog &d) {
            // Shows that the dialog was set up for CSV files and not for portfolios.
            QCOMPARE(static_cast<FileDialog &>(d).pattern(), QStringLiteral("*.csv"));
            QVERIFY(static_cast<FileDialog &>(d).openDirectory(dir));
            d.findChild<QLineEdit *>(QStringLiteral("TxtOpenFile"))->setText(name);
            d.findChild<QPushButton *>(QStringLiteral("Calc"))->click();
        });
        menuButton("ImportCsv")->click();
        return FormDriver::visible<ImportPreviewForm>();
    }

    static void choose(QWidget *form, const QString &comboName, const QString &caption)
    {
        auto *box = form->findChild<QComboBox *>(comboName);
        QVERIFY2(box, qPrintable(comboName));
        // The caption must match an entry of the drop-down; findText gives -1 if none does, and
        // the test fails with the caption as its message.
        const int index = box->findText(caption);
        QVERIFY2(index >= 0, qPrintable(caption));
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit box->activated(index);
    }

    static QString summary(QWidget *form) { return form->findChild<QLabel *>(QStringLiteral("Summary"))->text(); }
    static QStringList skipped(QWidget *form)
    {
        QStringList lines;
        auto *list = form->findChild<QListWidget *>(QStringLiteral("Skipped"));
        // The lines are returned in the order of the list, so a test can compare the whole list at
        // once.
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    QString info() const { return driver.menu->findChild<QLabel *>(QStringLiteral("InfoBox"))->text(); }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        driver.startInvestmentManager();
        state = driver.state.get();
        dialogs = driver.dialogs.get();
        fixture::makeTables(*state);
        fixture::addFund(*state, QStringLiteral("Acme Fund"));
        // The same purchase as the first row of kBroker, which is why that row is later reported
        // as already in the portfolio.
        fixture::addRecord(*state, fixture::bought(1));
        // Set to 0 last, so that a 1 seen later can only come from what the test did.
        state->Portfolio.FileChanged = 0;
        // The records went into the state behind the menu's back, so the menu has to be told to
        // count them again.
        driver.menu->updateInfoBox();
    }

    void cleanup()
    {
        // An import leaves the portfolio changed. Clearing the mark keeps the question about
        // unsaved records from coming up while the program is closed.
        state->Portfolio.FileChanged = 0;
        driver.finish();
    }

    // The user maps the fund column and the unknown type, sees the plan
    // change, imports, and is back in the fund menu with the new counts;
    // the same file again needs no clicks and finds everything there.
    void mapImportAndRemember()
    {
        write(QStringLiteral("broker.csv"), kBroker);
        ImportPreviewForm *preview = openPreview(QStringLiteral("broker.csv"));
        QVERIFY(preview);
        QVERIFY(!driver.menu->isVisible());
        auto *grid = preview->findChild<Grid *>(QStringLiteral("FileGrid"));
        QCOMPARE(grid->text(2, 3), QStringLiteral("Acme Fund"));
        QCOMPARE(grid->text(0, 3), QStringLiteral("3"));
        // Without a fund column no row can be used, not even the duplicate, so all three are
        // skipped and Import stays disabled.
        QCOMPARE(summary(preview), QStringLiteral("3 rows: 0 records ready, 0 already in the portfolio, 3 skipped"));
        QVERIFY(!preview->findChild<QPushButton *>(QStringLiteral("ImportBut"))->isEnabled());

        // The drop-downs are numbered by column from 1, so Role3 belongs to the third column,
        // "Fund".
        choose(preview, QStringLiteral("Role3"), QStringLiteral("Fund name"));
        QCOMPARE(grid->text(0, 3), QStringLiteral("3: Fund name"));
        QCOMPARE(skipped(preview), QStringList({QStringLiteral("Line 2: already in the portfolio"),
                                                QStringLiteral("Line 4: unknown type (\"Purchase\")")}));
        choose(preview, QStringLiteral("Code2"), QStringLiteral("B  Bought"));
        // The three rows now split into 2 + 1 + 0. New Fund is announced only now, as its single
        // row was skipped until "Purchase" had a meaning.
        QCOMPARE(summary(preview), QStringLiteral("3 rows: 2 records ready, 1 already in the portfolio, 0 skipped\n"
                                                  "1 new fund: New Fund"));
        // Nothing has changed before Import.
        QCOMPARE(state->Portfolio.RecCount, qint16(1));
        QCOMPARE(state->Portfolio.FileChanged, qint16(0));

        preview->findChild<QPushButton *>(QStringLiteral("ImportBut"))->click();
        // Carries out the preview's deferred deletion, so that the search below cannot find it.
        FormDriver::flushDeletes();
        QVERIFY(driver.menu->isVisible());
        QVERIFY(!FormDriver::visible<ImportPreviewForm>());
        // One record and two imported ones make 3, one fund and one new fund make 2.
        QCOMPARE(info(), QStringLiteral(" Funds = 2    Records = 3 (changed) "));
        QCOMPARE(state->Portfolio.FileChanged, qint16(1));
        QCOMPARE(state->Portfolio.FundNames(0, 2), QStringLiteral("New Fund"));
        // Record 3 is the "Purchase" row, stored under the code B that was chosen for it.
        QCOMPARE(state->Portfolio.RecVars(0, 3).text(), QStringLiteral("B"));

        preview = openPreview(QStringLiteral("broker.csv"));
        QVERIFY(preview);
        QCOMPARE(preview->findChild<QComboBox *>(QStringLiteral("Role3"))->currentText(), QStringLiteral("Fund name"));
        QCOMPARE(summary(preview), QStringLiteral("3 rows: 0 records ready, 3 already in the portfolio, 0 skipped"));
        QVERIFY(!preview->findChild<QPushButton *>(QStringLiteral("ImportBut"))->isEnabled());
        preview->findChild<QPushButton *>(QStringLiteral("CancelBut"))->click();
        FormDriver::flushDeletes();
        QCOMPARE(state->Portfolio.RecCount, qint16(3));
        QVERIFY(dialogs->shown.isEmpty());
    }

    // Cancel and Escape leave the portfolio exactly as it was.
    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelChangesNothing()
    {
        QFETCH(bool, escape);
        write(QStringLiteral("broker.csv"), kBroker);
        // The CSV text of all records serves as a snapshot, so one comparison covers every field
        // it writes.
        const QByteArray before = portfolio::exportcsv::RecordsCsv(state->Portfolio);
        // Typed in capitals although the file was written in small letters: the dialog has to find
        // it either way.
        ImportPreviewForm *preview = openPreview(QStringLiteral("BROKER.CSV"));
        QVERIFY(preview);
        choose(preview, QStringLiteral("Role3"), QStringLiteral("Fund name"));
        // Import must be possible at this point, so that Cancel and Escape throw away a plan with
        // something in it.
        QVERIFY(preview->findChild<QPushButton *>(QStringLiteral("ImportBut"))->isEnabled());
        if (escape)
            QTest::keyClick(preview, Qt::Key_Escape);
        else
            preview->findChild<QPushButton *>(QStringLiteral("CancelBut"))->click();
        FormDriver::flushDeletes();
        QVERIFY(driver.menu->isVisible());
        QVERIFY(!FormDriver::visible<ImportPreviewForm>());
        QCOMPARE(portfolio::exportcsv::RecordsCsv(state->Portfolio), before);
        QCOMPARE(state->Portfolio.FundCount, qint16(1));
        QCOMPARE(state->Portfolio.FileChanged, qint16(0));
        QCOMPARE(info(), QStringLiteral(" Funds = 1    Records = 1 "));
    }

    // Dates whose days never pass 12 are read as the user says, and figures
    // that could have either decimal separator too.
    void openColumnsAreAsked()
    {
        // Semicolons separate the fields, and the header names every role, so only the date order
        // and the decimal separator are left open.
        write(QStringLiteral("open.csv"), "Date;Type;Name;Shares;Price\r\n"
                                          "02/03/1996;Buy;Acme Fund;1.500;10\r\n");
        ImportPreviewForm *preview = openPreview(QStringLiteral("open.csv"));
        QVERIFY(preview);
        auto *order = preview->findChild<QComboBox *>(QStringLiteral("DateOrder"));
        QVERIFY(order->isEnabled());
        choose(preview, QStringLiteral("DateOrder"), QStringLiteral("day/month/year (31/12/2024)"));
        // 02/03/1996 is 2 March with the day first and 3 February with the month first.
        QCOMPARE(preview->plan().records.at(0).date, QDate(1996, 3, 2));
        choose(preview, QStringLiteral("DateOrder"), QStringLiteral("month/day/year (12/31/2024)"));
        QCOMPARE(preview->plan().records.at(0).date, QDate(1996, 2, 3));
        choose(preview, QStringLiteral("Decimal4"), QStringLiteral("comma (1.234,56)"));
        // With a comma as decimal separator the point in 1.500 groups thousands and gives 1500
        // shares. With a decimal point the same text is one and a half.
        QCOMPARE(preview->plan().records.at(0).shares, Currency::fromInt(1500));
        choose(preview, QStringLiteral("Decimal4"), QStringLiteral("point (1,234.56)"));
        QCOMPARE(preview->plan().records.at(0).shares.toString(), QStringLiteral("1.5000"));
        // The price 10 has no separator in it and reads the same both ways, so its column gets no
        // drop-down.
        QVERIFY(!preview->findChild<QComboBox *>(QStringLiteral("Decimal5")));
        preview->findChild<QPushButton *>(QStringLiteral("CancelBut"))->click();
    }

    // A file without a header is mapped by hand; its first line made the
    // header, it has no rows left.
    void headerlessFile()
    {
        // The year comes first in this date, so no order has to be chosen for it.
        write(QStringLiteral("plain.csv"), "1996-03-15,Buy,Acme Fund,5,10\r\n");
        ImportPreviewForm *preview = openPreview(QStringLiteral("plain.csv"));
        QVERIFY(preview);
        auto *header = preview->findChild<QCheckBox *>(QStringLiteral("HasHeader"));
        QVERIFY(!header->isChecked());
        // In the order of the file's columns, so entry c belongs to the drop-down Role c + 1.
        const char *roles[] = {"Date", "Transaction type", "Fund name", "Shares", "Price"};
        for (int c = 0; c < 5; ++c)
            choose(preview, QStringLiteral("Role%1").arg(c + 1), QLatin1String(roles[c]));
        QCOMPARE(summary(preview), QStringLiteral("1 row: 1 record ready, 0 already in the portfolio, 0 skipped"));
        // Ticking the box makes the form plan again at once: the only line becomes the header, and
        // the count falls from 1 row to 0.
        header->setChecked(true);
        QCOMPARE(summary(preview), QStringLiteral("0 rows: 0 records ready, 0 already in the portfolio, 0 skipped"));
        QVERIFY(!preview->findChild<QPushButton *>(QStringLiteral("ImportBut"))->isEnabled());
        preview->findChild<QPushButton *>(QStringLiteral("CancelBut"))->click();
    }

    // A file that cannot be imported says why, and no preview opens.
    void refusedFile()
    {
        // The length is given because the text contains a zero byte, at which it would otherwise
        // end: 11 characters of header line and 3 bytes after it.
        write(QStringLiteral("binary.csv"), QByteArray("Date,Type\r\n\0\1\2", 14));
        // The file dialog accepts the file, and it is refused only when its contents are read.
        QVERIFY(!openPreview(QStringLiteral("binary.csv")));
        QVERIFY(driver.menu->isVisible());
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last().title, QStringLiteral("Import Transactions"));
        QVERIFY(dialogs->last().text.endsWith(QStringLiteral("Nothing was imported.")));
        QCOMPARE(state->Portfolio.RecCount, qint16(1));
    }

    // Export records as CSV: nothing to write without records, the file the
    // user names otherwise, and nothing when the user cancels.
    void exportRecords()
    {
        // Answers for the first two exports, in order: a path, then no path, which is how a
        // cancelled save dialog is played.
        dialogs->savePaths << folder.filePath(QStringLiteral("out.csv")) << QString();
        state->Portfolio.CurFileName = QStringLiteral("MINE.PQS");
        menuButton("ExportCsv")->click();
        QCOMPARE(dialogs->saveRequests.size(), 1);
        // The suggestion is the portfolio's own name with the ending exchanged, so MINE.PQS
        // becomes MINE.csv.
        QVERIFY(dialogs->saveRequests.at(0).suggested.endsWith(QStringLiteral("/MINE.csv")));
        QFile out(folder.filePath(QStringLiteral("out.csv")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), portfolio::exportcsv::RecordsCsv(state->Portfolio));
        out.close();
        // Removed so that the second export, which is cancelled, would be noticed if it wrote the
        // file again.
        QVERIFY(out.remove());
        menuButton("ExportCsv")->click();
        QVERIFY(!out.exists());
        QVERIFY(dialogs->shown.isEmpty());

        // Only the count is set to 0 while the record stays in its table, so it is the count that
        // decides whether there is anything to export.
        state->Portfolio.RecCount = 0;
        menuButton("ExportCsv")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Records to Export"));
        // Still 2, so the third click was refused before any file name was asked for.
        QCOMPARE(dialogs->saveRequests.size(), 2);
    }
};

QTEST_MAIN(TestImportPreviewForm)
#include "tst_importpreviewform.moc"
