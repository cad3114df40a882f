#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"
#include "core/message.h"
#include "format/filechoice.h"

#include <optional>

class QLabel;
struct DataFileJob;

// The investment manager's home form: it creates the portfolio tables when
// it opens and releases them when the user leaves for the main menu, loads
// and saves the portfolio file, sorts it and leads to the record forms.
class FundMenu : public FormBase {
    Q_OBJECT
public:
    explicit FundMenu(const FormContext &context);

    // Shows the counts and the file name in the information label.
    void updateInfoBox();
    // Loads the portfolio file named as the file dialog hands it back (its
    // folder ending in "/" and its name), shows the counts and any message
    // of the load over the form; true when it loaded.
    bool loadNamed(const QString &chosenDir, const QString &passText);

private:
    void loadFile();
    void saveFile();
    // A load or save of the portfolio file through the file dialog.
    DataFileJob fileJob(filechoice::Purpose purpose) const;
    void editRecords();
    void sortRecords();
    void display();
    void computeCurrentValue();
    void performance();
    void leave();
    // Asks the unsaved-changes question, if there is one: true when the
    // work may go (Discard, or Save and the save went through), false to
    // keep it (Cancel, Escape, or a save that did not happen).
    bool keepOrSaveChanges(const std::optional<Message> &question);
    // The test of Display Data and Compute Current Value: false, after the
    // message, while no record was entered or loaded.
    bool recordsInMemory();
    void showInfo(const QString &text);

    FormContext m_context;
    QLabel *m_info;
};
