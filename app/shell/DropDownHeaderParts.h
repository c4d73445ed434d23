#pragma once

// The compact drop-down header's own pieces: a round symbol button (accent under the pointer) and the badge that
// tells which keychain is in use.
#include "framework/ui/KitButton.h"

#include <QWidget>

class MiniBarButton : public KitButton
{
    Q_OBJECT

public:
    // `shortcut` leads the tool tip ("Ctrl+O Open App").
    MiniBarButton(const QString& img, const QString& label, const QString& shortcut, QWidget* parent = nullptr);

    [[nodiscard]] bool isHovering() const { return m_hovering; }
    [[nodiscard]] QSize sizeHint() const override { return {32, 32}; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_img;
    bool m_hovering = false;
};

// With the Cloud Keychain off it is a button, as the sidebar's cloud-off symbol is, and a click tells why and how to
// switch it on; with it on there is nothing to act on and it only names the keychain.
class KeychainBadge : public KitButton
{
    Q_OBJECT

public:
    explicit KeychainBadge(bool cloud, QWidget* parent = nullptr);

    void setCloud(bool cloud);
    [[nodiscard]] bool isCloud() const { return m_cloud; }
    [[nodiscard]] QSize sizeHint() const override { return {32, 32}; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_cloud = false;
    bool m_hovering = false;
};
