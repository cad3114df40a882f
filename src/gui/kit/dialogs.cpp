// The dialogs seam: message boxes, the beep, the modal dialogs, printing and the desktop.
#include "gui/kit/dialogs.h"

#include "gui/kit/helpwindow.h"
#include "gui/kit/look.h"
#include "gui/kit/qtprintdevice.h"
#include "core/printout.h"
#include "core/savewhole.h"
#include "format/tableexport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPointer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>

namespace {

// Shows one message box and waits for its answer; all the questions and plain messages of
// DesktopDialogs come through here. The fallback button has to be one of the buttons, as it stands
// for Escape and for closing the window.
Dialogs::Answer ask(QWidget *parent, const QString &text, const QString &title,
                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton fallback)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, buttons, parent);
    // Enter takes the affirmative button, looked for in the order Save, Yes, Ok. With Yes and No,
    // Enter answers Yes while Escape, through the fallback, answers No.
    box.setDefaultButton(buttons & QMessageBox::Save  ? QMessageBox::Save
                         : buttons & QMessageBox::Yes ? QMessageBox::Yes
                                                      : QMessageBox::Ok);
    box.setEscapeButton(fallback);
    FitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Dialogs::Answer::Yes;
    case QMessageBox::No: return Dialogs::Answer::No;
    case QMessageBox::Ok: return Dialogs::Answer::Ok;
    case QMessageBox::Save: return Dialogs::Answer::Save;
    case QMessageBox::Discard: return Dialogs::Answer::Discard;
    // Cancel has no case of its own and lands here, as would any button not listed above.
    default: return Dialogs::Answer::Cancel;
    }
}

} // namespace

// Measures the title in bold, so that a title bar drawn in bold does not cut it short. A title 200
// pixels wide gives 320.
int TitleBarWidth(const QString &title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    // Room for the window's icon and three buttons beside the title.
    constexpr int kButtonsAndMargins = 120;
    return QFontMetrics(font).horizontalAdvance(title) + kButtonsAndMargins;
}

