#pragma once

// A row of optional text followed by a clickable, accent-coloured title, held at the leading edge:
//
//     new LinkButton(tr("Read more in"), tr("the FAQ"), [menu] { menu->navigate(page); }, this);   // in-app page
//     LinkButton::openingUrl(QString(), tr("Website"), u"https://example.org"_s, this);          // an address
//
// The title is a real button (Tab, Space, Enter); its objectName is "linkButtonTitle". Where the row cannot hold it,
// the title is cut with "…" and shows whole in its tooltip, so a link never widens its page.
#include "framework/ui/KitButton.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class LinkTitle : public KitButton
{
    Q_OBJECT

public:
    explicit LinkTitle(const QString& text, QWidget* parent = nullptr);
    // A symbol before the title, in the title's colour; empty for none.
    void setSymbol(const QString& name);
    [[nodiscard]] QString symbol() const { return m_symbol; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // The title as it shows at the present width: whole, or cut with "…".
    [[nodiscard]] QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] int symbolWidth() const;
    [[nodiscard]] QRect textRect() const;

    QString m_symbol;
};

class LinkButton : public QWidget
{
    Q_OBJECT

public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    LinkButton(const QString& txt, const QString& buttonText, std::function<void()> action, QWidget* parent = nullptr);

    // Opens `urlString` with `opener` (the desktop's handler by default); text that is no valid address opens
    // nothing and is logged.
    static LinkButton* openingUrl(const QString& txt, const QString& buttonText, const QString& urlString,
                                  QWidget* parent = nullptr, UrlOpener opener = {});

    [[nodiscard]] LinkTitle* title() const { return m_title; }

private:
    LinkTitle* m_title;
};
