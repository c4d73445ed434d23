#pragma once

// A label for a name: as wide as the whole text when there is room, and cut by the Elide rule when the layout gives it
// less, the whole text then in its tooltip. One line, unless it wraps: then it takes as many lines as the layout gives
// it room for, broken at blanks where a word fits its line, and the last one is cut. Its text() is what shows; its
// accessible name is the whole text. A name set off screen is cut when the label shows; till then text() is whole.
#include "framework/ui/ElidedName.h"

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // `frame` holds "%1" where `name` goes; only the name gives way.
    void setName(const QString& name, const QString& frame = QStringLiteral("%1"));
    // A token's "Issuer (account)" (ElidedName::of) gives way in its issuer first.
    void setName(const ElidedName& name);
    // Wrapping, it asks for the lines the whole text takes at its width.
    void setWrapping(bool wrapping);
    [[nodiscard]] QString fullText() const { return m_name.whole(); }
    [[nodiscard]] bool isElided() const { return m_cut; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return m_wrapping; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] int heightOf(int lines) const;
    void elideWhenShown();
    void elide();
    void present(const QString& shown, bool cut);

    ElidedName m_name;
    bool m_wrapping = false;
    bool m_cut = false;
    // The whole text stands, to be cut when the label shows.
    bool m_uncut = false;
};
