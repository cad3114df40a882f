// The result grid: its table model, selection, copying and saving as CSV.
#include "gui/kit/grid.h"


#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "gui/kit/textbound.h"
#include "core/bounded.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <string>

namespace {

// Holds the headings' fitting for a scope, however it is left.
struct HeadingsHeld {
    int &count;
    // A count rather than a flag, so that holds may nest: fitHeadings stays off until the last
    // holder has gone, also when an exception ends the scope.
    explicit HeadingsHeld(int &held) : count(held) { ++count; }
    ~HeadingsHeld() { --count; }
};

// The heading row: its texts wrap inside their cells, as a two-line heading
// such as "End Year" in a narrow column needs.
class WrappingHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    // Paints in two passes: the style draws the section's frame and background, then the text is
    // drawn by hand, because headingLayout decides which text is shown and that it wraps.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        painter->save();
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        painter->restore();
        // A heading whose alignment was not set gives an invalid QVariant here and is centred.
        const QVariant align = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        int flags = align.isValid() ? align.toInt() : int(Qt::AlignCenter);
        // The cast is unchecked: this header must be the direct child of a Grid, as the Grid
        // constructor makes it.
        const Grid::HeadingLayout layout = static_cast<const Grid *>(parentWidget())->headingLayout(logicalIndex);
        if (layout.wrap)
            flags |= Qt::TextWordWrap;
        painter->save();
        painter->setPen(palette().color(QPalette::ButtonText));
        // The inset of one pixel on each side is the one headingTextRect and fitHeadings measure
        // with. Change them together, or a heading measured as fitting is cut off when drawn.
        painter->drawText(rect.adjusted(1, 1, -1, -1), flags, layout.text);
        painter->restore();
    }
};

} // namespace

namespace {

Qt::Alignment alignmentOf(Align align)
{
    switch (align) {
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// The table is flat, so a valid parent has no children. The count covers body rows; the headings
// are kept apart and reach the view through headerData.
int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }
int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_cols)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_cells[at(index.row(), index.column())];
    case Qt::TextAlignmentRole:
        return int(m_colAlign[std::size_t(index.column())]);
    // Fixed columns get their own background; for the others the invalid QVariant at the end
    // leaves the colour to the view.
    case Qt::BackgroundRole:
        if (index.column() < m_fixedCols)
            return m_fixedBackground;
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_headings[std::size_t(section)];
    if (role == Qt::TextAlignmentRole)
        return m_headingAlign[std::size_t(section)];
    return QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A fixed column shows its texts but cannot be selected. wholeTableSelected reads these flags
    // to work out how many cells a full selection has.
    if (index.column() < m_fixedCols)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Changes the columns first and the rows second, each between its own begin and end calls, so that
// the view hears of one consistent change at a time. Negative sizes count as zero, and a size that
// stays the same sends no signal.
void GridModel::resize(int bodyRows, int cols)
{
    bodyRows = std::max(bodyRows, 0);
    cols = std::max(cols, 0);
    // The cells lie row by row in one vector, so a new width moves nearly every one: growing from
    // 2 to 5 columns puts the cell at row 1, column 1 at 1 * 5 + 1 = 6.
    if (cols != m_cols) {
        // The cells are laid out anew for the new width, keeping what fits.
        std::vector<QString> cells(std::size_t(m_rows) * std::size_t(cols));
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < std::min(cols, m_cols); ++c)
                cells[std::size_t(r) * std::size_t(cols) + std::size_t(c)] = std::move(m_cells[at(r, c)]);
        // The ranges given to Qt are inclusive: going from 3 to 5 columns inserts 3 to 4, and
        // going from 5 to 3 removes 3 to 4.
        const bool grows = cols > m_cols;
        if (grows)
            beginInsertColumns(QModelIndex(), m_cols, cols - 1);
        else
            beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
        m_cells = std::move(cells);
        m_headings.resize(std::size_t(cols));
        // New columns start left-aligned with an empty heading. Their heading alignment stays
        // invalid, which the header paints as centred.
        m_colAlign.resize(std::size_t(cols), alignmentOf(Align::Left));
        m_headingAlign.resize(std::size_t(cols));
        m_cols = cols;
        if (grows)
            endInsertColumns();
        else
            endRemoveColumns();
    }
    if (bodyRows != m_rows) {
        // Rows come and go at the end; the rows above keep their texts.
        const bool grows = bodyRows > m_rows;
        if (grows)
            beginInsertRows(QModelIndex(), m_rows, bodyRows - 1);
        else
            beginRemoveRows(QModelIndex(), bodyRows, m_rows - 1);
        // This uses the column count already updated above. Because the cells lie row by row,
        // resizing the vector adds or drops whole rows at its end and moves none of the rest.
        m_cells.resize(std::size_t(bodyRows) * std::size_t(m_cols));
        m_rows = bodyRows;
        if (grows)
            endInsertRows();
        else
            endRemoveRows();
    }
}

