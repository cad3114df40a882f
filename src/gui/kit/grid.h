#pragma once

#include "core/tableexport.h"
#include "core/textgrid.h"

#include <QTableWidget>

#include <vector>

class Dialogs;
class QAction;

// The result grid: rows and columns count the fixed heading row 0, which is
// drawn as the header and does not scroll; row r is what the forms call row
// r. Column widths are the default width plus or minus twips. The user never
// edits a cell in place: forms that take typed values handle the keys.
class Grid : public QTableWidget, public TextGrid {
    Q_OBJECT
public:
    // The default column width, from which the forms' widths are counted.
    static constexpr int DefaultColWidthTwips = 520;

    explicit Grid(QWidget *parent = nullptr);

    // TextGrid
    int rows() const override;
    int cols() const override;
    void setRows(int rows) override;
    void setCols(int cols) override;
    QString text(int row, int col) const override;
    void setText(int row, int col, const QString &text) override;
    void clearCells(int row1, int col1, int row2, int col2) override;
    void setRowTexts(int firstRow, const QList<QStringList> &rowTexts) override;

    // Size, widths, alignments, font and headings of a form's grid.
    void setUp(const GridSpec &gridSpec);

    void setColWidth(int col, int deltaTwips);
    void setColAlignment(int col, Align align);
    void setFixedAlignment(int col, Align align);
    void setHeadingRowHeight(int twips);
    void setFixedCols(int count);
    void setFontPoints(double points);

    // The current cell (row 1 and below) and its text.
    int row() const;
    int col() const;
    void setCell(int row, int col);
    QString cellText() const { return text(row(), col()); }
    void setCellText(const QString &text) { setText(row(), col(), text); }

    // The selection, reduced to one cell or filled with one text.
    void setSelection(int row1, int col1, int row2, int col2);
    int selStartRow() const;
    int selStartCol() const;
    int selEndRow() const;
    int selEndCol() const;
    void fillSelection(const QString &text);
    bool isCellSelected() const;

    // Taking the figures elsewhere. Copy (Ctrl+C or the context menu) puts the
    // selected block, or the whole table with its heading row when nothing is
    // selected (down to its last row that holds a text), on the clipboard as tab-separated text and as an HTML table.
    // Save as CSV writes the whole table to a file the user names; it needs
    // the dialogs, which the grid's form hands over.
    void setDialogs(Dialogs *dialogs);
    tableexport::Cells allCells() const;
    tableexport::Cells copiedCells() const;
    void copyCells();
    void saveAsCsv();

signals:
    void gotFocus();
    void cellMoved(int row, int col);
    void selectionMoved();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyTyped(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    tableexport::Cells cellsOf(int row1, int col1, int row2, int col2) const;

    QTableWidgetItem *makeItem(int col, const QString &text) const;
    void checkCell(int row, int col) const;
    Qt::Alignment alignmentOf(Align align) const;

    std::vector<Align> m_colAlign;
    int m_fixedCols = 0;
    Dialogs *m_dialogs = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_saveCsvAction = nullptr;
};
