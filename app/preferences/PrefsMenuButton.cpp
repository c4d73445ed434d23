/*
 * Paints a page button by hand. Whether it is selected is read from the model's selectedMenu, and
 * every button repaints on selectedMenuChanged. A click asks the blocker before it sets the
 * selected menu. sizeHint and paintEvent share the padding and symbol constants below, so the
 * symbol and title fit inside the size that was asked for.
 */
#include "app/preferences/PrefsMenuButton.h"

#include "app/preferences/PrefsPages.h"
#include "app/preferences/prefsBlocker.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/Palette.h"
#include "framework/ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int padding = 6;
constexpr int symbolHeight = 22;
// The height of the symbol's area and the smallest width a button takes.
constexpr int minWidth = 60;
constexpr qreal radius = 8;

} // namespace

PrefsMenuButton::PrefsMenuButton(PreferencesUIModel& prefs, prefsSwitcher menuItem, prefsBlocker& blocker,
                                 QWidget* parent)
    : QAbstractButton(parent), m_prefs(prefs), m_menuItem(menuItem), m_blocker(blocker)
{
    // The object name, title and accessible name all come from PrefsPages for this page.
    setObjectName(PrefsPages::buttonName(menuItem));
    setText(PrefsPages::title(menuItem));
    setAccessibleName(text());
    // Reached with Tab; a click should not leave a focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    FocusRing::attach(this, radius);
    setFont(Fonts::system(8.5));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &PrefsMenuButton::choose);
    // Every button repaints on a selection change, so the previously selected button also loses
    // its fill.
    connect(&m_prefs, &PreferencesUIModel::selectedMenuChanged, this, qOverload<>(&QWidget::update));
}

bool PrefsMenuButton::isSelected() const
{
    return m_prefs.selectedMenu() == m_menuItem;
}

void PrefsMenuButton::choose()
{
    // If the blocker refuses, the selection stays unchanged and so does the button's fill.
    if (m_blocker.allowsSwitch())
        m_prefs.setSelectedMenu(m_menuItem);
}

QSize PrefsMenuButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // For example, a title 70 pixels wide gives max(60, 70 + 12 + 4) = 86. With a font height of
    // 15, the height is max(40, 22 + 15 + 12 - 4) = 45.
    const int width = std::max(minWidth, metrics.horizontalAdvance(text()) + 2 * padding + 4);
    return {width, std::max(40, symbolHeight + metrics.height() + 2 * padding - 4)};
}

void PrefsMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    QPainterPath shape;
    // The half-pixel inset keeps the antialiased edge inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(
        shape, Palette::color(selected ? u"preferences.button.selected" : u"preferences.button.background", this));

    const QColor foreground = Palette::color(selected ? u"preferences.button.selected.blue" : u"label.secondary", this);
    // The area sits 2 pixels higher than the padding alone would place it. The symbol takes its
    // top 18 pixels (symbolHeight - 4).
    const QRect area = rect().adjusted(padding, padding - 2, -padding, -padding + 2);
    const QRect symbolRect(area.left(), area.top(), area.width(), symbolHeight - 4);
    const QPixmap symbol =
        Symbols::pixmap(PrefsPages::symbol(m_menuItem), symbolRect.size(), foreground, devicePixelRatioF());
    painter.drawPixmap(symbolRect.topLeft(), symbol);
    painter.setPen(foreground);
    painter.setFont(font());
    // The title begins 2 pixels under the symbol and fills the rest of the area, centred
    // horizontally.
    painter.drawText(QRect(area.left(), symbolRect.bottom() + 2, area.width(), area.bottom() - symbolRect.bottom() - 2),
                     Qt::AlignHCenter | Qt::AlignTop, text());
}
