// The program's look: colours, twips and fonts.
#include "gui/kit/look.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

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

// The first family of the list that the computer has, looked up once per
// list: every font the forms make then names one family that exists, and
// Qt's matching does not try the missing ones again for each. Where none is
// installed the list stays whole, and the style hint finds a substitute.
// A family counts as installed under its own name, as the font database
// lists it: asking the database about a missing name has fontconfig run its
// substitution rules for it, about a millisecond per name at start-up,
// while the list's later names are the substitutes meant for it.
QStringList installedFamily(const QStringList &families)
{
    static QHash<QString, QStringList> resolved;
    const QString key = families.join(QLatin1Char('\n'));
    auto found = resolved.constFind(key);
    if (found != resolved.constEnd())
        return *found;
    static const QStringList installed = QFontDatabase::families();
    QStringList chosen = families;
    for (const QString &family : families)
        if (installed.contains(family, Qt::CaseInsensitive)) {
            chosen = QStringList{family};
            break;
        }
    resolved.insert(key, chosen);
    return chosen;
}

// The program's faces, each with the families that may draw it.
enum class Face { SansSerif, Courier, Arial, Times };

// A font of a face, the first of its families that the computer has
// winning. Each face, size and weight is made once and then handed out
// again: a form gives the same font to dozens of labels and boxes, and a
// shared font is also quickly found equal to its neighbours' when it is set.
QFont fontOf(Face face, double points, bool bold)
{
    struct Made {
        Face face;
        double points;
        bool bold;
        QFont font;
    };
    thread_local std::vector<Made> made;
    for (const Made &m : made)
        if (m.face == face && m.points == points && m.bold == bold)
            return m.font;
    QStringList families;
    QFont::StyleHint hint = QFont::SansSerif;
    switch (face) {
    case Face::SansSerif:
        families = {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans")};
        break;
    case Face::Courier:
        families = {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")};
        hint = QFont::TypeWriter;
        break;
    case Face::Arial:
        families = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
        break;
    case Face::Times:
        families = {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
        hint = QFont::Serif;
        break;
    }
    QFont font;
    font.setFamilies(installedFamily(families));
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    font.setBold(bold);
    if (face == Face::Courier)
        font.setFixedPitch(true);
    made.push_back({face, points, bold, font});
    return font;
}

} // namespace

QFont sansSerif(double points, bool bold)
{
    return fontOf(Face::SansSerif, points, bold);
}

QFont courierNew(double points, bool bold)
{
    return fontOf(Face::Courier, points, bold);
}

QFont arial(double points, bool bold)
{
    return fontOf(Face::Arial, points, bold);
}

QFont timesNewRoman(double points, bool bold)
{
    return fontOf(Face::Times, points, bold);
}

namespace {

// One palette for all palettes of the same solid colours. Fusion keeps the
// combo boxes and heading cells it has drawn, keyed by their palette's
// identity; every widget given colours of its own has a palette of its own,
// so a form's yellow boxes and grey headings were drawn afresh for each
// box, each heading and each opening. Drawn with the shared palette they
// are drawn once and then copied. A palette with any brush other than a
// plain colour is left as it is.
QPalette sharedPalette(const QPalette &palette)
{
    constexpr int roles = QPalette::NColorRoles;
    constexpr int groups = QPalette::NColorGroups;
    std::array<quint64, std::size_t(roles * groups)> colours{};
    for (int g = 0; g < groups; ++g)
        for (int r = 0; r < roles; ++r) {
            const QBrush &brush = palette.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
                return palette;
            colours[std::size_t(g * roles + r)] =
                brush.style() == Qt::NoBrush ? 0 : quint64(brush.color().rgba64()) | (quint64(1) << 63);
        }
    const QByteArray key(reinterpret_cast<const char *>(colours.data()), qsizetype(sizeof colours));
    thread_local QHash<QByteArray, QPalette> shared;
    if (const auto found = shared.constFind(key); found != shared.constEnd()) {
        // The colour group the widget is drawn in (disabled, inactive) is
        // the palette's own, not part of its colours: the shared copy takes
        // it over, so that a disabled box is drawn in its disabled colours
        // after an enabled one of the same colouring.
        QPalette same = *found;
        same.setCurrentColorGroup(palette.currentColorGroup());
        return same;
    }
    // A program shows a handful of colourings; a cache that grows past any
    // such number only starts again.
    if (shared.size() >= 256)
        shared.clear();
    shared.insert(key, palette);
    return palette;
}

// Fusion's own focus marks are a faint tint; this one can be seen on every
// colour the forms use.
class FocusFrameStyle : public QProxyStyle {
public:
    FocusFrameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect) {
            // Buttons ask for it inside their bevel: the frame goes round
            // the whole button instead.
            if (qobject_cast<const QAbstractButton *>(widget))
                return;
            drawFrame(painter, option->rect);
            return;
        }
        if (element == PE_PanelButtonCommand && qobject_cast<const QAbstractButton *>(widget)) {
            drawFlatPanel(painter, option);
        } else {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        if ((element == PE_PanelButtonCommand || element == PE_FrameLineEdit || element == PE_PanelLineEdit)
            && (option->state & State_HasFocus) && !insideComboBox(widget))
            drawFrame(painter, option->rect);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
            combo && control == CC_ComboBox) {
            QStyleOptionComboBox shared(*combo);
            shared.palette = sharedPalette(combo->palette);
            QProxyStyle::drawComplexControl(control, &shared, painter, widget);
        } else {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
        }
        if (control == CC_ComboBox && (option->state & State_HasFocus))
            drawFrame(painter, option->rect);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // A plain box round a label is a line of the text colour: drawn as
        // four filled strips, the same pixels as the stroked rectangle the
        // common style draws, without stroking a path for each label.
        if (element == CE_ShapedFrame && drawPlainBox(option, painter, widget))
            return;
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
            header && element == CE_HeaderSection) {
            QStyleOptionHeader shared(*header);
            shared.palette = sharedPalette(header->palette);
            QProxyStyle::drawControl(element, &shared, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    // A push button in its own colour, flat: the forms' buttons are of one
    // colour each, which Fusion's gradient and rounded edge only shade, and
    // a flat fill draws that colour exactly and quickly. Pressed it is a
    // shade darker, under the mouse a shade lighter; a dark line rims it.
    static void drawFlatPanel(QPainter *painter, const QStyleOption *option)
    {
        const QColor base = option->palette.color(QPalette::Button);
        QColor fill = base;
        if (option->state & (State_Sunken | State_On))
            fill = base.darker(110);
        else if ((option->state & State_MouseOver) && (option->state & State_Enabled))
            fill = base.lighter(106);
        const QRect r = option->rect;
        painter->fillRect(r.adjusted(1, 1, -1, -1), fill);
        const QColor rim = base.darker(160);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), rim);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), rim);
        painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), rim);
        painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), rim);
    }
    static bool drawPlainBox(const QStyleOption *option, QPainter *painter, const QWidget *widget)
    {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (!frame || frame->frameShape != QFrame::Box || (frame->state & (State_Sunken | State_Raised))
            || frame->lineWidth < 1 || (painter->renderHints() & QPainter::Antialiasing)
            || !painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::Raster
            || painter->deviceTransform().type() > QTransform::TxTranslate
            || painter->device()->devicePixelRatio() != 1)
            return false;
        const QColor line = frame->palette.color(widget ? widget->foregroundRole() : QPalette::WindowText);
        QRect r = frame->rect;
        for (int i = 0; i < frame->lineWidth && r.width() > 0 && r.height() > 0; ++i) {
            painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
            if (r.height() > 1)
                painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
            if (r.height() > 2) {
                painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), line);
                if (r.width() > 1)
                    painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), line);
            }
            r.adjust(1, 1, -1, -1);
        }
        return true;
    }
    static bool insideComboBox(const QWidget *widget)
    {
        return widget && widget->parentWidget() && widget->parentWidget()->inherits("QComboBox");
    }
    static void drawFrame(QPainter *painter, const QRect &rect)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        const QRect r = rect;
        const int w = FocusFrameWidth;
        painter->drawRect(QRect(r.left(), r.top(), r.width(), w));
        painter->drawRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w));
        painter->drawRect(QRect(r.left(), r.top(), w, r.height()));
        painter->drawRect(QRect(r.right() - w + 1, r.top(), w, r.height()));
        painter->restore();
    }
};

} // namespace