// The reference points into the model's own storage, so do not hold it across a resize.
const QString &GridModel::cell(int bodyRow, int col) const
{
    return m_cells[at(bodyRow, col)];
}

// Outside a batch this tells the view at once. Inside one it grows a single rectangle around all
// the changes: writes at (2,1) and (5,0) become rows 2 to 5, columns 0 to 1, which also takes in
// cells that did not change.
void GridModel::changed(int row1, int col1, int row2, int col2)
{
    if (m_batch > 0) {
        // A bottom above the top marks the rectangle as still empty, so the first change sets it
        // instead of being merged with old bounds.
        if (m_dirtyBottom < m_dirtyTop) {
            m_dirtyTop = row1;
            m_dirtyLeft = col1;
            m_dirtyBottom = row2;
            m_dirtyRight = col2;
        } else {
            m_dirtyTop = std::min(m_dirtyTop, row1);
            m_dirtyLeft = std::min(m_dirtyLeft, col1);
            m_dirtyBottom = std::max(m_dirtyBottom, row2);
            m_dirtyRight = std::max(m_dirtyRight, col2);
        }
        return;
    }
    // Naming the display role matters: the grid fits its figures again for text changes and skips
    // signals that carry only alignment or background.
    emit dataChanged(index(row1, col1), index(row2, col2), {Qt::DisplayRole});
}

void GridModel::setCell(int bodyRow, int col, const QString &text)
{
    QString &cell = m_cells[at(bodyRow, col)];
    // Writing the same text again sends no signal, which spares a repaint and another fitting of
    // the column.
    if (cell == text)
        return;
    cell = text;
    changed(bodyRow, col, bodyRow, col);
}

void GridModel::setHeading(int col, const QString &text)
{
    // A heading written again as it stands changes nothing to fit.
    if (m_headings[std::size_t(col)] == text)
        return;
    m_headings[std::size_t(col)] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

// Empties the cells and reports the block once, and only if some cell in it had a text. Both
// corners are inclusive body rows, and the caller has to check them.
void GridModel::clearBlock(int row1, int col1, int row2, int col2)
{
    bool any = false;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            QString &cell = m_cells[at(r, c)];
            if (!cell.isEmpty()) {
                cell = QString();
                any = true;
            }
        }
    if (any)
        changed(row1, col1, row2, col2);
}

void GridModel::beginBatch()
{
    // Batches may nest; the outermost one resets the rectangle to empty (top 0, bottom -1).
    if (m_batch++ == 0) {
        m_dirtyTop = 0;
        m_dirtyBottom = -1;
    }
}

void GridModel::endBatch()
{
    // Only the end of the outermost batch reports, and a batch that changed nothing stays silent.
    // Each beginBatch needs its endBatch, or later text changes are collected and not shown.
    if (--m_batch > 0 || m_dirtyBottom < m_dirtyTop)
        return;
    emit dataChanged(index(m_dirtyTop, m_dirtyLeft), index(m_dirtyBottom, m_dirtyRight), {Qt::DisplayRole});
}

void GridModel::setColAlignment(int col, Qt::Alignment align)
{
    m_colAlign.at(std::size_t(col)) = align;
    // Without rows there is no valid index to report; the stored alignment serves the rows that
    // come later.
    if (m_rows > 0)
        emit dataChanged(index(0, col), index(m_rows - 1, col), {Qt::TextAlignmentRole});
}

void GridModel::setHeadingAlignment(int col, Qt::Alignment align)
{
    m_headingAlign.at(std::size_t(col)) = int(align);
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void GridModel::setFixedCols(int count, const QColor &background)
{
    m_fixedCols = count;
    m_fixedBackground = background;
    if (m_rows > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1), {Qt::BackgroundRole});
}

