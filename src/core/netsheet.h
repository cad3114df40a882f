#pragma once

#include "core/bounded.h"
#include "core/cell.h"
#include "core/currency.h"
#include "core/savewhole.h"

#include <QString>
#include <QtGlobal>

// The net worth statement's two lists as its file stores them: the line
// counts of the last recalculation and two tables of rows 0..31, each row a
// name cell (column 0) and an amount cell (column 1). Row 0 is never used,
// rows 1..30 hold the lines and row 31 stays empty. A name is a text, a
// number (from a file written elsewhere) or empty; an amount a number or
// empty.
struct NetTables {
    static constexpr int FirstRow = 1;
    static constexpr int MaxLines = 30;
    static constexpr int LastRow = 31;
    static constexpr int NameCol = 0;
    static constexpr int AmountCol = 1;

    qint16 AssetCount = 0;
    qint16 LiabilityCount = 0;
    BoundedTable<Cell> NetAssets;
    BoundedTable<Cell> NetLiabilities;

    // Both tables sized and every cell empty; the counts 0.
    NetTables() { clear(); }
    void clear()
    {
        AssetCount = 0;
        LiabilityCount = 0;
        NetAssets.redim(0, LastRow, NameCol, AmountCol);
        NetLiabilities.redim(0, LastRow, NameCol, AmountCol);
    }
};

// Where typing goes on one of the worksheet's grids: the edit cell (row and
// column, 0 = name, 1 = amount) and the characters typed into it since it
// became the edit cell.
struct NetEdit {
    qint16 EditRow = 0;
    qint16 EditCol = 0;
    QString EditBuffer;
};

// The net worth worksheet, kept for the whole run: its tables, the totals
// of the last recalculation and the file it came from.
struct NetSheet : NetTables {
    Currency AssetTotal;
    Currency LiabilityTotal;
    Currency NetWorth;
    int NetChanged = 0;      // 1 once anything was typed or calculated, until a save, a load or a cleared exit
    QString NetFileName;     // the file last saved or loaded, without its directory
    QString NetFilePath;     // the same file's whole path
    FileOnDisk NetFileOnDisk; // that file on disk, as last loaded or saved
    NetEdit AssetEdit;
    NetEdit LiabilityEdit;
};