QStyle *createStyle()
{
    return new FocusFrameStyle();
}

namespace {

// The relative luminance of a colour and the contrast of two, as the web's
// accessibility guidelines count them.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrastOf(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text role that is drawn on a background role.
std::optional<QPalette::ColorRole> textRoleOn(int role)
{
    switch (role) {
    case QPalette::Window: return QPalette::WindowText;
    case QPalette::Base: return QPalette::Text;
    case QPalette::Button: return QPalette::ButtonText;
    default: return std::nullopt;
    }
}

} // namespace

QColor textOn(const QColor &background)
{
    return contrastOf(background, Qt::black) >= contrastOf(background, Qt::white) ? QColor(Qt::black)
                                                                                : QColor(Qt::white);
}

QColor disabledTextOn(const QColor &background)
{
    // A grey half way from the text towards the background, then closer to
    // the text until it reads clearly: dimmer than enabled text, never faint.
    const QColor text = textOn(background);
    for (int step = 50; step > 0; step -= 2) {
        const double t = step / 100.0;
        const QColor grey = QColor::fromRgbF(float(text.redF() + (background.redF() - text.redF()) * t),
                                             float(text.greenF() + (background.greenF() - text.greenF()) * t),
                                             float(text.blueF() + (background.blueF() - text.blueF()) * t));
        if (contrastOf(grey, background) >= DisabledContrast)
            return grey;
    }
    return text;
}