Grid::Grid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    // The order counts from here on: the header and the model come first, because the connections
    // below need the selection model that setModel creates. Another setModel call would bring a
    // new selection model without these connections.
    setHorizontalHeader(new WrappingHeader(Qt::Horizontal, this));
    setModel(m_model);
    // The user may drag a column's border; the form's widths come back when
    // it opens again.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Four pixels let the forms make a column very narrow; fitHeadings still widens it to the
    // longest word of its heading.
    horizontalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the grid for the next control instead of moving from cell to cell.
    setTabKeyNavigation(false);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                // The grid counts the heading as row 0 and the model does not, so model row 0 is
                // grid row 1. With no current cell the model's row is -1, which gives 0.
                emit cellMoved(current.row() + 1, current.column());
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &Grid::selectionMoved);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                // An empty role list means in Qt that any role may have changed, so it counts as a
                // text change too.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    fitFigures(topLeft.row() + 1, topLeft.column(), bottomRight.row() + 1, bottomRight.column());
            });
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] { fitHeadings(); });
    // A column the user narrows keeps its heading whole in a taller row.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { fitHeadings(); });
    // The grid keeps its form's font unless its form sets a size.
    setFontPoints(font().pointSizeF());
    // What lies beyond the last column is the grid's own grey, not the form's blue.
    look::setRoleColor(this, QPalette::Window, look::Grey);

    // The context menu's commands; Ctrl+C itself is handled with the other
    // keys, so that the forms still see it go down.
    m_copyAction = new QAction(QStringLiteral("&Copy"), this);
    m_copyAction->setObjectName(QStringLiteral("CopyCells"));
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_copyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_copyAction, &QAction::triggered, this, &Grid::copyFromMenu);
    m_saveCsvAction = new QAction(QStringLiteral("Save as C&SV..."), this);
    m_saveCsvAction->setObjectName(QStringLiteral("SaveCsv"));
    // Saving needs a Dialogs object to ask for the file, so the command stays disabled until
    // setDialogs supplies one.
    m_saveCsvAction->setEnabled(false);
    connect(m_saveCsvAction, &QAction::triggered, this, &Grid::saveAsCsv);
}

// The heading row counts, so a grid without body rows still has one row.
int Grid::rows() const { return m_model->rowCount() + 1; }
int Grid::cols() const { return m_model->columnCount(); }

void Grid::setRows(int rows)
{
    // The heading row is taken off: 10 rows are 9 body rows, and 1 or fewer leave none.
    m_model->resize(rows > 1 ? rows - 1 : 0, m_model->columnCount());
}

void Grid::setCols(int cols)
{
    const int old = m_model->columnCount();
    m_model->resize(m_model->rowCount(), cols);
    // Only the columns just added get the default width; the ones that were there keep theirs.
    for (int c = old; c < m_model->columnCount(); ++c)
        setColWidth(c, 0);
}

// Guards the access by row and column, with row 0 as the heading. The exception is meant to be
// caught further up: in a command run through FormBase::guarded it ends as the form's failure
// message.
void Grid::checkCell(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        throw IndexOutOfRange("grid cell " + std::to_string(row) + "," + std::to_string(col)
                              + " outside the grid");
}

QString Grid::text(int row, int col) const
{
    checkCell(row, col);
    return row == 0 ? m_model->heading(col) : m_model->cell(row - 1, col);
}

void Grid::setText(int row, int col, const QString &text)
{
    checkCell(row, col);
    if (row == 0)
        m_model->setHeading(col, text);
    else
        m_model->setCell(row - 1, col, text);
}

// An empty block (first row or column beyond the last) is accepted and does nothing, before any
// range check. Otherwise both corners must lie in the grid, which covers every cell between them.
void Grid::clearCells(int row1, int col1, int row2, int col2)
{
    if (row1 > row2 || col1 > col2)
        return;
    checkCell(row1, col1);
    checkCell(row2, col2);
    if (row1 == 0) {
        for (int c = col1; c <= col2; ++c)
            m_model->setHeading(c, QString());
        // The headings are done, so the rest starts at grid row 1: clearing rows 0 to 3 goes on
        // with body rows 0 to 2, and clearing row 0 alone ends here.
        row1 = 1;
    }
    if (row1 <= row2)
        m_model->clearBlock(row1 - 1, col1, row2 - 1, col2);
}

