// The import preview: a broker's file, its mapping and what Import will do.
#include "gui/portfolio/importpreviewform.h"

#include "state/appstate.h"
#include "format/filechoice.h"
#include "gui/dialogs/filedialog.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/settings.h"
#include "gui/portfolio/fundmenu.h"
#include "gui/portfolio/recordstableform.h"
#include "portfolio/exportcsv.h"
#include "portfolio/importpreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>

namespace ic = portfolio::importcsv;
namespace ip = portfolio::importpreview;

namespace {

// Reads a broker's CSV file into a preview where the user says what each column holds, and imports
// the records the preview promises. ImportTransactions chooses and reads the file, then opens the
// form on the parsed table. The form keeps one mapping; each control changes it and calls replan,
// which builds the plan anew and shows its outcome. importRecords applies that same plan, so what
// is shown is what is imported. The tables must be filled before replan sets their drop-downs.
// ExportRecordsCsv goes the other way and writes the records in memory to a file.
QTableWidget *makeTable(QWidget *parent, const char *name, const QString &accessible, const QStringList &headings,
                        int left, int top, int width, int height)
{
    auto *table = new QTableWidget(0, int(headings.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setAccessibleName(accessible);
    table->setGeometry(look::twipsRect(left, top, width, height));
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    // The table holds nothing to select: Tab goes from drop-down to drop-down.
    table->setFocusPolicy(Qt::NoFocus);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setDefaultSectionSize(look::px(345));
    table->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(table, QPalette::Base, look::Cyan);
    return table;
}

// The tooltip repeats the text, so a value cut off by a narrow column can still be read in full.
QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

QComboBox *makeCombo(QWidget *parent, const QString &name, const QString &accessible)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(box, QPalette::Button, look::Yellow);
    return box;
}

} // namespace

ImportPreviewForm::ImportPreviewForm(const FormContext &context, FundMenu *fundMenu, csvfile::Table table,
                                     const QString &path)
    : FormBase(QLatin1String(HistoricName), 60, 345, 12600, 9000, look::Blue), m_context(context),
      m_fundMenu(fundMenu), m_table(std::move(table))
{
    setDialogs(&m_context.dialogs);
    setWindowTitle(ip::ImportTitle);
    setFont(look::sansSerif(look::FormPoints));

    // What was found in the file, and what was chosen for this header the
    // last time.
    m_guess = ic::GuessMapping(m_table);
    m_mapping = m_guess.mapping;
    // The key is made from the guessed mapping, before remembered or new choices replace it. A key
    // that followed the user's changes could differ on the next visit and miss what was stored.
    m_rememberKey = ip::RememberKey(m_table, m_guess.mapping);
    const QString kept = settings::ImportMapping(m_rememberKey);
    // The remembered text is read with the guess as its base. Text that gives no mapping leaves
    // the guess in force.
    if (!kept.isEmpty())
        if (const std::optional<ic::Mapping> m = ic::MappingFromText(kept, m_mapping))
            m_mapping = *m;

    QLabel *reading = addLabel(QStringLiteral("ReadAs"),
                               QDir::toNativeSeparators(path) + QStringLiteral(":  ") + ip::ReadingLine(m_table), 120,
                               60, 12360, 285, look::Cyan, true, look::LabelPoints);
    // The line contains a path; plain text keeps characters in it from being taken as markup.
    reading->setTextFormat(Qt::PlainText);

    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("FileGrid"));
    m_grid->setAccessibleName(QStringLiteral("The file"));
    m_grid->setGeometry(look::twipsRect(120, 405, 12360, 2400));
    m_grid->setDialogs(&m_context.dialogs);
    m_grid->setUp(ip::FileGridSetup(m_table, m_mapping));
    // Row 0 of the grid is left for the headings that showMapping writes, so the file's own rows
    // start at row 1.
    m_grid->setRowTexts(1, ip::TableRows(m_table));

