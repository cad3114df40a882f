#pragma once

#include <QSettings>
#include <QString>
#include <QtGlobal>

#include <memory>

// What the program keeps between runs, so that a user need not set it
// again: in ~/.config/Ledgerwick/Ledgerwick.conf (under XDG_CONFIG_HOME).
// A value that is missing or that no run could have written reads as the
// program's start value.
namespace settings {

// The store, opened afresh, for the program's parts that keep a group of
// their own.
std::unique_ptr<QSettings> Open();

// The printer font mode chosen last (printerfont::Standard or Courier).
qint16 PrinterFontMode();
void SetPrinterFontMode(qint16 mode);

// The folder the file dialog last handed back for a kind of file
// (filechoice::PortfolioKind or NetWorthKind); empty when none was yet.
QString LastFolder(qint16 fileKind);
void SetLastFolder(qint16 fileKind, const QString &folder);

// The import mapping last used for files whose header line is `headerKey`
// (its text as portfolio::importcsv::Mapping::toText writes it), or an
// empty text when none was kept.
QString ImportMapping(const QString &headerKey);
void SetImportMapping(const QString &headerKey, const QString &mappingText);

// Whether the sample files were given to the user once already.
bool SamplesGiven();
void SetSamplesGiven();

} // namespace settings
