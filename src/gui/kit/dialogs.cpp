#include "gui/kit/dialogs.h"

#include "gui/kit/look.h"
#include "gui/kit/qtprintdevice.h"
#include "core/printout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {

Dialogs::Answer ask(QWidget *parent, const QString &text, const QString &title,
                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton fallback)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, buttons, parent);
    box.setDefaultButton(buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok);
    box.setEscapeButton(fallback);
    switch (box.exec()) {
    case QMessageBox::Yes: return Dialogs::Answer::Yes;
    case QMessageBox::No: return Dialogs::Answer::No;
    case QMessageBox::Ok: return Dialogs::Answer::Ok;
    default: return Dialogs::Answer::Cancel;
    }
}

} // namespace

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

void DesktopDialogs::beep()
{
    QApplication::beep();
}

void DesktopDialogs::runModal(QDialog &dialog)
{
    dialog.exec();
}

bool DesktopDialogs::openHelpFile(const QString &path)
{
    if (!QFileInfo(path).isReadable())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<double> DesktopDialogs::printerTextHeightTwips()
{
    return QtPrintDevice::defaultPrinterTextHeightTwips();
}

QString SuggestedPdfName(const QString &title)
{
    QString name;
    for (const QChar c : title) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            name += c;
        else if (!name.isEmpty() && !name.endsWith(QLatin1Char(' ')))
            name += QLatin1Char(' ');
    }
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Report");
    return name + QStringLiteral(".pdf");
}

QString AskPdfPath(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, QStringLiteral("No printer: save the printout as a PDF"), suggested,
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the suffix itself, before its question whether to
    // replace an existing file; a desktop's own dialog may ask about the name
    // as typed instead, so Qt's is used.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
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

std::unique_ptr<QtPrintDevice> DesktopDialogs::openJob(QWidget *parent, const QString &title)
{
    QPointer<QWidget> owner(parent);
    auto finished = [this, owner](bool, const QString &text) { message(owner, text, QStringLiteral("Printer")); };
    if (auto device = QtPrintDevice::forDefaultPrinter(title, finished))
        return device;
    // No printer on this computer: the report goes to a PDF file instead.
    const QString suggested = QDir::home().filePath(SuggestedPdfName(title));
    const QString path = AskPdfPath(parent, suggested);
    if (path.isEmpty())
        return nullptr;
    return QtPrintDevice::forPdf(path, title, finished);
}

void DesktopDialogs::printImage(QWidget *parent, const QImage &image, const QString &title)
{
    std::unique_ptr<QtPrintDevice> device = openJob(parent, title);
    if (!device)
        return;
    device->printImage(image);
    device->endJob();
}
