#pragma once

#include "core/message.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PrintDevice;
class QtPrintDevice;
class QDialog;
class QIODevice;
class QImage;
class QMessageBox;
class QPainter;
class QSize;
class QWidget;

// Everything that waits for the user, or reaches outside the program, goes
// through this one object: message boxes, the beep, the program's modal
// dialogs, the help viewer and the printer. The desktop implementation shows
// real widgets; the tests answer from a script.
class Dialogs {
public:
    enum class Answer { Ok, Cancel, Yes, No, Save, Discard };

    virtual ~Dialogs() = default;

    // A message box with an OK button.
    virtual void message(QWidget *parent, const QString &text, const QString &title) = 0;
    // A question with Yes and No buttons.
    virtual Answer askYesNo(QWidget *parent, const QString &text, const QString &title) = 0;
    // A message box with OK and Cancel buttons.
    virtual Answer askOkCancel(QWidget *parent, const QString &text, const QString &title) = 0;
    // The unsaved-changes question: Save, Discard or Cancel. Escape and the
    // window's close answer Cancel, which keeps the work.
    virtual Answer askSaveDiscardCancel(QWidget *parent, const QString &text, const QString &title) = 0;
    virtual void beep() = 0;
    // Shows one of the program's own dialogs modally until it closes.
    virtual void runModal(QDialog &dialog) = 0;
    // Opens a help page at the section named by anchor (none: the top): in
    // the desktop's viewer, or in the program's own help window when the
    // desktop has none. False when the page cannot be read.
    virtual bool openHelpFile(const QString &path, const QString &anchor) = 0;
    // The height in twips of "abc" in the default printer's current font, or
    // nothing when there is no printer to ask.
    virtual std::optional<double> printerTextHeightTwips() = 0;
    // Opens a print job for a report: the default printer, or a PDF file the
    // user names when the computer has none. Nothing when no job could be
    // opened (the user cancelled); the device says itself when it fails.
    virtual std::unique_ptr<PrintDevice> openPrintJob(QWidget *parent, const QString &title) = 0;
    // Prints an image on one page, scaled to the page's width, by the same
    // route as a report.
    virtual void printImage(QWidget *parent, const QImage &image, const QString &title) = 0;
    // Paints a drawing onto the painter it is given, in the drawing's own
    // pixels.
    using Drawing = std::function<void(QPainter &)>;
    // Prints a drawing of the given size (in pixels) on one page, scaled to
    // the page's width, by the same route as a report. The desktop draws it
    // straight onto the page as lines, shapes and text; by default it is
    // drawn into an image at four times the size, which goes to printImage.
    virtual void printDrawing(QWidget *parent, const Drawing &draw, const QSize &size, const QString &title);
    // Asks where to save a file, offering the suggested path and the filter
    // ("CSV files (*.csv)"); the chosen path, with the suffix added when the
    // user typed none, or an empty text when the user cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                 const QString &filter, const QString &suffix) = 0;

    void message(QWidget *parent, const Message &m) { message(parent, m.text, m.title); }
};

// The real thing: message boxes, the desktop's default viewer, the default printer.
class DesktopDialogs : public Dialogs {
public:
    void message(QWidget *parent, const QString &text, const QString &title) override;
    Answer askYesNo(QWidget *parent, const QString &text, const QString &title) override;
    Answer askOkCancel(QWidget *parent, const QString &text, const QString &title) override;
    Answer askSaveDiscardCancel(QWidget *parent, const QString &text, const QString &title) override;
    void beep() override;
    void runModal(QDialog &dialog) override;
    bool openHelpFile(const QString &path, const QString &anchor) override;
    std::optional<double> printerTextHeightTwips() override;
    std::unique_ptr<PrintDevice> openPrintJob(QWidget *parent, const QString &title) override;
    void printImage(QWidget *parent, const QImage &image, const QString &title) override;
    void printDrawing(QWidget *parent, const Drawing &draw, const QSize &size, const QString &title) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter, const QString &suffix) override;

private:
    std::unique_ptr<QtPrintDevice> openJob(QWidget *parent, const QString &title);
};

// What a save-as asks: its caption ("Save as CSV"), the title the suggested
// file name is made of, the filter ("CSV files (*.csv)") and the suffix.
struct SaveAsRequest {
    QString caption;
    QString title;
    QString filter;
    QString suffix;
};

// The one save-as sequence: asks through the seam where the file goes,
// suggesting the title as a file name in the home folder, writes it through
// the whole-file save (an old file of that name stays whole unless every
// byte was written) and shows why a save failed. True when it was saved;
// false when the user cancelled or the save failed.
bool SaveAs(Dialogs &dialogs, QWidget *parent, const SaveAsRequest &request,
            const std::function<bool(QIODevice &)> &write);

// The file name a printout is offered under when it becomes a PDF: the
// report's title without characters a file name should not carry.
QString SuggestedPdfName(const QString &title);

// The desktop's saveFileName: asks where a file goes, starting at
// `suggested`; empty when the user cancels. A name typed without the suffix
// gets it before the dialog accepts, so the dialog's own question whether to
// replace a file guards the file that will be written.
QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter,
                        const QString &suffix);

// Widens a message box so that its title shows whole in the title bar,
// beside the window manager's buttons: a box is otherwise only as wide as
// its text, and a form's caption there reads "Investm... lations".
void FitTitle(QMessageBox &box);
// The width a window needs for its title bar to show the title whole.
int TitleBarWidth(const QString &title);
