#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"
#include "networth/worksheet.h"
#include "format/filechoice.h"

#include <optional>

struct DataFileJob;
class Grid;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
struct AppState;
class Dialogs;

// The net worth statement: assets on the left grid, liabilities on the
// right, each typed cell by cell by the worksheet itself; Calculate tidies
// and totals both, a blank line can be inserted, and the statement is saved,
// loaded and printed. The worksheet's tables live in the state for the
// whole run; opening the form empties them.
class NetWorthForm : public FormBase {
    Q_OBJECT
public:
    // The form's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "DispNet";
    explicit NetWorthForm(const FormContext &context);

    Grid *grid(networth::Side side) const { return side == networth::Side::Assets ? m_assets : m_liabilities; }

    // Loads the net worth file named as the file dialog hands it back (its
    // folder ending in "/" and its name) and shows it; on failure the
    // message over the form and the sheet as it was. True when it loaded.
    bool loadNamed(const QString &chosenDir, const QString &passText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NetSheet &sheet() const;
    Grid *addSheetGrid(const QString &name, int left);
    void setUpSheetGrids();
    void showSheet();
    // RecalcSheet and showSheet; false (after the message) when a figure is
    // beyond the range and the sheet stayed as it was.
    bool recalc();

    // The grids' own events.
    void gridFocused(networth::Side side);
    void cellMoved(networth::Side side);
    bool gridKey(networth::Side side, QKeyEvent *event);
    void apply(networth::Side side, const networth::KeyOutcome &outcome);
    void toEditCell(networth::Side side);

    void calculate();
    void insertBlankLine(networth::Side side);
    void openHelp();
    void closeHelp();
    void save();
    void load();
    // A load or save of the statement's file through the file dialog.
    DataFileJob fileJob(filechoice::Purpose purpose);
    void print();
    void leave();
    // Asks the unsaved-changes question, if there is one: true when the
    // work may go (Discard, or Save and the save went through), false to
    // keep it (Cancel, Escape, or a save that did not happen).
    bool keepOrSaveChanges(const std::optional<Message> &question);
    void backToFront();

    FormContext m_context;
    Grid *m_assets = nullptr;
    Grid *m_liabilities = nullptr;
    QLabel *m_net = nullptr;
    QLabel *m_netInfo = nullptr;
    QPlainTextEdit *m_helpText = nullptr;
    Button *m_help = nullptr;
    // Set while the form itself moves a grid's current cell back to the
    // edit cell, which does not start a new entry.
    bool m_placing = false;
};
