/*
 * Draws the countdown as a half-transparent track with a rounded bar on it, sized and coloured
 * from the seconds left that secondsLeft reads from the shared timer. The timer's progressChanged
 * drives follow, which starts or stops a repaint timer and repaints a visible bar. Each animation
 * tick only calls update, and the paint reads the clock again, so every frame shows the current
 * moment. Showing the widget runs follow again, and hiding it stops the ticks.
 */
#include "app/tokens/CountdownBar.h"

#include "app/tokens/TokenViewServices.h"
#include "core/storage/TokenTimer.h"
#include "framework/ui/Palette.h"
#include "platform/dispatch/Clock.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

namespace {
constexpr int trackHeight = 14;
constexpr int barHeight = 8;
} // namespace

CountdownBar::CountdownBar(TokenViewServices services, TokenPlace place, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_place(place), m_animation(new QTimer(this))
{
    setObjectName(place == TokenPlace::mainWindow ? QStringLiteral("countdownBar")
                                                  : QStringLiteral("dropDownCountdownBar"));
    setAccessibleName(tr("Time left for the codes"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setTimerType(Qt::PreciseTimer);
    // 1000 / 16 is 62.5, which the int cast cuts to a 62 ms interval.
    m_animation->setInterval(static_cast<int>(1000.0 / CountdownBarRules::framesPerSecond));
    connect(m_animation, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(m_services.timer, &TokenTimer::progressChanged, this, &CountdownBar::follow);
}

QSize CountdownBar::sizeHint() const
{
    return {200, trackHeight};
}

bool CountdownBar::isAnimating() const
{
    return m_animation->isActive();
}

double CountdownBar::secondsLeft() const
{
    // A stopped countdown shows its progress as it stands, whatever the animation setting.
    if (!m_services.timer->isRunning())
        return m_services.timer->progress();
    if (m_services.prefs.useProgressAnimation())
        return CountdownBarRules::smoothSecondsLeft(m_services.timer->shownSecond(), m_services.clock->now());
    return m_services.timer->progress();
}

double CountdownBar::barWidth() const
{
    // From the width laid out now: a bar first laid out at width 0 grows with its track.
    return CountdownBarRules::barWidth(secondsLeft(), width());
}

// Rounding up keeps the colour on the whole second shown: 7.01 left rounds to 8 (progress), 6.2 to
// 7 (accent), 5.5 to 6 (accent), and exactly 5.0 to 5 (red).
CountdownBarRules::BarColour CountdownBar::barColour() const
{
    // The same seconds the width shows, so colour and width change together.
    return CountdownBarRules::colourFor(static_cast<int>(std::ceil(secondsLeft())));
}

void CountdownBar::follow()
{
    const bool animate = CountdownBarRules::animates(m_services.prefs.useProgressAnimation(),
                                                     m_services.timer->isRunning(), isVisible());
    // Starting and stopping only on a change keeps a running timer from being restarted by every
    // progress signal.
    if (animate && !m_animation->isActive())
        m_animation->start();
    else if (!animate && m_animation->isActive())
        m_animation->stop();
    // A hidden bar is not repainted; showEvent calls follow again when it comes back.
    if (isVisible())
        update();
}

void CountdownBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs after the base handler, so isVisible is already true and the animation can start.
    follow();
}

void CountdownBar::hideEvent(QHideEvent* event)
{
    // Stopped here because follow would still see the widget as visible at this point.
    m_animation->stop();
    QWidget::hideEvent(event);
}

void CountdownBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = Palette::color(u"gray.searchBackground", this);
    track.setAlphaF(0.5f);
    painter.fillRect(QRect(0, 0, width(), trackHeight), track);
    // A one-pixel line along the track's bottom edge.
    painter.fillRect(QRect(0, trackHeight - 1, width(), 1), Palette::color(u"gray.inactiveSelection", this));
    const bool barShown = m_place == TokenPlace::mainWindow ? m_services.prefs.enableProgressbar()
                                                            : m_services.prefs.enableToolProgressbar();
    // The track is drawn even when the bar itself is switched off for this place.
    if (!barShown)
        return;
    QString colour;
    switch (barColour()) {
    case CountdownBarRules::BarColour::progress:
        colour = QStringLiteral("progress");
        break;
    case CountdownBarRules::BarColour::accent:
        colour = QStringLiteral("accent");
        break;
    case CountdownBarRules::BarColour::red:
        colour = QStringLiteral("red.token");
        break;
    }
    QPainterPath bar;
    // Centred in the track: (14 − 8) / 2 = 3 px from the top, and a radius of 4 (half the bar's
    // height) rounds the ends fully.
    bar.addRoundedRect(QRectF(0, (trackHeight - barHeight) / 2.0, barWidth(), barHeight), 4, 4);
    painter.fillPath(bar, Palette::color(colour, this));
}
