// The start-up anchor: a bare Qt window of 15 buttons bearing the main
// menu's captions over a plain blue one, ended right after the buttons'
// window's first paint; built with BARE_WINDOW_ASKS_PRINTER it asks the
// default printer for the height of its standard font after that paint, as a
// plain program would, and ends once it has the answer.
#include "firstpaint.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#ifdef BARE_WINDOW_ASKS_PRINTER
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#endif
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program shows a plain blue window of the menu's size behind the
    // menu, and shows it first: so does the anchor.
    QWidget backdrop;
    backdrop.setWindowFlag(Qt::WindowStaysOnBottomHint, true);
    backdrop.resize(632, 424);
    QPalette blue = backdrop.palette();
    blue.setColor(QPalette::Window, Qt::blue);
    backdrop.setPalette(blue);
    QWidget window;
    window.resize(632, 424);
    // The menu's own captions, access keys included, so that the anchor
    // lays out, shapes and draws the same texts as the menu does.
    const char *const captions[15] = {"Planning your &Savings",      "&Investment Manager",
                                      "Planning your &401(k)",       "&Net Worth",
                                      "Planning your &Retirement",   "&Find Annual Compound Growth",
                                      "Sa&vings Comparisons",        "&Kestrova",
                                      "Amount of &Capital Required", "&How to Use the Program",
                                      "&Payment on a Loan",          "&About...",
                                      "&Mortgages",                  "Prin&ter Fonts",
                                      "E&xit Ledgerwick"};
    for (int i = 0; i < 15; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(captions[i]), &window);
        button->setGeometry(66 + (i % 2) * 280, 15 + (i / 2) * 51, 230, 33);
    }
#ifdef BARE_WINDOW_ASKS_PRINTER
    const bool untilPrinter = true;
    {
        // Queued from the paint, as the program queues its own query.
        struct AskAfterPaint : QObject {
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && !asked) {
                    asked = true;
                    QTimer::singleShot(0, [] {
                        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
                        if (!info.isNull()) {
                            QPrinter printer(info, QPrinter::HighResolution);
                            volatile double height = QFontMetricsF(QFont(QStringLiteral("Liberation Serif"), 12),
                                                                   &printer).height();
                            (void)height;
                        }
                    });
                }
                return false;
            }
            bool asked = false;
        };
        window.installEventFilter(new AskAfterPaint);
    }
#else
    const bool untilPrinter = false;
#endif
    new QuitAfterFirstPaint(&window, untilPrinter ? QuitAfterFirstPaint::AfterWhatPaintQueued
                                                  : QuitAfterFirstPaint::Now);
    backdrop.show();
    window.show();
    return app.exec();
}
