// Renders the program's forms to PNG files, under any Qt platform (the
// offscreen one included), so that they can be looked at without a display.
#include "app/aboutbox.h"
#include "gui/kit/datafolders.h"
#include "gui/kit/dialogs.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/numberdialog.h"
#include "gui/networth/networthform.h"
#include "networth/filing.h"
#include "networth/report.h"
#include "gui/dialogs/namedialog.h"
#include "gui/chart/chartform.h"
#include "gui/kit/helpwindow.h"
#include "menu/menu.h"
#include "gui/kit/look.h"
#include "app/mainmenu.h"
#include "gui/kit/numericbox.h"
#include "gui/kit/qtprintdevice.h"
#include "app/shell.h"
#include "calc/calculator.h"
#include "gui/calc/calculatorforms.h"
#include "gui/calc/capitalform.h"
#include "gui/calc/savingsform.h"
#include "gui/calc/compoundform.h"
#include "calc/savings.h"
#include "gui/calc/yeardialog.h"
#include "gui/calc/mortgageform.h"
#include "gui/calc/retirementform.h"
#include "gui/kit/grid.h"
#include "gui/portfolio/currentvalueform.h"
#include "gui/portfolio/fundchooser.h"
#include "gui/portfolio/performanceform.h"
#include "gui/portfolio/recordstableform.h"
#include "portfolio/performance.h"
#include "core/dates.h"
#include "portfolio/recordstable.h"
#include "portfolio/tables.h"
#include "gui/portfolio/fundmenu.h"
#include "gui/portfolio/importpreviewform.h"
#include "format/csvfile.h"
#include "gui/portfolio/recordentryform.h"
#include "portfolio/filing.h"
#include "state/appstate.h"
#include "core/printout.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

#include <cstdio>

namespace {

// Answers nothing and shows nothing: the forms are only drawn.
class SilentDialogs : public Dialogs {
public:
    void message(QWidget *, const QString &, const QString &) override {}
    // The questions are answered at once with the choice that declines, No here and Cancel in the
    // two below, so a form that asks something while it is being pictured does not wait for a
    // user.
    Answer askYesNo(QWidget *, const QString &, const QString &) override { return Answer::No; }
    Answer askOkCancel(QWidget *, const QString &, const QString &) override { return Answer::Cancel; }
    Answer askSaveDiscardCancel(QWidget *, const QString &, const QString &) override { return Answer::Cancel; }
    void beep() override {}
    // Returns without running the dialog, so one opened by a form is not seen here. The dialogs
    // that need a picture are therefore built directly in main() and passed to save().
    void runModal(QDialog &) override {}
    bool openHelpFile(const QString &, const QString &) override { return true; }
    std::optional<double> printerTextHeightTwips() override { return std::nullopt; }
    // No print job opens through the forms. The report PDFs come from saveReport(), which makes
    // its own device and does not go through this class.
    std::unique_ptr<PrintDevice> openPrintJob(QWidget *, const QString &) override { return nullptr; }
    void printImage(QWidget *, const QImage &, const QString &) override {}
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        // An empty path is how a cancelled save dialog answers.
        return QString();
    }
};

