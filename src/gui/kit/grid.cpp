#include "gui/kit/grid.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "core/bounded.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <string>

namespace {

// The heading row: its texts wrap inside their cells, as a two-line heading
// such as "End Year" in a narrow column needs.
class WrappingHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        painter->save();
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        painter->restore();
        const QVariant align = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        const int flags = (align.isValid() ? align.toInt() : int(Qt::AlignCenter)) | Qt::TextWordWrap;
        painter->save();
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(rect.adjusted(2, 1, -2, -1), flags,
                          model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

Grid::Grid(QWidget *parent) : QTableWidget(parent)
{
    setHorizontalHeader(new WrappingHeader(Qt::Horizontal, this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { emit cellMoved(r + 1, c); });
    connect(this, &QTableWidget::itemSelectionChanged, this, &Grid::selectionMoved);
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
    connect(m_copyAction, &QAction::triggered, this, &Grid::copyCells);
    m_saveCsvAction = new QAction(QStringLiteral("Save as C&SV..."), this);
    m_saveCsvAction->setObjectName(QStringLiteral("SaveCsv"));
    m_saveCsvAction->setEnabled(false);
    connect(m_saveCsvAction, &QAction::triggered, this, &Grid::saveAsCsv);
}

int Grid::rows() const { return rowCount() + 1; }
int Grid::cols() const { return columnCount(); }

void Grid::setRows(int rows)
{
    setRowCount(rows > 1 ? rows - 1 : 0);
}

void Grid::setCols(int cols)
{
    const int old = columnCount();
    setColumnCount(cols < 0 ? 0 : cols);
    m_colAlign.resize(std::size_t(columnCount()), Align::Left);
    for (int c = old; c < columnCount(); ++c) {
        setHorizontalHeaderItem(c, new QTableWidgetItem());
        setColWidth(c, 0);
    }
}

void Grid::checkCell(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        throw IndexOutOfRange("grid cell " + std::to_string(row) + "," + std::to_string(col)
                              + " outside the grid");
}

QString Grid::text(int row, int col) const
{
    checkCell(row, col);
    const QTableWidgetItem *it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

Qt::Alignment Grid::alignmentOf(Align align) const
{
    switch (align) {
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QTableWidgetItem *Grid::makeItem(int col, const QString &text) const
{
    auto *it = new QTableWidgetItem(text);
    it->setTextAlignment(alignmentOf(m_colAlign[std::size_t(col)]));
    if (col < m_fixedCols) {
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(palette().color(QPalette::Button));
    } else {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    return it;
}

void Grid::setText(int row, int col, const QString &text)
{
    checkCell(row, col);
    if (row == 0) {
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    if (QTableWidgetItem *it = item(row - 1, col))
        it->setText(text);
    else
        setItem(row - 1, col, makeItem(col, text));
}

void Grid::clearCells(int row1, int col1, int row2, int col2)
{
    if (row1 > row2 || col1 > col2)
        return;
    checkCell(row1, col1);
    checkCell(row2, col2);
    if (row1 <= 1 && row2 == rows() - 1 && col1 == 0 && col2 == cols() - 1) {
        clearContents();
        if (row1 == 0)
            for (int c = 0; c < cols(); ++c)
                horizontalHeaderItem(c)->setText(QString());
        return;
    }
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            setText(r, c, QString());
}

void Grid::setRowTexts(int firstRow, const QList<QStringList> &rowTexts)
{
    // One repaint for the whole batch: a long schedule appears at once.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    try {
        TextGrid::setRowTexts(firstRow, rowTexts);
    } catch (...) {
        setUpdatesEnabled(updates);
        throw;
    }
    setUpdatesEnabled(updates);
}

void Grid::setUp(const GridSpec &gridSpec)
{
    if (gridSpec.fontPoints > 0)
        setFontPoints(gridSpec.fontPoints);
    setFixedCols(gridSpec.fixedCols);
    applyTexts(gridSpec);
    for (int c = 0; c < gridSpec.cols; ++c) {
        if (std::size_t(c) < gridSpec.widthDeltaTwips.size()) {
            const int base = gridSpec.defaultColWidthTwips > 0 ? gridSpec.defaultColWidthTwips
                                                               : DefaultColWidthTwips;
            setColumnWidth(c, look::px(base + gridSpec.widthDeltaTwips[std::size_t(c)]));
        }
        if (std::size_t(c) < gridSpec.columnAlign.size())
            setColAlignment(c, gridSpec.columnAlign[std::size_t(c)]);
        if (std::size_t(c) < gridSpec.headingAlign.size())
            setFixedAlignment(c, gridSpec.headingAlign[std::size_t(c)]);
    }
    if (gridSpec.headingRowHeightTwips > 0)
        setHeadingRowHeight(gridSpec.headingRowHeightTwips);
}

void Grid::setColWidth(int col, int deltaTwips)
{
    setColumnWidth(col, look::px(DefaultColWidthTwips + deltaTwips));
}

void Grid::setColAlignment(int col, Align align)
{
    m_colAlign.at(std::size_t(col)) = align;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *it = item(r, col))
            it->setTextAlignment(alignmentOf(align));
}

void Grid::setFixedAlignment(int col, Align align)
{
    horizontalHeaderItem(col)->setTextAlignment(alignmentOf(align));
}

void Grid::setHeadingRowHeight(int twips)
{
    horizontalHeader()->setFixedHeight(look::px(twips));
}

void Grid::setFixedCols(int count)
{
    m_fixedCols = count;
}

void Grid::setFontPoints(double points)
{
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    horizontalHeader()->setFont(f);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

int Grid::row() const { return currentRow() + 1; }
int Grid::col() const { return currentColumn(); }

void Grid::setCell(int row, int col)
{
    checkCell(row, col);
    if (row >= 1)
        setCurrentCell(row - 1, col, QItemSelectionModel::NoUpdate);
}

void Grid::setSelection(int row1, int col1, int row2, int col2)
{
    clearSelection();
    if (row1 < 1 || row2 < 1)
        return;
    setRangeSelected(QTableWidgetSelectionRange(row1 - 1, col1, row2 - 1, col2), true);
}

namespace {
QTableWidgetSelectionRange firstRange(const QTableWidget *w)
{
    const auto ranges = w->selectedRanges();
    return ranges.isEmpty() ? QTableWidgetSelectionRange() : ranges.first();
}
} // namespace

int Grid::selStartRow() const { return firstRange(this).topRow() + 1; }
int Grid::selStartCol() const { return firstRange(this).leftColumn(); }
int Grid::selEndRow() const { return firstRange(this).bottomRow() + 1; }
int Grid::selEndCol() const { return firstRange(this).rightColumn(); }

void Grid::fillSelection(const QString &text)
{
    const auto ranges = selectedRanges();
    for (const auto &range : ranges)
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
                setText(r + 1, c, text);
}

bool Grid::isCellSelected() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() && selectionModel()->isSelected(index);
}

void Grid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    emit gotFocus();
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event->key(), event->modifiers());
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        emit keyTyped(event->text());
    if (event->matches(QKeySequence::Copy)) {
        copyCells();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void Grid::setDialogs(Dialogs *dialogs)
{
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
    return tableexport::WithoutEmptyTail(cellsOf(0, 0, rows() - 1, cols() - 1));
}

tableexport::Cells Grid::copiedCells() const
{
    if (!selectionModel() || !selectionModel()->hasSelection())
        return allCells();
    return cellsOf(selStartRow(), selStartCol(), selEndRow(), selEndCol());
}

void Grid::copyCells()
{
    const bool whole = !selectionModel() || !selectionModel()->hasSelection();
    const tableexport::Cells cells = copiedCells();
    auto *data = new QMimeData;
    data->setText(tableexport::TabText(cells));
    data->setHtml(tableexport::HtmlTable(cells, whole));
    QApplication::clipboard()->setMimeData(data);
}

void Grid::saveAsCsv()
{
    if (!m_dialogs)
        return;
    const QString suggested =
        QDir::home().filePath(tableexport::SuggestedFileName(window()->windowTitle(), QStringLiteral("csv")));
    const QString path = m_dialogs->saveFileName(this, QStringLiteral("Save as CSV"), suggested,
                                                 QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    const tableexport::Cells cells = allCells();
    QString error;
    if (!tableexport::SaveWhole(path, [&](QIODevice &device) { return tableexport::WriteCsv(device, cells); },
                                &error))
        m_dialogs->message(this, tableexport::SaveFailed(path, error));
}

void Grid::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("GridMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_copyAction);
    menu->addAction(m_saveCsvAction);
    menu->popup(event->globalPos());
    event->accept();
}
