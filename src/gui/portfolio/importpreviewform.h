#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"
#include "portfolio/importcsv.h"

#include <QPointer>

class FundMenu;
class Grid;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;

// The import preview: a broker's CSV file as a table, the role of each of
// its columns (a drop-down each), the codes its type values stand for, how
// open figures and dates are read, and in plain words what Import will do
// and which rows it skips and why. Import adds every ready row at once and
// returns to the fund menu; Cancel returns and changes nothing.
class ImportPreviewForm : public FormBase {
    Q_OBJECT
public:
    // The form's name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "ImportPreview";
    // The file was read already; the fund menu is shown again on the way out.
    ImportPreviewForm(const FormContext &context, FundMenu *fundMenu, csvfile::Table table, const QString &path);

    const portfolio::importcsv::Mapping &mapping() const { return m_mapping; }
    const portfolio::importcsv::Plan &plan() const { return m_plan; }

protected:
    // Escape leaves as Cancel does.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillColumns();
    void fillTypes();
    void showMapping();
    // A drop-down in a table's cell: scrolled into view when it gets the focus.
    void keepInView(QWidget *widget, QTableWidget *table, int row, int column);
    void setTabs();
    // The plan anew for the mapping as it stands, and everything that shows it.
    void replan();
    void roleChosen(int column, int index);
    void importRecords();
    void cancel();

    FormContext m_context;
    QPointer<FundMenu> m_fundMenu;
    csvfile::Table m_table;
    portfolio::importcsv::Guess m_guess;
    portfolio::importcsv::Mapping m_mapping;
    portfolio::importcsv::Plan m_plan;
    QString m_rememberKey;
    Grid *m_grid = nullptr;
    QCheckBox *m_hasHeader = nullptr;
    QTableWidget *m_columns = nullptr;
    QTableWidget *m_types = nullptr;
    QLabel *m_noTypes = nullptr;
    QComboBox *m_dateOrder = nullptr;
    QLabel *m_summary = nullptr;
    QListWidget *m_skipped = nullptr;
    Button *m_import = nullptr;
    Button *m_cancel = nullptr;
    QList<QComboBox *> m_roleBoxes;
};

// The fund menu's Import Transactions: the file dialog with the CSV files
// listed, the file read (a file that cannot be imported is refused with its
// reason) and the preview shown in place of the fund menu.
void ImportTransactions(const FormContext &context, FundMenu *fundMenu);
// The fund menu's Export records as CSV: asks where, and saves the records.
void ExportRecordsCsv(const FormContext &context, QWidget *fundMenu);