namespace {

// The text colours on a background, worked out once per colour: the forms
// set the same few colours on every one of their widgets.
struct TextColors {
    QColor enabled;
    QColor disabled;
};

const TextColors &textColorsOn(quint32 bbggrr)
{
    static QHash<quint32, TextColors> known;
    auto found = known.constFind(bbggrr);
    if (found == known.constEnd()) {
        const QColor background = color(bbggrr);
        found = known.insert(bbggrr, {textOn(background), disabledTextOn(background)});
    }
    return *found;
}

} // namespace

void setRoleColor(QWidget *widget, int role, quint32 bbggrr)
{
    QPalette palette = widget->palette();
    const QColor background = color(bbggrr);
    const auto colorRole = QPalette::ColorRole(role);
    const bool isText = role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText;
    palette.setColor(colorRole, background);
    // Wherever the program sets a background it sets the text drawn on it,
    // so that a dark desktop theme does not put light text on cyan or yellow.
    // A text colour set of its own (black, say) stays as it was set.
    if (const auto textRole = textRoleOn(role); textRole && !isText) {
        const TextColors &text = textColorsOn(bbggrr);
        palette.setColor(*textRole, text.enabled);
        palette.setColor(QPalette::Disabled, *textRole, text.disabled);
        if (*textRole == QPalette::Text)
            palette.setColor(QPalette::PlaceholderText, text.disabled);
    }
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

void showBoxText(QLineEdit *box, const QString &text)
{
    if (text.size() > box->maxLength())
        box->setMaxLength(int(text.size()));
    box->setText(text);
}

void fitLabelToText(QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || label->textFormat() != Qt::PlainText || label->margin() != 0
        || label->indent() != 0 || text.contains(QLatin1Char('&')) || label->layout()) {
        label->adjustSize();
        return;
    }
    label->ensurePolished();
    // What QLabel measures for its size hint: the text's bounds in a box
    // 2000 pixels wide less the label's margins (its frame among them),
    // aligned without centring, plus those margins.
    const QMargins margins = label->contentsMargins();
    const int room = 2000 - margins.left() - margins.right();
    const int align = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()))
                      & ~int(Qt::AlignVCenter | Qt::AlignHCenter);
    const QRect bounds = label->fontMetrics().boundingRect(0, 0, room, 2000, align, text);
    const QSize size(bounds.width() + margins.left() + margins.right(),
                     bounds.height() + margins.top() + margins.bottom());
    label->resize(size.expandedTo(label->minimumSize()));
}

void fitBoxFont(QLineEdit *box, double points)
{
    QFont font = box->font();
    font.setPointSizeF(points);
    // The frame and the text margins on both sides.
    const int room = box->width() - 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) - 6;
    const QString text = box->text();
    while (font.pointSizeF() > 4 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font != box->font())
        box->setFont(font);
}

} // namespace look