// Pictures the widget in its present state and leaves it shown, so the caller has to hide, unload
// or destroy it. A file that cannot be written is named on stderr and the run goes on; the paths
// that succeed go to stdout.
void save(QWidget *widget, const QString &folder, const QString &name)
{
    widget->show();
    // Runs the events queued by show() and by earlier changes, so that the layout has settled
    // before the widget is grabbed.
    QApplication::processEvents();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // No format is passed, so Qt takes it from the .png ending of the path.
    if (!widget->grab().save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Prints one report to a PDF by letting RunPrintout() drive the callback on a PDF device. The font
// comes from state.Print, so callers set PrinterFontMode before the call and put it back
// afterwards. The callback is done when this returns, which is why the callers' lambdas may
// capture locals by reference.
void saveReport(AppState &state, const QString &folder, const QString &name,
                const std::function<void(Printout &)> &report)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
    auto device = QtPrintDevice::forPdf(path, name);
    RunPrintout(*device, state.Print, report);
    // Asked only after the printout has run, since the writing happens during it.
    if (device->failed())
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

// Clicks the button of a caption, whatever the form names it.
void clickCaption(QWidget *form, const char *caption)
{
    // The caption is compared whole, with the ampersand that marks its shortcut key: "&Help"
    // matches and "Help" does not. A form without such a button is left as it was.
    const auto buttons = form->findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
        if (button->text() == QLatin1String(caption)) {
            button->click();
            QApplication::processEvents();
            // Only the first match is pressed. Leaving here also avoids walking on through a list
            // of buttons that the click may have changed.
            return;
        }
}

// Finds the button by its object name, not its caption. The form must have a push button of that
// name, because the result of the search is used directly. Events are run afterwards so that the
// effects of the click are in place before the next step.
void click(QWidget *form, const char *name)
{
    form->findChild<QPushButton *>(QLatin1String(name))->click();
    QApplication::processEvents();
}

// Types a figure into a number box and leaves it, as a user does.
void enterFigure(QWidget *form, AppState &state, const char *name, const QString &figure)
{
    auto *edit = form->findChild<QLineEdit *>(QLatin1String(name));
    edit->setText(figure);
    // Qt reports setText() as a change but not as an edit by the user, so the mark of a changed
    // entry is set by hand. It has to be set before leave(), which ends the entry.
    state.Calc.EntryChanged = 1;
    NumericBox::owning(edit)->leave();
}

} // namespace

// Each block below pictures one form or group of forms, and they share one AppState and one Shell.
// A block therefore sets the mode it needs before making its form, and later clears the data it
// loaded so that the next one does not start with it. The result is 0 even if some pictures could
// not be written; stderr tells which.
int main(int argc, char *argv[])
{
    // The prices the forms remember go to a scratch folder, not the user's.
    const QTemporaryDir scratch;
    // Set before the application and the forms exist, so that a lookup of the data folder already
    // finds the scratch one. The folder is declared first in main() and so is removed last, after
    // the shell and the state are gone.
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.path()));
    QApplication app(argc, argv);
    // Style and font are set before the first widget is made, so the forms are laid out with them
    // from the start.
    QApplication::setStyle(look::createStyle());
    QApplication::setFont(look::sansSerif(look::LabelPoints));
    // Without an argument the pictures go to a folder named screenshots under the current one.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);

    // The state and the dialogs are declared before the shell that is given them, so they outlive
    // it.
    AppState state;
    SilentDialogs dialogs;
    Shell shell(state, dialogs);
    shell.start();
    save(shell.menu(), folder, QStringLiteral("MenuMain"));

    // The program's own help window, where the desktop has no browser.
    {
        HelpWindow *help = HelpWindow::open(Shell::helpPath(menu::HowToHelpFile()), QStringLiteral("CdnMort"));
        save(help, folder, QStringLiteral("HelpWindow"));
        // The result of this second call is not kept, and the same pointer is pictured again
        // below: this relies on open() reusing the window that is already there.
        HelpWindow::open(Shell::helpPath(menu::GuideHelpFile()), QStringLiteral("bookvalue"));
        save(help, folder, QStringLiteral("HelpWindow-guide"));
        delete help;
    }

    {
        AboutBox about(shell.context());
        save(&about, folder, QStringLiteral("AboutDemo"));
    }

    {
        FileDialog files(dialogs, filechoice::PortfolioKind, filechoice::Purpose::Load);
        files.setCurrentFileName(QStringLiteral("DTASAMPL.PQS"));
        save(&files, folder, QStringLiteral("FileOpen"));
    }

    {
        NameDialog names;
        names.setPrompt(QStringLiteral("Enter Printout Header"));
        save(&names, folder, QStringLiteral("NamInput"));
        NumberDialog number(dialogs, appmode::InsertAssetLine, 4);
        save(&number, folder, QStringLiteral("InCurVal"));
    }

    // Every calculator of the list that the menu opens, as it opens, with
    // the results of its preset figures and with its help shown; the
    // comparisons show two rows. The compound growth finder, which needs
    // typed investments, follows on its own. A form with two modes has a
    // picture of each, under its historic name and the mode.
    for (const calculator::Description &d : calculator::Calculators()) {
        if (d.menuButton.isEmpty() || d.key == QLatin1String("compound"))
            continue;
        // Puts the mode back before each load, so that a form does not start with the one its
        // predecessor left.
        state.AppMode = 0;
        CalculatorForm *form = LoadCalculatorForm(d, shell.context());
        // For CalcInpt in its comparisons mode the names become CalcInpt-comparisons-load,
        // CalcInpt-comparisons and CalcInpt-comparisons-help. Income gets -percentage here because
        // its fixed amount mode is pictured in a block further down, as Income-fixed.
        QString base = d.historicName;
        if (d.historicName == QLatin1String("CalcInpt"))
            base += d.mode == savings::ComparisonsMode ? QStringLiteral("-comparisons") : QStringLiteral("-calculations");
        else if (d.historicName == QLatin1String("Income"))
            base += QStringLiteral("-percentage");
        else if (d.historicName == QLatin1String("CdnMort"))
            base += QLatin1Char('-') + d.key;
        save(form, folder, base + QStringLiteral("-load"));
        clickCaption(form, "&Calculate");
        if (d.key == QLatin1String("comparisons"))
            clickCaption(form, "&Calculate");
        save(form, folder, base);
        clickCaption(form, "&Help");
        save(form, folder, base + QStringLiteral("-help"));
        // The form can go before its reports are made, since d.report() is handed state.Calc and
        // not the form.
        form->unload();
        // The savings reports as they leave a computer without a printer, in both fonts.
        if (d.historicName != QLatin1String("CalcInpt"))
            continue;
        for (const qint16 fontMode : {qint16(0), qint16(6)}) {
            state.Print.PrinterFontMode = fontMode;
            saveReport(state, folder, base + (fontMode == 6 ? QStringLiteral("-report-courier") : QStringLiteral("-report")),
                       [&state, &d](Printout &p) { d.report(state.Calc, state, {}, p); });
        }
        // The font mode is shared by the whole run, so it is put back before the next calculator.
        state.Print.PrinterFontMode = 0;
    }

    {
        auto *form = new CompoundForm(shell.context());
        save(form, folder, QStringLiteral("FindComp-load"));
        struct Investment {
            const char *cost, *value, *term, *name;
        };
        // The figures are kept as text because they are entered through the form's own boxes. They
        // cover a doubling, an eightfold gain (25000 to 200000), an investment with no name, and a
        // loss (10000 to 8500).
        const Investment investments[] = {{"1000", "2000", "5", "Mutual Fund"},
                                          {"25000", "200000", "20", "House"},
                                          {"500", "1000", "6", ""},
                                          {"10000", "8500", "3", "Oil shares"}};
        for (const Investment &i : investments) {
            enterFigure(form, state, "InCost", QString::fromLatin1(i.cost));
            enterFigure(form, state, "InValNow", QString::fromLatin1(i.value));
            enterFigure(form, state, "InTerm", QString::fromLatin1(i.term));
            // The name is plain text and not a number box, so it is set directly, without the
            // steps of enterFigure().
            form->findChild<QLineEdit *>(QStringLiteral("NamInv"))->setText(QString::fromLatin1(i.name));
            // Pressed once for each investment, before the next round overwrites the boxes.
            click(form, "Calc1");
        }
        save(form, folder, QStringLiteral("FindComp"));
        click(form, "Help8");
        save(form, folder, QStringLiteral("FindComp-help"));
        form->unload();
    }

    {
        // The mode is set before the form is made, as the form may read it while it is being
        // built.
        state.AppMode = 1;
        auto *savingsForm = new SavingsForm(shell.context());
        YearDialog dialog(state, dialogs, {}, savingsForm);
        save(&dialog, folder, QStringLiteral("Calcyear-load"));
        // 10 invested monthly at 12 %, as if typed into the two boxes.
        dialog.findChild<QLineEdit *>(QStringLiteral("inDeposit"))->setText(QStringLiteral("        10.00"));
        dialog.findChild<QLineEdit *>(QStringLiteral("inRate"))->setText(QStringLiteral("          12.00%"));
        // Setting the text changes only what the boxes show, so the figures are also put into
        // InputVals: element 8 takes the deposit and element 7 the rate. The rate is entered as a
        // percentage, 12 and not 0.12.
        state.Calc.InputVals[8] = Currency::fromInt(10);
        state.Calc.InputVals[7] = Currency::fromInt(12);
        click(&dialog, "Calc");
        save(&dialog, folder, QStringLiteral("Calcyear"));
        // The dialog is put away before the form it was given is unloaded.
        dialog.hide();
        savingsForm->unload();
    }

    {
        // The Fixed Amount choice, made by its option button after the
        // help was opened and closed.
        auto *form = new RetirementForm(shell.context());
        form->show();
        click(form, "Calc");
        click(form, "Help2");
        click(form, "Help2");
        // A click is used instead of setChecked(), because only a click also sends the clicked
        // signal, as a user's choice does.
        form->findChild<QRadioButton *>(QStringLiteral("Option2"))->click();
        QApplication::processEvents();
        // Taken after the switch of mode but before Calc is pressed again, so it shows how the
        // form looks right after the choice.
        save(form, folder, QStringLiteral("Income-fixed-load"));
        click(form, "Calc");
        save(form, folder, QStringLiteral("Income-fixed"));
        click(form, "Help2");
        save(form, folder, QStringLiteral("Income-fixed-help"));
        form->unload();
    }

    {
        auto *form = new CapitalForm(shell.context());
        form->show();
        click(form, "Calc");
        click(form, "Help1");
        click(form, "Help1");
        // Ten years, so that the Total line is in view.
        NumericBox *term = NumericBox::owning(form->findChild<QWidget *>(QStringLiteral("InTerm")));
        term->edit()->setText(QStringLiteral("10"));
        state.Calc.EntryChanged = 1;
        term->leave();
        // Calculates a second time, now for the ten years instead of the preset term pictured in
        // the loop above.
        click(form, "Calc");
        save(form, folder, QStringLiteral("CalCaptl-10-years"));
        form->unload();
    }

    // The chart of a 480-month loan, whose bars are each a pixel or two wide.
    {
        state.AppMode = 2;
        auto *form = new MortgageForm(shell.context());
        form->show();
        NumericBox *term = NumericBox::owning(form->findChild<QWidget *>(QStringLiteral("InTerm")));
        // 480 months are 40 years.
        term->edit()->setText(QStringLiteral("480"));
        state.Calc.EntryChanged = 1;
        term->leave();
        click(form, "Calc4");
        click(form, "Graphs");
        // The chart form belongs to the shell and not to the calculator, so it is fetched from
        // there once the Graphs button has been pressed.
        ChartForm *charts = shell.chartForm();
        save(charts, folder, QStringLiteral("Form1-loan-480-2D"));
        click(charts, "ThreeDee");
        save(charts, folder, QStringLiteral("Form1-loan-480-3D"));
        // The chart is closed first, then the loan form, and only then is the calculator state
        // behind them released.
        click(charts, "ExitBut");
        form->unload();
        ReleaseCalculatorState(state);
    }

    // The fund menu as it opens, and with the sample portfolio loaded.
    {
        auto *form = new FundMenu(shell.context());
        form->show();
        save(form, folder, QStringLiteral("FundMenu-load"));
        // Loads straight into the state without telling the form, so updateInfoBox() has to follow
        // for the form to show the portfolio.
        portfolio::LoadPortfolio(state.Portfolio, datafolders::SamplesFolder() + QLatin1Char('/'), QStringLiteral("Dtasampl.PQS"));
        form->updateInfoBox();
        save(form, folder, QStringLiteral("FundMenu"));
        // The import preview of the sample broker export over the sample.
        if (csvfile::ReadResult read = csvfile::ReadFile(datafolders::SamplesFolder()
                                                         + QStringLiteral("/BrokerSampl.csv"));
            read.table) {
            // Made only if the file gave a table, which is moved into the form and must not be
            // used from read afterwards. The path passed here is not the one that was read: the
            // data comes from the samples folder.
            auto *preview = new ImportPreviewForm(shell.context(), form, std::move(*read.table),
                                                  QStringLiteral("~/Documents/BrokerSampl.csv"));
            save(preview, folder, QStringLiteral("ImportPreview"));
            preview->unload();
        }
        // The record entry form on the sample's first fund, at its first record.
        auto *entry = new RecordEntryForm(shell.context(), form);
        entry->show();
        auto *funds = entry->findChild<QComboBox *>(QStringLiteral("Funds"));
        funds->setCurrentIndex(0);
        // Qt sends activated only when a user picks an item, not for setCurrentIndex(), so it is
        // sent by hand to make the form react to the choice.
        emit funds->activated(0);
        save(entry, folder, QStringLiteral("RecordEntry"));
        // The same form with an entry open: Save Record and Cancel.
        entry->findChild<QPushButton *>(QStringLiteral("AddaRec"))->click();
        save(entry, folder, QStringLiteral("RecordEntry-entry"));
        // Unloaded before the fund menu, which it was given when it was made.
        entry->unload();
        form->unload();
        // Empties what the sample left in the shared state: no records, no chart rows and no file
        // name. The investment manager's block further down loads the sample again.
        state.Portfolio.RecCount = 0;
        state.Calc.ChartRows = 0;
        state.Portfolio.CurFileName.clear();
    }

    // The net worth statement as it opens, with the sample loaded, and its help.
    {
        auto *form = new NetWorthForm(shell.context());
        form->show();
        save(form, folder, QStringLiteral("DispNet-load"));
        // This fills only the worksheet in the state; Calc7 is pressed next so that the open form
        // works with the loaded lines before it is pictured.
        networth::LoadSheet(state.NetWorth.Worksheet, datafolders::SamplesFolder() + QLatin1Char('/'),
                            QStringLiteral("NetSampl.PQW"));
        click(form, "Calc7");
        save(form, folder, QStringLiteral("DispNet"));
        for (const qint16 fontMode : {printerfont::Standard, printerfont::Courier}) {
            state.Print.PrinterFontMode = fontMode;
            // The report is printed from the worksheet in the state, not from the form, so the
            // form may stay open meanwhile.
            saveReport(state, folder,
                       fontMode == printerfont::Courier ? QStringLiteral("DispNet-report-courier")
                                                        : QStringLiteral("DispNet-report"),
                       [&state](Printout &p) { networth::PrintSheet(state.NetWorth.Worksheet, QStringLiteral("The Sample Family"), p); });
        }
        state.Print.PrinterFontMode = printerfont::Standard;
        click(form, "Help9");
        save(form, folder, QStringLiteral("DispNet-help"));
        form->unload();
        // A new sheet replaces the sample once the form that showed it is unloaded.
        state.NetWorth.Worksheet = NetSheet();
    }

    // The savings chart of the presets (25 years), in 2D and 3D, and the
    // image a printout of it hands to the printer in either style.
    {
        state.AppMode = 1;
        auto *form = new SavingsForm(shell.context());
        form->show();
        click(form, "Calc");
        click(form, "Graphs");
        ChartForm *charts = shell.chartForm();
        save(charts, folder, QStringLiteral("Form1-savings-2D"));
        // formImage() hands back an image instead of a widget, so it is saved directly and its
        // path is not listed on stdout. It is taken before the ThreeDee press, while the chart is
        // still flat.
        charts->formImage(2).save(folder + QStringLiteral("/Form1-savings-2D-print-mono.png"));
        click(charts, "ThreeDee");
        save(charts, folder, QStringLiteral("Form1-savings-3D"));
        click(charts, "ExitBut");
        form->unload();
        ReleaseCalculatorState(state);
    }

    // The portfolio charts of three funds: gain or loss, its 3D view, and
    // the value of each fund as a pie.
    {
        // The tables are built by hand here, with no portfolio file, and filled only in the rows
        // set below.
        state.Portfolio.FundNames.redim(0, 1, 0, 31);
        state.Portfolio.FundTotals.redim(0, 6, 0, 31);
        const QString names[] = {QStringLiteral("Northern Growth Fund"), QStringLiteral("Harbour Income Trust"),
                                 QStringLiteral("Prairie Bond Fund")};
        const double values[] = {48250.75, 23100.40, 12680.00};
        const double gains[] = {18.45, -6.30, 4.15};
        for (int i = 1; i <= 3; ++i) {
            // Funds count from 1 while the arrays count from 0. For i = 2, column 2 gets Harbour
            // Income Trust, the number "2", 23100.40 in row 3 as its value and -6.30 in row 5 as
            // its gain, a loss.
            state.Portfolio.FundNames(0, i) = names[i - 1];
            state.Portfolio.FundNames(1, i) = QString::number(i);
            state.Portfolio.FundTotals(3, i) = Currency::fromDouble(values[i - 1]);
            state.Portfolio.FundTotals(5, i) = Currency::fromDouble(gains[i - 1]);
        }
        state.Portfolio.FundCount = 3;
        // The kind of chart and the fund data have to be in place before showChart() is called.
        state.Calc.ChartKind = 0;
        // Opened through the shell with no calculator form behind it, and closed by unload() below
        // instead of the exit button.
        shell.showChart(nullptr);
        ChartForm *charts = shell.chartForm();
        save(charts, folder, QStringLiteral("Form1-gainloss"));
        click(charts, "ThreeDee");
        save(charts, folder, QStringLiteral("Form1-gainloss-3D"));
        click(charts, "Pie2d");
        save(charts, folder, QStringLiteral("Form1-pie"));
        charts->formImage(2).save(folder + QStringLiteral("/Form1-pie-print-mono.png"));
        click(charts, "ThreeDee");
        save(charts, folder, QStringLiteral("Form1-pie-3D"));
        charts->unload();
        // The handmade tables go here because the next block creates its own and loads the sample
        // into them.
        state.Portfolio.FundNames.release();
        state.Portfolio.FundTotals.release();
        state.Portfolio.FundCount = 0;
    }
    // The investment manager's table forms on the sample portfolio: the fund
    // chooser, a fund's records valued at a price, all records, the current
    // prices and the current value of all funds, and both printouts.
    {
        // The tables were released just above, so they are created again before the file is
        // loaded.
        portfolio::CreateTables(state.Portfolio);
        portfolio::LoadPortfolio(state.Portfolio, datafolders::SamplesFolder() + QLatin1Char('/'), QStringLiteral("Dtasampl.PQS"));

        FundChooser chooser(state);
        save(&chooser, folder, QStringLiteral("FunChose"));
        chooser.hide();

        // Fund 1 is the first fund of the sample, and 31 selects the records of all funds, as the
        // picture names below show.
        for (const qint16 fund : {qint16(1), qint16(31)}) {
            state.AppMode = portfolio::DisplayMode;
            state.Portfolio.SelFund = fund;
            auto *table = new RecordsTableForm(shell.context(), nullptr);
            table->show();
            table->fillRecordsTable();
            if (fund == 1) {
                // Works on the form's grid, so it comes after fillRecordsTable() has put the
                // fund's records there. The price is passed as text, as it would be typed.
                portfolio::ValueFund(state.Portfolio, *table->grid(), QStringLiteral("20"));
                save(table, folder, QStringLiteral("Table1-records"));
                const QString header = state.Portfolio.FundNames(0, 1) + QStringLiteral(", valued at 20.00");
                for (const qint16 fontMode : {qint16(0), qint16(6)}) {
                    state.Print.PrinterFontMode = fontMode;
                    saveReport(state, folder,
                               fontMode == 6 ? QStringLiteral("Table1-records-report-courier")
                                             : QStringLiteral("Table1-records-report"),
                               [&](Printout &p) { portfolio::TableReport(state.Portfolio, state, header, p); });
                }
                state.Print.PrinterFontMode = 0;
            } else {
                save(table, folder, QStringLiteral("Table1-all-records"));
            }
            table->unload();
        }

        // Mode and selected fund are put back after the record tables. Row 2 of FundTotals then
        // gets a price of 20 for each fund, from column 1 to FundCount, before the price form is
        // made.
        state.AppMode = 0;
        state.Portfolio.SelFund = 0;
        for (int f = 1; f <= state.Portfolio.FundCount; ++f)
            state.Portfolio.FundTotals(2, f) = Currency::fromInt(20);
        auto *prices = new CurrentValueForm(shell.context(), nullptr);
        save(prices, folder, QStringLiteral("CurrValue"));
        // This press opens the value table, but gives no pointer to it, so the table is looked for
        // among the top-level windows. The test for visibility passes over record tables that were
        // unloaded earlier but may still exist.
        click(prices, "CurValOK");
        QWidget *valueTable = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<RecordsTableForm *>(w) && w->isVisible())
                valueTable = w;
        // With no table found, its picture and its report are left out and the run goes on.
        if (valueTable) {
            save(valueTable, folder, QStringLiteral("Table1-current-value"));
            saveReport(state, folder, QStringLiteral("Table1-current-value-report"), [&state](Printout &p) {
                portfolio::TableReport(state.Portfolio, state, QStringLiteral("Current value at 20.00"), p);
            });
            // The loop above stores nothing but a RecordsTableForm in this pointer, so the cast
            // down from QWidget holds.
            static_cast<FormBase *>(valueTable)->unload();
        }
        state.Portfolio.TableKind = 0;

        // The performance report at the same prices on a fixed date, its
        // printout in both fonts and its charts.
        state.Portfolio.FundTotals(2, 2) = Currency();
        auto *performance = new PerformanceForm(shell.context(), nullptr);
        performance->dateBox()->setText(dates::ShowDate(QDate(2026, 12, 18)));
        // Setting the text does not send editingFinished, so it is sent by hand for the form to
        // take in the date. The date is fixed so that the pictures do not depend on the day of the
        // run.
        emit performance->dateBox()->editingFinished();
        save(performance, folder, QStringLiteral("Perform"));
        for (const qint16 fontMode : {printerfont::Standard, printerfont::Courier}) {
            state.Print.PrinterFontMode = fontMode;
            // Taken from the form anew for each font, and alive until saveReport() returns, so the
            // lambda may hold it by reference.
            const portfolio::PerformanceReport report = performance->report();
            saveReport(state, folder,
                       fontMode == printerfont::Courier ? QStringLiteral("Perform-report-courier")
                                                        : QStringLiteral("Perform-report"),
                       [&state, &report](Printout &p) {
                           portfolio::PrintPerformance(report, state.Portfolio.CurFileName, QStringLiteral("Year end"), p);
                       });
        }
        state.Print.PrinterFontMode = printerfont::Standard;
        click(performance, "DrwGraph");
        // The pictures are taken only if the shell has a chart form to give after the press.
        if (ChartForm *charts = shell.chartForm()) {
            save(charts, folder, QStringLiteral("Form1-performance"));
            click(charts, "Pie2d");
            save(charts, folder, QStringLiteral("Form1-performance-pie"));
            click(charts, "ExitBut");
        }
        performance->unload();
        // The chart data is cleared after the form is unloaded, and the tables are released last,
        // when the forms of this block are closed.
        state.Portfolio.PerformanceChart = {};
        state.Calc.ChartKind = 0;
        portfolio::ReleaseTables(state.Portfolio);
    }
    return 0;
}
