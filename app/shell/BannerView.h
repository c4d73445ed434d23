#pragma once

// The change-message banner laid over the top of the main window's page: the sender's platform symbol, its device
// name and what it did, and, while the pointer rests on it, the "Don't display notifications" box. Its life is the
// BannerController's; closing clears the sheet's message and the banner folds away.
#include "app/shell/BannerController.h"

#include <QWidget>

class CKMessage;
class Clock;
class ElidedLabel;
class NotificationSheet;
class PageRouter;
class PreferencesUIModel;
class QCheckBox;
class QLabel;
class QVariantAnimation;

class BannerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sideMargin = 8;
    static constexpr int liftedBy = 10;

    // Shows a banner on `router` for every message the sheet gets (one at a time, a new one replacing the old), and
    // for the message on show now.
    static void attach(PageRouter& router, NotificationSheet& sheet, Clock& clock, PreferencesUIModel& prefs);

    BannerView(const CKMessage& message, NotificationSheet& sheet, Clock& clock, PreferencesUIModel& prefs,
               QWidget* parent = nullptr);

    [[nodiscard]] BannerController& controller() { return m_controller; }
    // The sender's name and the line as they show: each cut with "…" where the banner cannot hold it.
    [[nodiscard]] QString deviceName() const;
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followHeight(int height);
    void folded();

    BannerController m_controller;
    QString m_symbol;
    QLabel* m_icon;
    ElidedLabel* m_device;
    ElidedLabel* m_text;
    QWidget* m_checkboxRow;
    QCheckBox* m_hide;
    QVariantAnimation* m_animation;
    bool m_appeared = false;
};