// Call this after the box has its title and before it is shown, since the width is worked out once
// from the title at that moment.
void FitTitle(QMessageBox &box)
{
    // The box sizes itself from its layout; a spacer across the bottom row
    // sets the least width it may take.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    // Without a grid layout the box simply keeps the width it chose itself.
    if (!grid)
        return;
    // The layout adds its side margins around the spacer, so they are taken off first: 320 wanted
    // with margins of 11 and 11 gives a spacer of 298. The spacer goes into a new row below the
    // last one and spans every column; the grid then owns it.
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()) - margins, 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void DesktopDialogs::message(QWidget *parent, const QString &text, const QString &title)
{
    ask(parent, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

Dialogs::Answer DesktopDialogs::askYesNo(QWidget *parent, const QString &text, const QString &title)
{
    return ask(parent, text, title, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

Dialogs::Answer DesktopDialogs::askOkCancel(QWidget *parent, const QString &text, const QString &title)
{
    return ask(parent, text, title, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
}

Dialogs::Answer DesktopDialogs::askSaveDiscardCancel(QWidget *parent, const QString &text, const QString &title)
{
    return ask(parent, text, title, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
               QMessageBox::Cancel);
}

void DesktopDialogs::beep()
{
    QApplication::beep();
}

void DesktopDialogs::runModal(QDialog &dialog)
{
    dialog.exec();
}

// Returns false only when the page cannot be read, which leaves the caller to tell the user. Once
// the page is readable the answer is true, whichever viewer shows it.
bool DesktopDialogs::openHelpFile(const QString &path, const QString &anchor)
{
    if (!QFileInfo(path).isReadable())
        return false;
    // Help never fails for want of a browser: the program has its own viewer.
    if (!OpenInDesktopViewer(path, anchor))
        HelpWindow::open(path, anchor);
    return true;
}

std::optional<double> DesktopDialogs::printerTextHeightTwips()
{
    return QtPrintDevice::defaultPrinterTextHeightTwips();
}

QString SuggestedPdfName(const QString &title)
{
    return tableexport::SuggestedFileName(title, QStringLiteral("pdf"));
}

QString DesktopDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                     const QString &filter, const QString &suffix)
{
    return AskSaveFileName(parent, caption, suggested, filter, suffix);
}

// Returns an empty text when the user cancels, which callers take as "do nothing". With the suffix
// "pdf", a typed "report" comes back as "report.pdf".
QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter,
                        const QString &suffix)
{
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the suffix itself, before its question whether to
    // replace an existing file; a desktop's own dialog may ask about the name
    // as typed instead, so Qt's is used.
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

std::unique_ptr<PrintDevice> DesktopDialogs::openPrintJob(QWidget *parent, const QString &title)
{
    return openJob(parent, title);
}

// Opens the default printer or, failing that, a PDF file the user names. The result is null when
// the user cancels the file dialog, so callers must test it before printing.
std::unique_ptr<QtPrintDevice> DesktopDialogs::openJob(QWidget *parent, const QString &title)
{
    // The parent may be destroyed before the job reports back. The guarded pointer then turns null
    // and the message appears without a parent. The callback also holds this object, which
    // therefore has to outlive the device.
    QPointer<QWidget> owner(parent);
    auto finished = [this, owner](bool, const QString &text) { message(owner, text, QStringLiteral("Printer")); };
    if (auto device = QtPrintDevice::forDefaultPrinter(title, finished))
        return device;
    // No printer on this computer: the report goes to a PDF file instead.
    const QString suggested = QDir::home().filePath(SuggestedPdfName(title));
    const QString path = saveFileName(parent, QStringLiteral("No printer: save the printout as a PDF"), suggested,
                                      QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return nullptr;
    return QtPrintDevice::forPdf(path, title, finished);
}

// endJob closes the job after its single image; a cancelled job prints nothing and shows no
// message.
void DesktopDialogs::printImage(QWidget *parent, const QImage &image, const QString &title)
{
    std::unique_ptr<QtPrintDevice> device = openJob(parent, title);
    if (!device)
        return;
    device->printImage(image);
    device->endJob();
}

// Turns the drawing into an image for printImage, for a Dialogs class that does not override this.
// The image has four times the size each way, so 600 by 400 becomes 2400 by 1600, which keeps
// lines and text sharp on paper.
void Dialogs::printDrawing(QWidget *parent, const Drawing &draw, const QSize &size, const QString &title)
{
    constexpr int scale = 4;
    QImage image(size * scale, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The drawing keeps working in the coordinates of size; the painter enlarges them to fill the
    // image.
    painter.scale(scale, scale);
    draw(painter);
    // The painter has to let go of the image before it is handed on.
    painter.end();
    printImage(parent, image, title);
}

// Hands the drawing itself to the device instead of going through the enlarged image of the base
// class.
void DesktopDialogs::printDrawing(QWidget *parent, const Drawing &draw, const QSize &size, const QString &title)
{
    std::unique_ptr<QtPrintDevice> device = openJob(parent, title);
    if (!device)
        return;
    device->printDrawing(draw, size);
    device->endJob();
}

// True means the file was written. False covers both a cancelled dialog and a failed write; the
// user has already been told of a failure, so the caller need not report it again.
bool SaveAs(Dialogs &dialogs, QWidget *parent, const SaveAsRequest &request,
            const std::function<bool(QIODevice &)> &write)
{
    const QString suggested = QDir::home().filePath(tableexport::SuggestedFileName(request.title, request.suffix));
    const QString path = dialogs.saveFileName(parent, request.caption, suggested, request.filter, request.suffix);
    if (path.isEmpty())
        return false;
    QString error;
    if (SaveWhole(path, write, &error))
        return true;
    dialogs.message(parent, tableexport::SaveFailed(path, error));
    return false;
}
