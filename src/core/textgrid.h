#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

enum class Align { Left, Right, Center };

// What a form's SetUpGrid asks of its grid: the size counting the heading
// row 0, the widths as the grid's default width plus or minus twips, the
// alignments and the headings.
struct GridSpec {
    int rows = 2;
    int cols = 2;
    int fixedCols = 0;              // 1 when column 0 is a fixed heading column
    double fontPoints = 0;          // 0 keeps the grid's own font size
    int headingRowHeightTwips = 0;  // 0 keeps the default row height
    int defaultColWidthTwips = 0;       // what the widths are counted from; 0 keeps the grid's own
    std::vector<int> widthDeltaTwips;   // per column
    std::vector<Align> columnAlign;     // per column
    std::vector<Align> headingAlign;    // per column
    QStringList headings;               // row 0, per column
};

// A grid of texts, row 0 being the fixed heading row. The on-screen grid and
// the in-memory grid of the tests implement it, so that the calculations can
// fill a grid without a display. Writing outside the grid throws
// IndexOutOfRange (a row past the grid is a wrong entry).
class TextGrid {
public:
    virtual ~TextGrid() = default;
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual void setRows(int rows) = 0;
    virtual void setCols(int cols) = 0;
    virtual QString text(int row, int col) const = 0;
    virtual void setText(int row, int col, const QString &text) = 0;
    // Empties every cell of the block (inclusive bounds).
    virtual void clearCells(int row1, int col1, int row2, int col2) = 0;
    // Writes consecutive rows from firstRow on, one text per column.
    virtual void setRowTexts(int firstRow, const QList<QStringList> &rowTexts);

    // Empties rows 1 to the last, every column; the headings stay.
    void clearBody();
    // Sets the size and headings it asks for (widths and looks are the widget's).
    void applyTexts(const GridSpec &gridSpec);
};

// The grid as plain texts.
class MemoryGrid : public TextGrid {
public:
    int rows() const override { return m_rows; }
    int cols() const override { return m_cols; }
    void setRows(int rows) override;
    void setCols(int cols) override;
    QString text(int row, int col) const override;
    void setText(int row, int col, const QString &text) override;
    void clearCells(int row1, int col1, int row2, int col2) override;

private:
    void check(int row, int col) const;
    int m_rows = 0;
    int m_cols = 0;
    std::vector<std::vector<QString>> m_cells;
};