void Grid::setRowTexts(int firstRow, const QList<QStringList> &rowTexts)
{
    // One change for the whole batch: a long schedule appears at once.
    m_model->beginBatch();
    try {
        TextGrid::setRowTexts(firstRow, rowTexts);
    } catch (...) {
        // The batch must be closed on failure too, or the view would hear of no later text change.
        // The cells written before the exception are reported by this call.
        m_model->endBatch();
        throw;
    }
    m_model->endBatch();
}

void Grid::setUp(const GridSpec &gridSpec)
{
    {
        // Every width set here would fit the headings again: they are
        // fitted once, at the end, to the widths as they then are.
        const HeadingsHeld held(m_holdHeadings);
        if (gridSpec.fontPoints > 0)
            setFontPoints(gridSpec.fontPoints);
        setFixedCols(gridSpec.fixedCols);
        applyTexts(gridSpec);
        for (int c = 0; c < gridSpec.cols; ++c) {
            // The lists of the spec may be shorter than the number of columns; a column beyond a
            // list's end keeps what it has.
            if (std::size_t(c) < gridSpec.widthDeltaTwips.size()) {
                const int base = gridSpec.defaultColWidthTwips > 0 ? gridSpec.defaultColWidthTwips
                                                                   : DefaultColWidthTwips;
                // The width is the base plus the column's delta, so a base of 1000 twips with a
                // delta of -200 gives 800. It is set directly, not through setColWidth, which uses
                // the general default as its base and fits at every call.
                setColumnWidth(c, look::px(base + gridSpec.widthDeltaTwips[std::size_t(c)]));
            }
            if (std::size_t(c) < gridSpec.columnAlign.size())
                setColAlignment(c, gridSpec.columnAlign[std::size_t(c)]);
            if (std::size_t(c) < gridSpec.headingAlign.size())
                setFixedAlignment(c, gridSpec.headingAlign[std::size_t(c)]);
        }
        if (gridSpec.headingRowHeightTwips > 0)
            setHeadingRowHeight(gridSpec.headingRowHeightTwips);
        // Fitted after all the widths are set, because fitFigures takes the present width as its
        // minimum; a width set later could cut a figure off.
        fitFigures(1, 0, rows() - 1, cols() - 1);
    }
    fitHeadings();
}

// The width asked for is a lower limit in effect: a figure in the column or a long word in its
// heading widens it again at once.
void Grid::setColWidth(int col, int deltaTwips)
{
    setColumnWidth(col, look::px(DefaultColWidthTwips + deltaTwips));
    fitFigures(1, col, rows() - 1, col);
    fitHeadings();
}

void Grid::setColAlignment(int col, Align align)
{
    m_model->setColAlignment(col, alignmentOf(align));
}

void Grid::setFixedAlignment(int col, Align align)
{
    m_model->setHeadingAlignment(col, alignmentOf(align));
}

void Grid::setHeadingRowHeight(int twips)
{
    // Kept as the minimum height: fitHeadings starts from it and makes the row taller when a
    // heading needs more lines.
    m_headingPartHeight = look::px(twips);
    horizontalHeader()->setFixedHeight(m_headingPartHeight);
    fitHeadings();
}

void Grid::setFixedCols(int count)
{
    // The colour is read from the palette now and stored in the model, so a later change of
    // palette does not reach it until this is called again.
    m_model->setFixedCols(count, palette().color(QPalette::Button));
}

void Grid::setFontPoints(double points)
{
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    // The header has a font of its own, and the headings are measured with that one, so it has to
    // change before fitHeadings runs.
    horizontalHeader()->setFont(f);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
    fitFigures(1, 0, rows() - 1, cols() - 1);
    fitHeadings();
}

int Grid::row() const { return currentRow() + 1; }
int Grid::col() const { return currentColumn(); }

void Grid::setCell(int row, int col)
{
    checkCell(row, col);
    // NoUpdate moves the current cell and leaves the selection alone. The heading row passes the
    // check but cannot be current, so row 0 changes nothing.
    if (row >= 1)
        selectionModel()->setCurrentIndex(m_model->index(row - 1, col), QItemSelectionModel::NoUpdate);
}

void Grid::setSelection(int row1, int col1, int row2, int col2)
{
    clearSelection();
    // A block that starts or ends in the heading row selects nothing, though the old selection is
    // already gone.
    if (row1 < 1 || row2 < 1)
        return;
    selectionModel()->select(QItemSelection(m_model->index(row1 - 1, col1), m_model->index(row2 - 1, col2)),
                             QItemSelectionModel::Select);
}