    QLabel *columnsLabel = addLabel(QStringLiteral("Label2"), QStringLiteral("Columns of the file"), 120, 2880, 3000,
                                    255, look::Cyan, false, look::LabelPoints);
    m_columns = makeTable(this, "ColumnRoles", QStringLiteral("Columns of the file"),
                          {QStringLiteral("Column"), QStringLiteral("First value"), QStringLiteral("Holds"),
                           QStringLiteral("Decimal")},
                          120, 3135, 7200, 3150);
    columnsLabel->setBuddy(m_columns);
    m_hasHeader = new QCheckBox(QStringLiteral("First line holds the column names"), this);
    m_hasHeader->setObjectName(QStringLiteral("HasHeader"));
    m_hasHeader->setGeometry(look::twipsRect(3240, 2865, 4080, 270));
    m_hasHeader->setFont(look::sansSerif(look::LabelPoints));
    // A button fills its background from the Button role unless told.
    m_hasHeader->setBackgroundRole(QPalette::Window);
    look::setRoleColor(m_hasHeader, QPalette::Window, look::Cyan);
    // Set before the signal is connected. Otherwise a checked start would run the handler while
    // the type table, the date box and the summary do not yet exist.
    m_hasHeader->setChecked(m_mapping.hasHeader);
    connect(m_hasHeader, &QCheckBox::toggled, this, [this](bool checked) {
        // This choice decides whether the first line is names or data, which affects the column
        // names, the first values and the type values. Both tables are therefore rebuilt before
        // the new plan is made.
        guarded([&] {
            m_mapping.hasHeader = checked;
            fillColumns();
            fillTypes();
            replan();
        });
    });

    QLabel *typesLabel = addLabel(QStringLiteral("Label3"), QStringLiteral("Type values and their codes"), 7440, 2880,
                                  5040, 255, look::Cyan, false, look::LabelPoints);
    m_types = makeTable(this, "TypeCodes", QStringLiteral("Type values and their codes"),
                        {QStringLiteral("Value in the file"), QStringLiteral("Code")}, 7440, 3135, 5040, 2460);
    typesLabel->setBuddy(m_types);
    // Lies on exactly the same rectangle as the type table; fillTypes shows one of the two and
    // hides the other.
    m_noTypes = addLabel(QStringLiteral("NoTypeColumn"), ip::NoTypeColumnText(), 7440, 3135, 5040, 2460, look::Cyan,
                         true, look::LabelPoints);
    m_noTypes->setWordWrap(true);

    QLabel *datesLabel = addLabel(QStringLiteral("Label4"), QStringLiteral("Dates read as"), 7440, 5880, 1500, 330,
                                  look::Cyan, false, look::LabelPoints, Qt::AlignLeft | Qt::AlignVCenter);
    m_dateOrder = makeCombo(this, QStringLiteral("DateOrder"), QStringLiteral("Dates read as"));
    m_dateOrder->setGeometry(look::twipsRect(9000, 5880, 3480, 330));
    // The order itself is stored as item data, so the handler reads it from the item and does not
    // depend on the position in the list.
    for (const dates::Order order : ip::DateOrders())
        m_dateOrder->addItem(ip::DateOrderCaption(order), int(order));
    datesLabel->setBuddy(m_dateOrder);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so
    // showMapping can set the box without starting another replan.
    connect(m_dateOrder, &QComboBox::activated, this, [this](int index) {
        guarded([&] {
            m_mapping.dateOrder = dates::Order(m_dateOrder->itemData(index).toInt());
            replan();
        });
    });

    m_summary = addLabel(QStringLiteral("Summary"), QString(), 120, 6345, 12360, 810, look::Green, true,
                         look::LabelPoints);
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    QLabel *skippedLabel = addLabel(QStringLiteral("Label5"), QStringLiteral("Rows that will be skipped"), 120, 7200,
                                    12360, 255, look::Cyan, false, look::LabelPoints);
    m_skipped = new QListWidget(this);
    m_skipped->setObjectName(QStringLiteral("Skipped"));
    m_skipped->setAccessibleName(QStringLiteral("Rows that will be skipped"));
    m_skipped->setGeometry(look::twipsRect(120, 7455, 12360, 930));
    m_skipped->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(m_skipped, QPalette::Base, look::Cyan);
    skippedLabel->setBuddy(m_skipped);

    addLabel(QStringLiteral("Label1"), QString(), 0, 8460, 12600, 540, look::Grey, true);
    m_import = addButton(QStringLiteral("ImportBut"), QStringLiteral("&Import"), 8640, 8535, 1665, 390, look::Cyan);
    m_cancel = addButton(QStringLiteral("CancelBut"), QStringLiteral("Cancel"), 10620, 8535, 1665, 390, look::Cyan);
    onClick(m_import, [this] { importRecords(); });
    onClick(m_cancel, [this] { cancel(); });

