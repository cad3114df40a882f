// What a screen reader learns of the program's windows.
#include "gui/kit/access.h"

#include "gui/kit/chartwidget.h"
#include "gui/kit/formbase.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <limits>
#include <optional>

namespace a11y {

QString Spoken(const QString &caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

namespace {

// The input boxes a label can name: text boxes (not the text of a combo
// box, which is named with its box) and combo boxes.
bool isInputBox(const QWidget *widget)
{
    if (qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    if (qobject_cast<const QLineEdit *>(widget))
        return !qobject_cast<const QComboBox *>(widget->parentWidget())
               && !qobject_cast<const QAbstractSpinBox *>(widget->parentWidget());
    return false;
}

bool hasBuddyLabel(const QWidget *box)
{
    const QWidget *parent = box->parentWidget();
    if (!parent)
        return false;
    const auto labels = parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (const QLabel *label : labels)
        if (label->buddy() == box)
            return true;
    return false;
}

// How far a label lies from a box it may name: 0 when the box stands in the
// label (the forms draw their boxes over their labels), else the gap to a
// label straight above or straight to the left; nothing for any other label.
std::optional<int> distance(const QRect &label, const QRect &box)
{
    if (label.intersects(box))
        return 0;
    const bool overlapsAcross = label.left() < box.right() && box.left() < label.right();
    const bool overlapsDown = label.top() < box.bottom() && box.top() < label.bottom();
    if (overlapsAcross && label.bottom() < box.top())
        return box.top() - label.bottom();
    if (overlapsDown && label.right() < box.left())
        return box.left() - label.right();
    return std::nullopt;
}

// A label holds a figure, not a name, when its text starts with a digit,
// a sign or a point.
bool holdsFigure(const QString &spoken)
{
    if (spoken.isEmpty())
        return true;
    const QChar c = spoken.front();
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('+');
}

constexpr int kMostPixelsAway = 40;

} // namespace

void NameBoxesByLabels(QWidget *window)
{
    // The labels that may name a box, with what they say, read once for
    // each parent: a form holds a few boxes among many labels.
    struct Naming {
        QLabel *label;
        QString spoken;
    };
    QHash<QWidget *, QList<Naming>> namings;
    const auto namingsOf = [&namings](QWidget *parent) -> const QList<Naming> & {
        auto found = namings.find(parent);
        if (found == namings.end()) {
            QList<Naming> list;
            const auto labels = parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
            for (QLabel *label : labels)
                if (QString spoken = Spoken(label->text()); !label->isHidden() && !holdsFigure(spoken))
                    list.append({label, std::move(spoken)});
            found = namings.insert(parent, list);
        }
        return *found;
    };
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *box : widgets) {
        // A box that has its label, or that its form named for what it
        // holds, is left as it is.
        if (!isInputBox(box) || box->window() != window || hasBuddyLabel(box) || !box->accessibleName().isEmpty())
            continue;
        const Naming *best = nullptr;
        int bestDistance = std::numeric_limits<int>::max();
        for (const Naming &naming : namingsOf(box->parentWidget())) {
            // A label that names a box already names no other.
            if (naming.label->buddy())
                continue;
            const auto d = distance(naming.label->geometry(), box->geometry());
            if (d && *d < bestDistance && *d <= kMostPixelsAway) {
                best = &naming;
                bestDistance = *d;
            }
        }
        if (!best)
            continue;
        // A caption holding "&" would turn into an access key as a buddy.
        if (!best->label->text().contains(QLatin1Char('&')))
            best->label->setBuddy(box);
        box->setAccessibleName(best->spoken);
        if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit()
            && combo->lineEdit()->accessibleName().isEmpty())
            combo->lineEdit()->setAccessibleName(box->accessibleName());
    }
}

void TabInPlaceOrder(QWidget *window, int barTop)
{
    QList<QWidget *> controls;
    const auto children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        if (child->focusPolicy() & Qt::TabFocus)
            controls.append(child);
    std::stable_sort(controls.begin(), controls.end(), [barTop](const QWidget *a, const QWidget *b) {
        const bool aBar = a->y() >= barTop;
        const bool bBar = b->y() >= barTop;
        if (aBar != bBar)
            return !aBar;
        if (a->x() != b->x())
            return a->x() < b->x();
        return a->y() < b->y();
    });
    for (int i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}

namespace {

// The chart as a screen reader sees it: its description is written when
// the reader asks for it.
class ChartAccessible : public QAccessibleWidget {
public:
    explicit ChartAccessible(ChartWidget *chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return static_cast<const ChartWidget *>(widget())->description();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *roleFactory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("FormBase") || className == QLatin1String("HelpWindow"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto *chart = qobject_cast<ChartWidget *>(widget); chart && className == QLatin1String("ChartWidget"))
        return new ChartAccessible(chart);
    return nullptr;
}

} // namespace

void InstallRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace a11y