// The ranges carry the model's body rows, counted from 0, unlike the other row numbers of the
// grid; whoever uses them adds 1 to get a grid row.
QList<QTableWidgetSelectionRange> Grid::selectedRanges() const
{
    QList<QTableWidgetSelectionRange> ranges;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection)
        ranges.append(QTableWidgetSelectionRange(range.top(), range.left(), range.bottom(), range.right()));
    return ranges;
}

namespace {
QTableWidgetSelectionRange firstRange(const Grid *grid)
{
    const auto ranges = grid->selectedRanges();
    return ranges.isEmpty() ? QTableWidgetSelectionRange() : ranges.first();
}
} // namespace

// With nothing selected, firstRange gives Qt's empty range, which starts at row -1 and column -1.
// The start row is then 0 and the start column -1, and the end lies before the start.
int Grid::selStartRow() const { return firstRange(this).topRow() + 1; }
int Grid::selStartCol() const { return firstRange(this).leftColumn(); }
int Grid::selEndRow() const { return firstRange(this).bottomRow() + 1; }
int Grid::selEndCol() const { return firstRange(this).rightColumn(); }

void Grid::fillSelection(const QString &text)
{
    const auto ranges = selectedRanges();
    // The batch turns the many cell changes into one signal, so the columns are fitted once and
    // not after each cell.
    m_model->beginBatch();
    for (const auto &range : ranges)
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
                m_model->setCell(r, c, text);
    m_model->endBatch();
}

bool Grid::isCellSelected() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() && selectionModel()->isSelected(index);
}

QRect Grid::headingTextRect(int col) const
{
    return QRect(0, 0, columnWidth(col), horizontalHeader()->height()).adjusted(1, 1, -1, -1);
}

// Tries the text as written first and falls back to the trimmed one when the wrapped lines are
// higher than the room. Both results wrap.
Grid::HeadingLayout Grid::headingLayout(int col) const
{
    const QString text = model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    const QRect room = headingTextRect(col);
    const QFontMetrics metrics(horizontalHeader()->font());
    // The blanks at its ends are only padding: without them a heading that
    // would need one more line fits.
    if (metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text).height() <= room.height())
        return {text, true};
    return {text.trimmed(), true};
}

namespace {

// What a cell's text needs beside its own width: the item's margins on
// both sides and the grid line.
int cellMargin(const QWidget *widget)
{
    // With a focus margin of 2 pixels this is 2 * (2 + 1) + 2 = 8.
    return 2 * (widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1) + 2;
}

bool isFigure(const QString &text)
{
    return tableexport::PlainNumber(text).has_value() || tableexport::IsoDate(text).has_value();
}

} // namespace

// May be negative for a column narrower than the margins; no text with a width then counts as
// fitting.
int Grid::textRoom(int col) const
{
    return columnWidth(col) - cellMargin(this);
}

bool Grid::showsWhole(int row, int col) const
{
    return QFontMetrics(font()).horizontalAdvance(text(row, col)) <= textRoom(col);
}

// Widens the column so that each of the given texts would fit, without writing them. It does not
// narrow a column.
void Grid::holdTexts(int col, const QStringList &texts)
{
    const QFontMetrics metrics(font());
    int needed = 0;
    for (const QString &text : texts)
        needed = std::max(needed, metrics.horizontalAdvance(text));
    if (needed > textRoom(col))
        setColumnWidth(col, needed + cellMargin(this));
}

void Grid::fitFigures(int row1, int col1, int row2, int col2)
{
    // The bounds are cut to the body, so callers may pass the whole grid even when it has no rows
    // or columns; the block is then empty and the call returns.
    row1 = std::max(row1, 1);
    row2 = std::min(row2, rows() - 1);
    col1 = std::max(col1, 0);
    col2 = std::min(col2, cols() - 1);
    if (row1 > row2 || col1 > col2)
        return;
    const QFontMetrics metrics(font());
    const int widest = metrics.maxWidth();
    TextBound &texts = TextBound::of(font());
    const int margin = cellMargin(this);
    // The names met that are no figure: a column of fund names repeats a
    // few names many times, and reading a text as a date is not cheap.
    QSet<QString> names;
    for (int c = col1; c <= col2; ++c) {
        const int room = columnWidth(c) - margin;
        // Starts at the present room and only grows, so a column is not narrowed, and each wider
        // figure raises the bar: once one needs 72 pixels, a text that can measure at most 70 is
        // skipped unmeasured.
        int needed = room;
        for (int r = row1; r <= row2; ++r) {
            const QString &cell = m_model->cell(r - 1, c);
            // Most cells fit even at the font's widest character, or at the
            // most their characters can measure: no need to shape them.
            if (cell.isEmpty() || qsizetype(widest) * cell.size() <= needed)
                continue;
            // A negative bound gives no answer, and the cell goes on to be measured.
            if (const int most = texts.bound(cell); most >= 0 && most <= needed)
                continue;
            // Only a figure widens its column: a long name is not measured.
            if (names.contains(cell))
                continue;
            if (!isFigure(cell)) {
                names.insert(cell);
                continue;
            }
            if (const int advance = metrics.horizontalAdvance(cell); advance > needed)
                needed = advance;
        }
        // Set once, after the whole column has been read, because each change of width makes the
        // headings fit again unless they are held.
        if (needed > room)
            setColumnWidth(c, needed + margin);
    }
}

