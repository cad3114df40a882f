#pragma once

#include "core/currency.h"
#include "core/savewhole.h"
#include "format/networthfile.h"

#include <QString>
#include <QtGlobal>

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

// The net worth statement's state for the whole run.
struct NetWorthState {
    NetSheet Worksheet;          // the net worth worksheet, kept for the whole run
};
