// Taking the figures elsewhere: Copy and Save as CSV on the calculators'
// grids, and the chart form's picture on the clipboard and in PNG and SVG.
#include "gui/calc/calculatorform.h"
#include "gui/networth/networthform.h"
#include "gui/kit/chartwidget.h"
#include "gui/chart/chartform.h"
#include "gui/kit/grid.h"
#include "support/filesizelimit.h"
#include "support/formdriver.h"
#include "support/pythoncsv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <optional>

namespace {

// A reader for what a spreadsheet reads: fields split at commas, records at
// CRLF, quoted fields with doubled quotes and line breaks inside.
QList<QStringList> readCsv(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            record.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !record.isEmpty())
        records.append(record << field);
    return records;
}

// The figure a grid cell shows, read the way a reader of the screen reads it:
// thousands separators, and a per cent sign after the number.
std::optional<double> shownFigure(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const double value = QLocale(QLocale::English, QLocale::UnitedStates).toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPushButton *buttonCaptioned(QWidget *form, const QString &caption)
{
    for (QPushButton *b : form->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

} // namespace

class TestExport : public QObject, private FormDriver {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Opens the grid's form and fills the grid as its user would; the grid,
    // or null.
    Grid *fill(const QString &grid)
    {
        if (grid == QLatin1String("net worth"))
            return fillNetWorth();
        const struct {
            const char *name;
            const char *menuButton;
        } forms[] = {{"savings", "Savings"}, {"comparisons", "SavingComp"}, {"loan 480", "LoanPmt"},
                     {"compound", "Compound"}};
        const char *menuButton = nullptr;
        for (const auto &f : forms)
            if (grid == QLatin1String(f.name))
                menuButton = f.menuButton;
        if (!menuButton)
            return nullptr;
        CalculatorForm *form = openForm<CalculatorForm>(menuButton);
        if (!form)
            return nullptr;
        QPushButton *calculate = buttonCaptioned(form, QStringLiteral("&Calculate"));
        if (grid == QLatin1String("loan 480")) {
            focus("InTerm");
            type("480");
        } else if (grid == QLatin1String("compound")) {
            focus("InCost");
            type("1000");
            focus("InValNow");
            type("2000");
            focus("InTerm");
            type("5");
            focus("NamInv");
            child<QLineEdit>("NamInv")->selectAll();
            type("Fund, \"A\"");
        }
        calculate->click();
        if (grid == QLatin1String("comparisons") || grid == QLatin1String("compound")) {
            // A second scenario below the first.
            focus("InTerm");
            type("12");
            calculate->click();
        }
        return form->grid();
    }

    // The net worth statement's assets: two lines typed into the worksheet,
    // then Calculate for the totals.
    Grid *fillNetWorth()
    {
        if (!openForm<NetWorthForm>("NetWorth"))
            return nullptr;
        Grid *assets = this->grid("Grid6");
        if (!assets)
            return nullptr;
        const auto typeInto = [&](int r, int c, const QString &keys) {
            const QRect cell = assets->visualRect(assets->model()->index(r - 1, c));
            QTest::mouseClick(assets->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::keyClicks(assets, keys);
            QTest::keyClick(assets, Qt::Key_Return);
        };
        typeInto(1, 0, QStringLiteral("Cash, savings"));
        typeInto(1, 1, QStringLiteral("1234.5"));
        typeInto(2, 0, QStringLiteral("House"));
        typeInto(2, 1, QStringLiteral("250000"));
        button("Calc7")->click();
        assets->clearSelection();
        return assets;
    }

    // Ctrl+C on the grid, and what the clipboard then holds as text, row by row.
    static QList<QStringList> copied(Grid *g)
    {
        g->setFocus();
        // Ctrl+C as the desktop delivers it: its text is the control
        // character, not a "c" that a form's typing would take.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        QApplication::sendEvent(g, &press);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        if (!data || !data->hasHtml())
            return {};
        QList<QStringList> rows;
        QStringList lines = data->text().split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (const QString &line : lines)
            rows.append(line.split(QLatin1Char('\t')));
        return rows;
    }

    static QStringList shownRow(const Grid *g, int r, int col1, int col2)
    {
        QStringList texts;
        for (int c = col1; c <= col2; ++c)
            texts.append(g->text(r, c).trimmed());
        return texts;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        start();
    }

    void cleanup() { finish(); }

    void grids_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("suggestedName");
        QTest::newRow("savings") << "savings" << "Investment Growth Calculations.csv";
        QTest::newRow("comparisons") << "comparisons" << "Investment Growth Comparisons.csv";
        QTest::newRow("loan 480") << "loan 480" << "Monthly Payments on a Loan.csv";
        QTest::newRow("compound") << "compound" << "Find Annual Compound Rate.csv";
        QTest::newRow("net worth") << "net worth" << "Net Worth Statement assets.csv";
    }

    // Copy gives the cells the grid shows, row for row; the CSV of the same
    // grid, read back, gives the same figures as numbers and the same texts.
    void grids()
    {
        QFETCH(QString, grid);
        QFETCH(QString, suggestedName);
        Grid *g = fill(grid);
        QVERIFY(g);
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last().text));
        QVERIFY(g->rows() > 2);
        const int lastCol = g->cols() - 1;
        // The grid keeps empty rows below the table for its look, and some
        // between its rows: a copy or a CSV carries only the rows that hold
        // something.
        QList<int> shown;
        for (int r = 0; r < g->rows(); ++r)
            if (!shownRow(g, r, 0, lastCol).join(QString()).isEmpty())
                shown.append(r);
        QVERIFY(shown.size() > 2);

        // Nothing selected: the whole table with its heading row.
        g->clearSelection();
        const QList<QStringList> whole = copied(g);
        QCOMPARE(whole.size(), shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            QCOMPARE(whole[i], shownRow(g, shown[i], 0, lastCol));
        QVERIFY(QApplication::clipboard()->mimeData()->html().contains(
            QStringLiteral("<th>") + g->text(0, lastCol).trimmed().toHtmlEscaped() + QStringLiteral("</th>")));

        // Every cell selected (Ctrl+A) is the whole table too.
        g->setFocus();
        QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(copied(g), whole);

        // A selected block: only its cells; the current cell stays.
        g->setSelection(1, 1, 2, lastCol);
        g->setCell(1, lastCol);
        const QList<QStringList> block = copied(g);
        QCOMPARE(block.size(), 2);
        QCOMPARE(block[0], shownRow(g, 1, 1, lastCol));
        QCOMPARE(block[1], shownRow(g, 2, 1, lastCol));
        QCOMPARE(g->row(), 1);
        QCOMPARE(g->col(), lastCol);

        const QString path = m_dir->filePath(grid + QStringLiteral(".csv"));
        dialogs->savePaths.append(path);
        g->findChild<QAction *>(QStringLiteral("SaveCsv"))->trigger();
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last().text));
        QCOMPARE(dialogs->saveRequests.size(), 1);
        QCOMPARE(dialogs->saveRequests[0].suggested, QDir::home().filePath(suggestedName));

        const QList<QStringList> csv = readCsv(readFile(path));
        QCOMPARE(csv.size(), shown.size());
        int figures = 0;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const int r = shown[i];
            QCOMPARE(csv[i].size(), g->cols());
            for (int c = 0; c < g->cols(); ++c) {
                const QString cell = g->text(r, c);
                const QString field = csv[i][c];
                const QString where = QStringLiteral("row %1 column %2: \"%3\" as \"%4\"").arg(r).arg(c).arg(cell, field);
                if (const auto figure = shownFigure(cell)) {
                    // A plain number: no separators, a period, read the same.
                    bool ok = false;
                    const double number = field.toDouble(&ok);
                    QVERIFY2(ok && !field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('%')),
                             qPrintable(where));
                    QVERIFY2(number == *figure, qPrintable(where));
                    ++figures;
                } else {
                    QVERIFY2(field == cell.trimmed(), qPrintable(where));
                }
            }
        }
        QVERIFY(figures >= g->cols());

        // Python's csv module reads the same fields, the figures as numbers.
        if (!pythonAvailable())
            QSKIP("no python3 to read the CSV with");
        QString error;
        const std::optional<CsvRows> read = readCsvWithPython(path, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->size(), csv.size());
        for (qsizetype i = 0; i < csv.size(); ++i)
            for (int c = 0; c < g->cols(); ++c) {
                QCOMPARE(read->at(i).at(c).text, csv[i][c]);
                if (shownFigure(g->text(shown[i], c)))
                    QCOMPARE(read->at(i).at(c).kind, QStringLiteral("number"));
            }
    }

    // The two sides of the net worth statement are saved as two files.
    void netWorthSides()
    {
        QVERIFY(fill(QStringLiteral("net worth")));
        const QString path = m_dir->filePath(QStringLiteral("x.csv"));
        dialogs->savePaths << path << path;
        grid("Grid6")->findChild<QAction *>(QStringLiteral("SaveCsv"))->trigger();
        grid("Grid7")->findChild<QAction *>(QStringLiteral("SaveCsv"))->trigger();
        QCOMPARE(dialogs->saveRequests.size(), 2);
        QCOMPARE(dialogs->saveRequests[0].suggested, QDir::home().filePath(QStringLiteral("Net Worth Statement assets.csv")));
        QCOMPARE(dialogs->saveRequests[1].suggested,
                 QDir::home().filePath(QStringLiteral("Net Worth Statement liabilities.csv")));
    }

    // The context menu acts on the selection that was there before the
    // right click; a right click outside it copies the whole table.
    void contextMenuCopiesTheSelection()
    {
        Grid *g = fill(QStringLiteral("savings"));
        QVERIFY(g);
        g->setSelection(1, 1, 3, 2);
        g->setCell(1, 1);
        const auto rightClickCopy = [&](int r, int c) {
            const QPoint at = g->visualRect(g->model()->index(r - 1, c)).center();
            QTest::mouseClick(g->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, g->viewport()->mapToGlobal(at));
            QApplication::sendEvent(g->viewport(), &event);
            auto *menu = g->findChild<QMenu *>(QStringLiteral("GridMenu"));
            if (!menu)
                return QString();
            menu->actions().at(0)->trigger();
            menu->close();
            delete menu;
            return QApplication::clipboard()->text();
        };
        // Inside the selection: its six cells, the selection as it was.
        QString text = rightClickCopy(2, 2);
        QCOMPARE(text.count(QLatin1Char('\n')), 3);
        QCOMPARE(text.split(QLatin1Char('\n')).first(),
                 g->text(1, 1).trimmed() + QLatin1Char('\t') + g->text(1, 2).trimmed());
        QCOMPARE(g->selStartRow(), 1);
        QCOMPARE(g->selEndRow(), 3);
        QCOMPARE(g->row(), 1);
        // Outside it: the whole table with its headings; the selection stays.
        text = rightClickCopy(5, 3);
        QVERIFY(text.startsWith(g->text(0, 0).trimmed() + QLatin1Char('\t')));
        QVERIFY(text.count(QLatin1Char('\n')) > 5);
        QCOMPARE(g->selEndCol(), 2);
        QCOMPARE(g->row(), 1);
    }

    void contextMenu()
    {
        QVERIFY(fill(QStringLiteral("savings")));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), grid()->viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(grid()->viewport(), &event);
        auto *menu = grid()->findChild<QMenu *>(QStringLiteral("GridMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList captions;
        for (QAction *a : menu->actions())
            captions.append(a->text());
        QCOMPARE(captions, (QStringList{QStringLiteral("&Copy"), QStringLiteral("Save as C&SV...")}));
        QVERIFY(menu->actions().at(1)->isEnabled());
        menu->close();
    }

    void failedOrCancelledSave()
    {
        QVERIFY(fill(QStringLiteral("savings")));
        auto *save = grid()->findChild<QAction *>(QStringLiteral("SaveCsv"));

        // Cancelled: nothing is written, nothing is said.
        dialogs->savePaths.append(QString());
        save->trigger();
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());

        // A folder that cannot be written (a plain file stands in its place).
        const QString notAFolder = m_dir->filePath(QStringLiteral("plain"));
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        file.close();
        const QString path = notAFolder + QStringLiteral("/table.csv");
        dialogs->savePaths.append(path);
        save->trigger();
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last().title, QStringLiteral("Saving Error"));
        QVERIFY(dialogs->last().text.startsWith(path + QStringLiteral(" could not be saved: ")));
        QCOMPARE(readFile(notAFolder), QByteArray("keep"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("plain")});
    }

    // A disk that cannot take the whole file (a file-size limit far below
    // QSaveFile's buffer): the CSV and both pictures say they were not saved
    // and the old file of the name stays as it was.
    void limitedSavesKeepTheOldFile()
    {
        QVERIFY(fill(QStringLiteral("savings")));
        const QByteArray old = "the old file\n";
        const auto saveOver = [&](const QString &name, const std::function<void()> &save) {
            const QString path = m_dir->filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
            file.close();
            dialogs->clear();
            dialogs->savePaths.append(path);
            {
                FileSizeLimit limit(100);
                QVERIFY(limit.active());
                save();
            }
            QCOMPARE(dialogs->shown.size(), 1);
            QCOMPARE(dialogs->last().title, QStringLiteral("Saving Error"));
            QVERIFY2(dialogs->last().text.startsWith(path + QStringLiteral(" could not be saved: ")),
                     qPrintable(dialogs->last().text));
            QCOMPARE(readFile(path), old);
        };
        saveOver(QStringLiteral("table.csv"), [&] { grid()->findChild<QAction *>(QStringLiteral("SaveCsv"))->trigger(); });
        button("Graphs")->click();
        ChartForm *chart = shell->chartForm();
        QVERIFY(chart && chart->isVisible());
        saveOver(QStringLiteral("chart.png"), [&] { chart->findChild<QAction *>(QStringLiteral("SavePng"))->trigger(); });
        saveOver(QStringLiteral("chart.svg"), [&] { chart->findChild<QAction *>(QStringLiteral("SaveSvg"))->trigger(); });
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3);
        chart->findChild<QPushButton *>(QStringLiteral("ExitBut"))->click();
    }

    // The chart's picture: on the clipboard, as a PNG at least 1600 pixels
    // wide in the view's proportions, and as an SVG of the view's size that
    // holds the chart's title as text.
    void chartPicture()
    {
        QVERIFY(fill(QStringLiteral("savings")));
        button("Graphs")->click();
        ChartForm *chart = shell->chartForm();
        QVERIFY(chart && chart->isVisible());
        const QString title = chart->graph()->settings().title;
        QCOMPARE(title, QStringLiteral("Investment value at end of each Year"));
        const QSize view = chart->graph()->size();
        const QSize wanted(1600, qRound(1600.0 * view.height() / view.width()));

        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 30), chart->graph()->mapToGlobal(QPoint(30, 30)));
        QApplication::sendEvent(chart->graph(), &event);
        auto *menu = chart->findChild<QMenu *>(QStringLiteral("PictureMenu"));
        QVERIFY(menu);
        QStringList captions;
        for (QAction *a : menu->actions())
            captions.append(a->text());
        QCOMPARE(captions, (QStringList{QStringLiteral("&Copy Picture"), QStringLiteral("Save Picture as &PNG..."),
                                        QStringLiteral("Save Picture as &SVG...")}));
        menu->close();

        chart->findChild<QAction *>(QStringLiteral("CopyPicture"))->trigger();
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(), wanted);
        QVERIFY(data->data(QStringLiteral("image/svg+xml")).contains(title.toUtf8()));

        const QString png = m_dir->filePath(QStringLiteral("chart.png"));
        const QString svg = m_dir->filePath(QStringLiteral("chart.svg"));
        dialogs->savePaths << png << svg;
        chart->findChild<QAction *>(QStringLiteral("SavePng"))->trigger();
        chart->findChild<QAction *>(QStringLiteral("SaveSvg"))->trigger();
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last().text));
        QCOMPARE(dialogs->saveRequests.size(), 2);
        QCOMPARE(dialogs->saveRequests[0].suggested, QDir::home().filePath(title + QStringLiteral(".png")));
        QCOMPARE(dialogs->saveRequests[1].suggested, QDir::home().filePath(title + QStringLiteral(".svg")));

        QImageReader reader(png);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        QCOMPARE(image.size(), wanted);
        // The bars are drawn: the series colour covers a good part of the picture.
        const QRgb bar = ChartWidget::pointFill(0, true, false).rgb() & 0xFFFFFF;
        int barPixels = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                barPixels += (image.pixel(x, y) & 0xFFFFFF) == bar;
        QVERIFY2(barPixels > image.width() * image.height() / 16 / 20, qPrintable(QString::number(barPixels)));

        QXmlStreamReader xml(readFile(svg));
        QStringList texts;
        QStringList families;
        QString viewBox;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("svg"))
                viewBox = xml.attributes().value(QLatin1String("viewBox")).toString();
            else if (xml.name() == QLatin1String("text")) {
                families.append(xml.attributes().value(QLatin1String("font-family")).toString());
                texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(viewBox, QStringLiteral("0 0 %1 %2").arg(view.width()).arg(view.height()));
        QVERIFY2(texts.contains(title), qPrintable(texts.join(QLatin1Char('|'))));
        // A viewer without the screen's font still draws the texts sans serif.
        for (const QString &family : std::as_const(families))
            QVERIFY2(family.endsWith(QLatin1String(", sans-serif")), qPrintable(family));

        // A picture that cannot be saved says so.
        dialogs->savePaths << png + QStringLiteral("/chart.png");
        chart->findChild<QAction *>(QStringLiteral("SavePng"))->trigger();
        QCOMPARE(dialogs->last().title, QStringLiteral("Saving Error"));
        QCOMPARE(QImageReader(png).size(), wanted);
        chart->findChild<QPushButton *>(QStringLiteral("ExitBut"))->click();
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