    // These calls come last and in this order. fillTypes ends by setting the tab order over both
    // tables and the buttons, so the columns must be filled and the buttons made; replan then sets
    // the role boxes that fillColumns created.
    fillColumns();
    fillTypes();
    replan();
}

void ImportPreviewForm::fillColumns()
{
    const int columns = m_table.columnCount();
    m_columns->setRowCount(columns);
    // The table deletes a cell's old widget when a new one is set, so the old pointers are dropped
    // before the boxes are rebuilt.
    m_roleBoxes.clear();
    const QList<ic::Role> roles = ip::Roles();
    for (int c = 0; c < columns; ++c) {
        const QString name = ip::ColumnName(m_table, m_mapping, c);
        m_columns->setItem(c, 0, textItem(name));
        m_columns->setItem(c, 1, textItem(ip::FirstValue(m_table, m_mapping, c)));
        QComboBox *role = makeCombo(m_columns, QStringLiteral("Role%1").arg(c + 1),
                                    QStringLiteral("Column %1, %2, holds").arg(c + 1).arg(name));
        // The boxes get their entries here but not their selection; showMapping selects the role
        // when replan runs, which has to follow each call of this method.
        for (const ic::Role r : roles)
            role->addItem(ip::RoleCaption(r), int(r));
        connect(role, &QComboBox::activated, this, [this, c](int index) {
            guarded([&] { roleChosen(c, index); });
        });
        m_columns->setCellWidget(c, 2, role);
        keepInView(role, m_columns, c, 2);
        // The position in this list is the file column: roleChosen and showMapping use it as an
        // index, so one box is added for each column, in order.
        m_roleBoxes << role;
        // Only a column whose figures the guess found ambiguous gets a choice of decimal sign. The
        // others get an empty text item, which showMapping fills with the reading in use.
        if (m_guess.ambiguousDecimals.contains(c)) {
            QComboBox *decimal =
                makeCombo(m_columns, QStringLiteral("Decimal%1").arg(c + 1),
                          QStringLiteral("Column %1, %2, figures").arg(c + 1).arg(name));
            for (const ic::Decimal d : {ic::Decimal::Point, ic::Decimal::Comma})
                decimal->addItem(ip::DecimalCaption(d), int(d));
            const auto it = m_mapping.decimals.find(c);
            // Index 0 is Point and 1 is Comma, as the loop above adds them. A column with no entry
            // in the mapping shows Point.
            decimal->setCurrentIndex(it != m_mapping.decimals.end() && it->second == ic::Decimal::Comma ? 1 : 0);
            connect(decimal, &QComboBox::activated, this, [this, c, decimal](int index) {
                guarded([&] {
                    m_mapping.decimals[c] = ic::Decimal(decimal->itemData(index).toInt());
                    replan();
                });
            });
            m_columns->setCellWidget(c, 3, decimal);
            keepInView(decimal, m_columns, c, 3);
        } else {
            m_columns->setItem(c, 3, textItem(QString()));
        }
    }
    m_columns->resizeColumnsToContents();
    m_columns->setColumnWidth(2, std::max(m_columns->columnWidth(2), look::px(1800)));
}

bool ImportPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    // A drop-down that the keyboard reaches below the table's edge is
    // scrolled into view.
    if (event->type() == QEvent::FocusIn) {
        // Only widgets registered by keepInView carry these properties. For anything else the
        // table is null or the row invalid, and the event passes on untouched; it is never
        // consumed here.
        const QVariant row = watched->property("tableRow");
        if (auto *table = qobject_cast<QTableWidget *>(watched->property("table").value<QObject *>()); table && row.isValid())
            table->scrollTo(table->model()->index(row.toInt(), watched->property("tableColumn").toInt()));
    }
    return FormBase::eventFilter(watched, event);
}

void ImportPreviewForm::keepInView(QWidget *widget, QTableWidget *table, int row, int column)
{
    // Stored as a plain QObject pointer, the type eventFilter asks for before it casts back to the
    // table.
    widget->setProperty("table", QVariant::fromValue<QObject *>(table));
    widget->setProperty("tableRow", row);
    widget->setProperty("tableColumn", column);
    widget->installEventFilter(this);
}

