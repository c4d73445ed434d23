#pragma once

// The main window's content while Orvane is locked: says so and offers one way in, the "Authenticate" button, which
// Return and Enter press too.
#include <QSize>
#include <QString>
#include <QWidget>

class BiometricLogin;
class StandardButton;

class LockScreen : public QWidget
{
    Q_OBJECT

public:
    // The size without a saved main-window frame.
    static constexpr QSize defaultSize{450, 550};

    // The reason the check shows.
    [[nodiscard]] static QString reason();
    // Whether a key starts the check: Return and keypad Enter only.
    [[nodiscard]] static bool startsCheck(int key);

    // `header` (the logo block) goes on top and is owned from then on; may be null.
    LockScreen(BiometricLogin& login, QWidget* header, QWidget* parent = nullptr);

    // The main window's saved size, when there is one.
    void setPreferredSize(QSize size);
    [[nodiscard]] QSize sizeHint() const override { return m_size; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void authenticate();

    BiometricLogin& m_login;
    StandardButton* m_button;
    QSize m_size = defaultSize;
};
