#pragma once

// The dialog that shows an AlertContent: symbol, bold title, message, optional small explanation and suppression
// checkbox, and the buttons in a row with the first (default) button at the trailing end. The texts' column is as
// wide as the title on one line, and wider where the texts would otherwise break a line inside a name or a path,
// as far as the screen allows; on a screen too narrow for that, a path breaks only after its slashes. A name on a
// button widens the alert up to a bound and never past the screen; beyond that its label is cut with "…" by the
// Elide rule, its closing quote kept. Message and explanation scroll where they would stand taller than the screen.
// Children for tests: "alertButton0", "alertButton1", ... in content order, "alertSuppression" and "alertScroll".
#include "framework/ui/AlertContent.h"
#include "framework/ui/KitDialog.h"

class QCheckBox;
class QVBoxLayout;
class StandardButton;

class AlertDialog : public KitDialog
{
    Q_OBJECT

public:
    explicit AlertDialog(const AlertContent& content, QWidget* parent = nullptr);

    [[nodiscard]] AlertAnswer answer() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // As narrow as an alert gets.
    static constexpr int kLeastWidth = 380;
    // As wide as a name on a button makes an alert, where its texts leave it narrower and the screen has room.
    static constexpr int kWidestForAButton = 640;

    // Sizes the texts' column, `besideTexts` being the width the rest of a row takes; returns its width.
    int fitTexts(int besideTexts);
    // Cuts the widest labels until the button row, `spacing` apart, fits beside `besideRow` in `most` or the screen;
    // returns the row's width.
    int fitButtons(const QList<StandardButton*>& buttons, int spacing, int besideRow, int most);
    // Where the alert would stand taller than its screen, puts `body` (message and explanation) into the one scroll
    // area in `texts`, as tall as the room leaves.
    void fitHeight(QVBoxLayout& texts, QWidget& body);
    void choose(int index);

    AlertContent m_content;
    int m_chosen = -1;
    QCheckBox* m_suppression = nullptr;
};