void ImportPreviewForm::setTabs()
{
    // In the order the controls stand: the file, the columns row by row,
    // the type values, the date order, the skipped rows and the buttons.
    QList<QWidget *> chain{m_grid, m_hasHeader};
    for (int r = 0; r < m_columns->rowCount(); ++r)
        for (int c = 2; c <= 3; ++c)
            if (QWidget *w = m_columns->cellWidget(r, c))
                chain << w;
    for (int r = 0; r < m_types->rowCount(); ++r)
        if (QWidget *w = m_types->cellWidget(r, 1))
            chain << w;
    chain << m_dateOrder << m_skipped << m_import << m_cancel;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void ImportPreviewForm::fillTypes()
{
    const QStringList values = ip::TypeValues(m_table, m_mapping);
    // A negative column means that no column holds the type, and the explanatory label takes the
    // table's place.
    const bool typed = m_mapping.columnOf(ic::Role::Type) >= 0;
    m_types->setVisible(typed);
    m_noTypes->setVisible(!typed);
    m_types->setRowCount(int(values.size()));
    const QStringList codes = ip::Codes();
    for (int i = 0; i < values.size(); ++i) {
        const QString value = values.at(i);
        m_types->setItem(i, 0, textItem(value));
        QComboBox *code = makeCombo(m_types, QStringLiteral("Code%1").arg(i + 1),
                                    QStringLiteral("Code of type %1").arg(value));
        for (const QString &c : codes)
            code->addItem(ip::CodeCaption(c), c);
        // A code that is not in the list gives index -1, which is raised to 0, so the box shows
        // the first code instead of standing blank.
        code->setCurrentIndex(std::max(0, int(codes.indexOf(m_mapping.codeFor(value)))));
        // The value is captured by copy because the list it comes from ends with this method,
        // while the handler lives as long as the box.
        connect(code, &QComboBox::activated, this, [this, value, code](int index) {
            guarded([&] {
                m_mapping.setCode(value, code->itemData(index).toString());
                replan();
            });
        });
        m_types->setCellWidget(i, 1, code);
        keepInView(code, m_types, i, 1);
    }
    m_types->resizeColumnToContents(0);
    // Rebuilt boxes are new widgets outside the old chain, so the order is set again here. Both
    // callers of fillColumns call fillTypes straight after it, which is why fillColumns does not
    // do this itself.
    setTabs();
}

void ImportPreviewForm::showMapping()
{
    const QList<ic::Role> roles = ip::Roles();
    for (int c = 0; c < m_roleBoxes.size(); ++c) {
        // The mapping may hold fewer roles than the file has columns; a column beyond its end
        // counts as having none.
        const ic::Role role = std::size_t(c) < m_mapping.roles.size() ? m_mapping.roles[std::size_t(c)]
                                                                      : ic::Role::None;
        // The box is being brought into line with the mapping, so its signals are held back and
        // the change is not taken for a choice by the user.
        const QSignalBlocker block(m_roleBoxes[c]);
        m_roleBoxes[c]->setCurrentIndex(int(roles.indexOf(role)));
        // Grid column 0 is not a column of the file, hence the shift: file column 0 has its
        // heading in grid column 1.
        m_grid->setText(0, c + 1, ip::ColumnHeading(m_mapping, c));
        // An ambiguous column holds a drop-down and no item in this cell, so the pointer is null
        // there and the text is left alone.
        if (QTableWidgetItem *figures = m_columns->item(c, 3))
            figures->setText(ip::FiguresText(m_mapping, c));
    }
    const QSignalBlocker block(m_dateOrder);
    m_dateOrder->setCurrentIndex(m_dateOrder->findData(int(m_mapping.dateOrder)));
    // A date column whose days never pass 12 is read as the user says.
    m_dateOrder->setEnabled(ip::DatesOpen(m_table, m_mapping));
}

void ImportPreviewForm::replan()
{
    // Every change to the mapping must end here. importRecords applies the stored plan without
    // making it again, so a change that skipped this step would import by the earlier choices.
    showMapping();
    m_plan = ic::MakePlan(m_context.state.Portfolio, m_table, m_mapping);
    // The summary reads from top to bottom: the plan's notes, the summary line, then the new funds
    // when there are any.
    QStringList summary = m_plan.notes;
    summary << ic::SummaryLine(m_plan);
    const QString funds = ic::NewFundsLine(m_plan);
    if (!funds.isEmpty())
        summary << funds;
    m_summary->setText(summary.join(QLatin1Char('\n')));
    m_skipped->clear();
    m_skipped->addItems(ic::SkippedLines(m_plan));
    // A plan with nothing to do disables the button; importRecords makes the same test before it
    // acts.
    m_import->setEnabled(ip::HasWork(m_plan));
}

void ImportPreviewForm::roleChosen(int column, int index)
{
    const ic::Role role = ic::Role(m_roleBoxes[column]->itemData(index).toInt());
    // Worked out before ChooseRole changes the mapping, while the column's old role can still be
    // seen. If column 2 holds the type and is set to something else, the second test catches it;
    // if column 3 takes the type, the first does. Other changes leave the code boxes as they are.
    const bool typeMoved = role == ic::Role::Type || m_mapping.columnOf(ic::Role::Type) == column;
    ip::ChooseRole(m_table, m_mapping, column, role);
    if (typeMoved)
        fillTypes();
    replan();
}

void ImportPreviewForm::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape cancels; with a modifier held it goes to the base form like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    FormBase::keyPressEvent(event);
}

