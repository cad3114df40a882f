// The start-up anchor: a bare Qt window of 15 buttons, ended right after its
// first paint.
#include "firstpaint.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(632, 424);
    for (int i = 0; i < 15; ++i) {
        auto *button = new QPushButton(QStringLiteral("Button %1").arg(i + 1), &window);
        button->setGeometry(66 + (i % 2) * 280, 15 + (i / 2) * 51, 230, 33);
    }
    new QuitAfterFirstPaint(&window);
    window.show();
    return app.exec();
}
