#pragma once

// The thin countdown above the token list: a track with a bar whose width follows the seconds left in the shared
// cycle. It jumps once per second, or shrinks smoothly at 16 frames a second when "useProgressAnimation" is on;
// nothing ticks while it is off screen or the countdown stands still.
#include "app/tokens/CountdownBarRules.h"
#include "app/tokens/TokenViewServices.h"

#include <QWidget>

class QTimer;

class CountdownBar : public QWidget
{
    Q_OBJECT

public:
    CountdownBar(TokenViewServices services, TokenPlace place, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool isAnimating() const;
    // The bar's width and colour as drawn now.
    [[nodiscard]] double barWidth() const;
    [[nodiscard]] CountdownBarRules::BarColour barColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    [[nodiscard]] double secondsLeft() const;

    TokenViewServices m_services;
    TokenPlace m_place;
    QTimer* m_animation;
};