void ImportPreviewForm::importRecords()
{
    if (!ip::HasWork(m_plan))
        return;
    PortfolioState &state = m_context.state.Portfolio;
    std::optional<Message> sortMessage;
    bool added = false;
    {
        // The wait cursor covers only the work and is gone before any message opens.
        WaitCursor wait;
        added = ic::ApplyPlan(state, m_plan, &sortMessage);
    }
    // On failure the form stays open with its choices, and the mapping is not stored for next
    // time.
    if (!added) {
        m_context.dialogs.message(this, ip::ImportFailedMessage());
        return;
    }
    // The next file from this broker is read the same way.
    settings::SetImportMapping(m_rememberKey, m_mapping.toText());
    // A local guarded pointer becomes null if the menu is destroyed, so the steps after the return
    // touch the menu only while it exists.
    QPointer<FundMenu> menu = m_fundMenu;
    ReturnToFundMenu(*this, m_fundMenu, m_context.navigator);
    if (menu) {
        menu->updateInfoBox();
        // The records were added even when the sort has something to report, so its message comes
        // over the menu, after the counts are refreshed.
        if (sortMessage)
            m_context.dialogs.message(menu, *sortMessage);
    }
}

void ImportPreviewForm::cancel()
{
    // Leaves without applying the plan or storing the mapping, so choices made in this visit are
    // dropped.
    ReturnToFundMenu(*this, m_fundMenu, m_context.navigator);
}

void ImportTransactions(const FormContext &context, FundMenu *fundMenu)
{
    const PortfolioState &state = context.state.Portfolio;
    const std::optional<filechoice::Choice> file =
        RunFileDialog(context.dialogs, filechoice::CsvKind, filechoice::Purpose::Load, state.CurFileName,
                      state.CurFilePath, fundMenu);
    // No choice or an empty name ends the import quietly, with the menu still in place.
    if (!file || file->name.isEmpty())
        return;
    const QString path = filechoice::ResolvePath(*file);
    csvfile::ReadResult read;
    {
        WaitCursor wait;
        // The file is read once, here; the form works on the parsed table and does not open the
        // file again when a choice changes.
        read = csvfile::ReadFile(path);
    }
    // A refused file is reported over the menu and no form is created.
    if (!read.table) {
        context.dialogs.message(fundMenu, ip::RefusedMessage(read.refusal));
        return;
    }
    // The table is moved into the form, so read.table must not be used after this line.
    ShowInPlaceOf(new ImportPreviewForm(context, fundMenu, std::move(*read.table), path), fundMenu);
}

void ExportRecordsCsv(const FormContext &context, QWidget *fundMenu)
{
    const PortfolioState &state = context.state.Portfolio;
    if (state.RecCount == 0) {
        context.dialogs.message(fundMenu, ip::NothingToExportMessage());
        return;
    }
    // The whole text is built before a file is chosen, so the callback below only has to write it.
    // It reports success only if every byte was taken; a short write counts as a failure.
    const QByteArray bytes = portfolio::exportcsv::RecordsCsv(state);
    SaveAs(context.dialogs, fundMenu,
           {QStringLiteral("Export records as CSV"), ip::ExportTitle(state.CurFileName),
            QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv")},
           [&](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}
