#include "gui/kit/look.h"

#include <QFontMetrics>
#include <QLabel>

#include <QPalette>
#include <QWidget>

namespace look {

QColor color(quint32 bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

int px(int twips)
{
    // Rounded to the nearest pixel so that negative places (a grid at -45) work too.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

namespace {

// A font by its family list, the first that the computer has winning.
QFont fontOf(const QStringList &families, QFont::StyleHint hint, double points, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

QFont sansSerif(double points, bool bold)
{
    return fontOf({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                   QStringLiteral("Liberation Sans")},
                  QFont::SansSerif, points, bold);
}

QFont courierNew(double points, bool bold)
{
    QFont font = fontOf({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}, QFont::TypeWriter, points, bold);
    font.setFixedPitch(true);
    return font;
}

QFont arial(double points, bool bold)
{
    return fontOf({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, QFont::SansSerif, points, bold);
}

QFont timesNewRoman(double points, bool bold)
{
    return fontOf({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}, QFont::Serif, points, bold);
}

void setRoleColor(QWidget *widget, int role, quint32 bbggrr)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ColorRole(role), color(bbggrr));
    widget->setPalette(palette);
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

} // namespace look

namespace look {

void showFigure(QLabel *label, const QString &figure, double points)
{
    QFont font = label->font();
    font.setPointSizeF(points);
    const int room = label->contentsRect().width() - 2 * label->margin() - 2;
    while (font.pointSizeF() > 4 && QFontMetrics(font).horizontalAdvance(figure) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    label->setText(figure);
}

} // namespace look
