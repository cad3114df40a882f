#pragma once

#include "format/tableexport.h"
#include "core/textgrid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <QTableWidgetSelectionRange>

#include <vector>

class Dialogs;
class QAction;

// The grid's texts, alignments and fixed columns as one table model: a cell
// is a string in one flat array, so a long schedule costs no item object per
// cell and a batch of rows is announced to the view once.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Body rows (the heading row not counted) and columns.
    void resize(int bodyRows, int cols);
    const QString &cell(int bodyRow, int col) const;
    const QString &heading(int col) const { return m_headings[std::size_t(col)]; }
    // Writes one cell; while a batch is open the view hears of it at the end.
    void setCell(int bodyRow, int col, const QString &text);
    void setHeading(int col, const QString &text);
    // Empties the body block (inclusive bounds).
    void clearBlock(int row1, int col1, int row2, int col2);

    // Cells written between begin and end are announced as one change.
    void beginBatch();
    void endBatch();

    void setColAlignment(int col, Qt::Alignment align);
    void setHeadingAlignment(int col, Qt::Alignment align);
    void setFixedCols(int count, const QColor &background);

private:
    void changed(int row1, int col1, int row2, int col2);
    std::size_t at(int bodyRow, int col) const { return std::size_t(bodyRow) * std::size_t(m_cols) + std::size_t(col); }

    int m_rows = 0;
    int m_cols = 0;
    std::vector<QString> m_cells;
    std::vector<QString> m_headings;
    std::vector<Qt::Alignment> m_colAlign;
    std::vector<QVariant> m_headingAlign;   // invalid: the header's own centring
    int m_fixedCols = 0;
    QColor m_fixedBackground;
    int m_batch = 0;
    // The block written during the open batch: rows and columns touched.
    int m_dirtyTop = 0, m_dirtyLeft = 0, m_dirtyBottom = -1, m_dirtyRight = -1;
};

// The result grid: rows and columns count the fixed heading row 0, which is
// drawn as the header and does not scroll; row r is what the forms call row
// r. Column widths are the default width plus or minus twips. The user never
// edits a cell in place: forms that take typed values handle the keys.
class Grid : public QTableView, public TextGrid {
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

    // The body as a table widget counts it: rows below the heading, the
    // current body row and column, the selected blocks in body rows.
    int rowCount() const { return m_model->rowCount(); }
    int columnCount() const { return m_model->columnCount(); }
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    QList<QTableWidgetSelectionRange> selectedRanges() const;

    GridModel *gridModel() const { return m_model; }

    // How the heading of a column is drawn: wrapped at its blanks onto the
    // lines of the heading row. The row grows to the lines its headings need
    // and a column to its heading's longest word, so a heading is never cut.
    struct HeadingLayout {
        QString text;
        bool wrap = true;
    };
    HeadingLayout headingLayout(int col) const;
    // The room a heading's text has inside its cell.
    QRect headingTextRect(int col) const;

    // A figure (a number, a percentage, a date) is never cut: a column keeps
    // the width its form gives it while its figures fit and grows to its
    // widest figure when they do not. A text may be cut short; it then shows
    // whole as the cell's tooltip. The pixels a cell's text may take.
    int textRoom(int col) const;
    // Widens a column, where it must, to hold each of the texts whole (the
    // widest dates of the locale, say).
    void holdTexts(int col, const QStringList &texts);
    // Whether the cell's text is shown whole in its column.
    bool showsWhole(int row, int col) const;

    // Scrolls so that row r shows: row 1 brings the grid back to its top left
    // corner, a later row is scrolled into view.
    void showRow(int row);

    // Taking the figures elsewhere. Copy (Ctrl+C or the context menu) puts the
    // selected block, or the whole table with its heading row when nothing is
    // selected (down to its last row that holds a text), on the clipboard as
    // tab-separated text and as an HTML table. Save as CSV writes the whole
    // table to a file the user names; it needs the dialogs, which the grid's
    // form hands over.
    void setDialogs(Dialogs *dialogs);
    // What the CSV file is suggested to be called, before ".csv"; the form's
    // caption when none is set.
    void setCsvName(const QString &name) { m_csvName = name; }
    // The whole table: the heading row and every row that holds a text.
    tableexport::Cells allCells() const;
    // The selected block without its empty rows, or the whole table when
    // nothing, or every cell, is selected.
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
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void checkCell(int row, int col) const;
    tableexport::Cells cellsOf(int row1, int col1, int row2, int col2) const;
    bool wholeTableSelected() const;
    // Widens the columns of the block to their widest figure (body rows).
    void fitFigures(int row1, int col1, int row2, int col2);
    // Grows the heading row and the columns so every heading shows whole.
    void fitHeadings();
    void copyFromMenu();

    int m_headingPartHeight = 0;   // the heading row's height as the form sets it
    // Above 0 while the headings are fitted once afterwards (a whole set-up,
    // or the fitting itself widening columns): a column's width set meanwhile
    // does not fit them again.
    int m_holdHeadings = 0;
    bool m_menuCopiesAll = false;  // the context menu was opened outside the selection
    QString m_csvName;

    GridModel *m_model = nullptr;
    Dialogs *m_dialogs = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_saveCsvAction = nullptr;
};
