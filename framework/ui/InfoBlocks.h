#pragma once

// The blocks of the information pages, so that every page shares one typography (InfoPageConfig) and one look:
//
//     layout->addWidget(new InfoPageHeader(u"bookmark"_s, tr("Legal"), tr("Privacy policy and more")));
//     layout->addWidget(new InfoLine(18, u"key"_s, tr("Your secrets stay in the keychain.")));
//     layout->addWidget(new InfoLine(16, u"2."_s, tr("Second step"), nullptr, /*bullet=*/true));
//     layout->addWidget(new InfoButton(u"person"_s, 20, tr("Terms of Use"), tr("You accept..."), [..] { ... }));
//
// Texts are shown as given (plain text, wrapped to the width).
#include "framework/ui/InfoPageConfig.h"
#include "framework/ui/KitButton.h"

#include <QWidget>
#include <functional>
#include <optional>

class MiniImage;
class QLabel;

class InfoPageHeader : public QWidget
{
    Q_OBJECT

public:
    InfoPageHeader(const QString& img, const QString& title, const QString& subtxt, QWidget* parent = nullptr,
                   const InfoPageConfig& config = InfoPageConfig::shared());
};

class InfoLine : public QWidget
{
    Q_OBJECT

public:
    // `img` is a symbol name, or with `bullet` a marker text ("1."), or empty for an indentation only.
    InfoLine(std::optional<qreal> imgsize, const QString& img, const QString& text, QWidget* subview = nullptr,
             bool bullet = false, QWidget* parent = nullptr, const InfoPageConfig& config = InfoPageConfig::shared());

    [[nodiscard]] std::optional<qreal> fontSize() const { return m_fsize; }

private:
    std::optional<qreal> m_fsize;
};

class InfoButton : public KitButton
{
    Q_OBJECT

public:
    InfoButton(const QString& img, qreal size, const QString& line1, const QString& line2, std::function<void()> action,
               QWidget* parent = nullptr);

    [[nodiscard]] bool isHovering() const { return m_hovering; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovering(bool hovering);
    void applyColors();

    bool m_hovering = false;
    MiniImage* m_image;
    QLabel* m_line1;
    QLabel* m_line2;
};
