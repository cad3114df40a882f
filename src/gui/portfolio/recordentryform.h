#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"
#include "portfolio/entry.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <optional>

class FundMenu;
class NumericBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

// Browsing the records of one fund and changing them: adding funds, adding,
// correcting and deleting records. Browse mode shows the buttons; an entry
// (new record or correction) hides all but Save Record until it is saved.
class RecordEntryForm : public FormBase {
    Q_OBJECT
public:
    // The form's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "RecordEntry";
    RecordEntryForm(const FormContext &context, FundMenu *menu);

    bool inEntryMode() const { return m_entryMode; }
    // True while the completion flash is running.
    bool flashing() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void commitPendingEntry() override;

private:
    void chooseFund(int index);
    void showNextRecord();
    void showPrevRecord();
    void showRecord(int index);
    void showPosition();
    void clearRecord();
    void next();
    void previous();
    void exitToMenu();
    void addNewFund();
    void addRecord();
    void correctRecord();
    void startOrSaveEntry();
    // Escape or Cancel in entry mode: the entry is dropped, the record on
    // screen before it comes back and nothing is stored.
    void cancelEntry();
    void unlockInputs();
    void lockInputs();
    void showAllNumberBoxes();
    void hideUnusedBoxes(std::optional<portfolio::Code> code);
    // The code of the record or entry on screen: the code box's first letter
    // (a label such as "Bought  " starts with its code's letter).
    std::optional<portfolio::Code> shownCode() const;
    // The code and the four figures as the boxes hold them.
    portfolio::Entry currentEntry() const;
    // False, after the message and with the focus on the first box at
    // fault (its text selected), when the figures break the code's rule.
    bool validateEntry();
    // Stores the entry; false when it could not be stored and stays open.
    bool saveRecord();
    void focusBox(QLineEdit *box);
    void deleteRecord();
    void flashDone();
    void flashStep();
    void showCounts();
    void showFileName();
    bool codeKey(QKeyEvent *event);
    bool dateKey(QKeyEvent *event);
    void codeLeft();
    // Reads the date box as a date; false after the message when it does
    // not read.
    bool checkDate();
    bool fundChosen() const;
    QLineEdit *numberEdit(int box) const;

    FormContext m_context;
    QPointer<FundMenu> m_menu;
    QLabel *m_numFunds;
    QLabel *m_done;
    QLabel *m_numRec;
    QComboBox *m_funds;
    QPlainTextEdit *m_help;
    QLabel *m_legend;
    QLabel *m_codeLabel;
    QLineEdit *m_trans;
    QLineEdit *m_date;
    // The date of the record shown and the text it was shown as: a
    // correction that leaves the text as it was keeps the stored date.
    std::optional<QDate> m_shownDate;
    QString m_shownDateText;
    NumericBox *m_boxes[5] = {};   // 1..4: price, shares, commission, cash dividend
    QLabel *m_book;
    QLabel *m_position;
    Button *m_next;
    Button *m_prev;
    Button *m_exit;
    Button *m_createFund;
    Button *m_addRec;
    Button *m_delRec;
    Button *m_correctRec;
    Button *m_cancel;
    QTimer *m_flash;
    int m_flashStep = 0;
    bool m_entryMode = false;
    bool m_checkingDate = false;
    bool m_cancelling = false;
    bool m_dateWarned = false;
    int EntryRejected = 0;
};
