#pragma once

// The small text under a setting that says what it does: in the primary colour while the setting can be used, in
// the secondary colour while it is greyed out; it follows the theme.
#include <QLabel>

class PrefsExplanation : public QLabel
{
    Q_OBJECT

public:
    explicit PrefsExplanation(const QString& text, QWidget* parent = nullptr);

    void setActive(bool active);

protected:
    void changeEvent(QEvent* event) override;

private:
    void colour();

    bool m_active = true;
    bool m_colouring = false;
};