void Grid::fitHeadings()
{
    // The hold also stops a loop: setting a column's width emits sectionResized, which calls this
    // method again.
    if (cols() == 0 || m_holdHeadings > 0)
        return;
    const QFontMetrics metrics(horizontalHeader()->font());
    // A word cannot be parted: its column is at least as wide as it. The
    // widths set here fit the headings below, not each on its own.
    {
        const HeadingsHeld held(m_holdHeadings);
        for (int c = 0; c < cols(); ++c) {
            const QStringList words = m_model->heading(c).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            int widest = 0;
            for (const QString &word : words)
                widest = std::max(widest, metrics.horizontalAdvance(word));
            // The two pixels are the inset on either side. If the words of "End Year" measure 22
            // and 26 pixels, the column needs 28, and the heading can then break into two lines.
            const int needed = widest + 2;
            if (widest > 0 && columnWidth(c) < needed)
                setColumnWidth(c, needed);
        }
    }
    // The row holds as many lines as its longest heading needs.
    int height = m_headingPartHeight > 0 ? m_headingPartHeight : metrics.height() + 6;
    for (int c = 0; c < cols(); ++c) {
        const QString text = m_model->heading(c).trimmed();
        if (text.isEmpty())
            continue;
        // The height is larger than any heading needs, so that only the column's width limits the
        // text and the measured height is its true one.
        const QRect room = QRect(0, 0, columnWidth(c), 100000).adjusted(1, 1, -1, -1);
        const int lines = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text).height();
        // Measured on the trimmed text, the one headingLayout falls back to, so that at least this
        // version fits the row. The 2 gives back the inset at top and bottom.
        height = std::max(height, lines + 2);
    }
    if (horizontalHeader()->height() != height)
        horizontalHeader()->setFixedHeight(height);
}

void Grid::showRow(int row)
{
    // Rows written a moment ago may not have reached the scroll bars yet.
    updateGeometries();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    if (row <= 1 || rows() <= 2) {
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        return;
    }
    // A row past the end stands for the last one: with 11 rows, row 20 becomes min(20, 10) - 1 =
    // 9, the last body row. The view scrolls no further than it must to show it.
    scrollTo(model()->index(qMin(row, rows() - 1) - 1, 0), QAbstractItemView::EnsureVisible);
}

void Grid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    emit gotFocus();
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    // Sent before the grid acts on the key, so a form's handler still finds the current cell where
    // it was.
    emit keyDown(event->key(), event->modifiers());
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        emit keyTyped(event->text());
    // Handled here because the base class would copy the current cell alone, not the selection.
    if (event->matches(QKeySequence::Copy)) {
        copyCells();
        event->accept();
        return;
    }
    // Shift+F10 opens the context menu, as the Menu key does, at the current cell.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QRect cell = visualRect(currentIndex());
        // Without a current cell, or with one scrolled out of sight, the menu opens at the top
        // left of the cells.
        if (!cell.isValid() || !viewport()->rect().intersects(cell))
            cell = QRect(viewport()->rect().topLeft(), QSize(1, 1));
        // The cell's place is relative to the viewport, while the event's position is relative to
        // the grid, which also holds the header.
        const QPoint at = viewport()->mapTo(this, cell.center());
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        contextMenuEvent(&menuEvent);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid::setDialogs(Dialogs *dialogs)
{
    // The grid keeps just the pointer, so the object must outlive its use here; null takes the
    // save command away again.
    m_dialogs = dialogs;
    m_saveCsvAction->setEnabled(dialogs != nullptr);
}

