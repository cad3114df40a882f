/*
 * Shows message boxes, runs dialogs, opens help files and measures the default printer's text. The
 * message and the two questions go through ask, which turns the button pressed into an answer. The
 * printer is looked up anew for each measurement, so no state is kept between calls.
 */
#include "app/dialogs.h"

#include "app/look.h"
#include "core/printout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace {

// Enter takes Yes or Ok, while Escape or closing the box takes fallback. In askYesNo, Enter
// therefore answers Yes and Escape answers No.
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
    // An unreadable file gives false here, before the desktop is asked to start any viewer.
    if (!QFileInfo(path).isReadable())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<double> DesktopDialogs::printerTextHeightTwips()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid() || printer.resolution() <= 0)
        return std::nullopt;
    // The printer's standard font is the one a painter on it starts with.
    const QFontMetricsF metrics(QFont(), &printer);
    // The bounds of "abc" only test that the font has visible glyphs; the height returned is that
    // of the font's whole line.
    const double height = metrics.boundingRect(QStringLiteral("abc")).height() > 0 ? metrics.height() : 0.0;
    if (!(height > 0))
        return std::nullopt;
    // The metrics are in printer dots and an inch has 1440 twips: 100 dots at 600 dots per inch
    // give 240 twips.
    return height * 1440.0 / printer.resolution();
}

std::unique_ptr<PrintDevice> DesktopDialogs::openPrintJob(QWidget *, const QString &)
{
    return nullptr;
}

void DesktopDialogs::printImage(QWidget *, const QImage &, const QString &)
{
}
