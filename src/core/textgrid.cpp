// The grid a form asks for: its size, widths, texts and alignments, without widgets.
#include "core/textgrid.h"

#include "core/bounded.h"

#include <string>

// Fills, clears and sizes a grid through its virtual calls, so the same steps serve every
// implementation, and holds the one that keeps its texts in memory. In that one the row and column
// counts change together with the stored cells. Each read or write passes the bounds check first,
// which throws instead of touching a cell outside.
void TextGrid::setRowTexts(int firstRow, const QList<QStringList> &rowTexts)
{
    for (int i = 0; i < rowTexts.size(); ++i)
        for (int c = 0; c < rowTexts.at(i).size(); ++c)
            setText(firstRow + i, c, rowTexts.at(i).at(c));
}

void TextGrid::clearBody()
{
    if (rows() > 1 && cols() > 0)
        clearCells(1, 0, rows() - 1, cols() - 1);
}

void TextGrid::applyTexts(const GridSpec &gridSpec)
{
    // The size comes before the headings, since setText on a column not yet there would throw.
    // Headings past the last column are dropped.
    setCols(gridSpec.cols);
    setRows(gridSpec.rows);
    for (int c = 0; c < gridSpec.headings.size() && c < gridSpec.cols; ++c)
        setText(0, c, gridSpec.headings.at(c));
}

void MemoryGrid::setRows(int rows)
{
    // A negative count becomes 0. Rows that stay keep their texts, and new ones get the current
    // column count.
    m_rows = rows < 0 ? 0 : rows;
    m_cells.resize(std::size_t(m_rows), std::vector<QString>(std::size_t(m_cols)));
}

void MemoryGrid::setCols(int cols)
{
    m_cols = cols < 0 ? 0 : cols;
    for (auto &row : m_cells)
        row.resize(std::size_t(m_cols));
}

void MemoryGrid::check(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        throw IndexOutOfRange("grid cell " + std::to_string(row) + "," + std::to_string(col)
                              + " outside the grid");
}

QString MemoryGrid::text(int row, int col) const
{
    check(row, col);
    return m_cells[std::size_t(row)][std::size_t(col)];
}

void MemoryGrid::setText(int row, int col, const QString &text)
{
    check(row, col);
    m_cells[std::size_t(row)][std::size_t(col)] = text;
}

void MemoryGrid::clearCells(int row1, int col1, int row2, int col2)
{
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            setText(r, c, QString());
}