tableexport::Cells Grid::cellsOf(int row1, int col1, int row2, int col2) const
{
    tableexport::Cells cells;
    cells.reserve(row2 - row1 + 1);
    for (int r = row1; r <= row2; ++r) {
        QStringList texts;
        texts.reserve(col2 - col1 + 1);
        for (int c = col1; c <= col2; ++c)
            texts.append(text(r, c));
        cells.append(texts);
    }
    return cells;
}

tableexport::Cells Grid::allCells() const
{
    // The cells start with grid row 0, so the headings come first in whatever is copied or saved
    // from here.
    return tableexport::WithoutEmptyRows(cellsOf(0, 0, rows() - 1, cols() - 1));
}

bool Grid::wholeTableSelected() const
{
    // No selection counts as the whole table, so Copy then takes everything.
    if (!selectionModel() || !selectionModel()->hasSelection())
        return true;
    // Every cell the user can select is selected (Ctrl+A, say).
    qint64 selected = 0;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        selected += qint64(range.height()) * range.width();
    qint64 selectable = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->flags(m_model->index(0, c)) & Qt::ItemIsSelectable)
            selectable += m_model->rowCount();
    // At least, not exactly, since a range may also span fixed columns, which are not counted as
    // selectable. With 5 columns, 1 of them fixed, and 10 body rows, 40 cells are enough. Without
    // rows nothing is selectable and the answer is no.
    return selectable > 0 && selected >= selectable;
}

tableexport::Cells Grid::copiedCells() const
{
    if (wholeTableSelected())
        return allCells();
    // A partial copy carries no headings. It takes the first range, which is enough because the
    // selection mode keeps a user's selection to one block.
    return tableexport::WithoutEmptyRows(cellsOf(selStartRow(), selStartCol(), selEndRow(), selEndCol()));
}

void Grid::copyFromMenu()
{
    if (!m_menuCopiesAll) {
        copyCells();
        return;
    }
    const tableexport::Cells cells = allCells();
    auto *data = new QMimeData;
    data->setText(tableexport::TabText(cells));
    data->setHtml(tableexport::HtmlTable(cells, true));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

void Grid::copyCells()
{
    const bool whole = wholeTableSelected();
    const tableexport::Cells cells = copiedCells();
    auto *data = new QMimeData;
    data->setText(tableexport::TabText(cells));
    // The flag is true when the cells came from allCells and so begin with the heading row.
    data->setHtml(tableexport::HtmlTable(cells, whole));
    QApplication::clipboard()->setMimeData(data);
}

void Grid::saveAsCsv()
{
    if (!m_dialogs)
        return;
    // Saves the whole table whatever is selected, under the window's title when no CSV name is
    // set. The writer's result goes back to SaveAs, which reports a failure to the user.
    SaveAs(*m_dialogs, this,
           {QStringLiteral("Save as CSV"), m_csvName.isEmpty() ? window()->windowTitle() : m_csvName,
            QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv")},
           [this](QIODevice &device) { return tableexport::WriteCsv(device, allCells()); });
}

void Grid::mousePressEvent(QMouseEvent *event)
{
    // A right click opens the context menu on the selection that is there:
    // it neither moves the current cell nor selects the cell under it.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

bool Grid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A text cut short shows whole in its tooltip.
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && !showsWhole(index.row() + 1, index.column()))
            QToolTip::showText(help->globalPos(), text(index.row() + 1, index.column()).trimmed(), viewport(),
                               visualRect(index));
        else
            QToolTip::hideText();
        // Handled here in both cases, so the base class does not show a tooltip of its own.
        return true;
    }
    return QTableView::viewportEvent(event);
}

void Grid::contextMenuEvent(QContextMenuEvent *event)
{
    // Opened by the mouse outside the selection, the menu copies the whole
    // table; from the keyboard or inside the selection, the selection.
    m_menuCopiesAll = false;
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        // Kept in a member because popup returns at once; copyFromMenu reads it later, when the
        // user picks the command.
        m_menuCopiesAll = !index.isValid() || !selectionModel()->isSelected(index);
    }
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("GridMenu"));
    // The menu deletes itself when it closes. The two actions belong to the grid, so they survive
    // it and serve the next menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_copyAction);
    menu->addAction(m_saveCsvAction);
    menu->popup(event->globalPos());
    event->accept();
}
