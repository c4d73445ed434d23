#pragma once

// The rounded input box of the preferences: a text entry with a clear button that brings its default text back,
// or a secret entry with an eye button that reveals it (after the login check when useBiometric is set).
//
//     auto* name = new InputField(this);
//     name->setDefaultText(u"Linux"_s);                   // blanking the text brings "Linux" back
//     name->setText(prefs.displayName());
//     connect(name, &InputField::textChanged, ...);       // fires only on a real change
//
//     auto* secret = new InputField(this, InputField::Kind::secret);
//     secret->setLoginCheck(loginCheck, tr("reveal the secret"));   // optional
//
// Children for tests: "inputFieldEdit" (the CustomTextField), "inputFieldClear", "inputFieldEye".
#include "framework/ui/LoginCheck.h"

#include <QColor>
#include <QWidget>

class CustomTextField;
class QToolButton;

class InputField : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { text, secret };

    explicit InputField(QWidget* parent = nullptr, Kind kind = Kind::text);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    [[nodiscard]] QString defaultText() const { return m_defaultText; }
    void setDefaultText(const QString& defaultText);

    void setUppercase(bool uppercase);
    void setClaimFocus(bool claim);
    void setPlaceholderText(const QString& text);
    // Border line of the box, "field.border" unless set; an empty name leaves the box without one.
    void setBorderColorName(const QString& colorName);
    // Revealing the secret then needs the login check; `reason` is shown by the check.
    void setLoginCheck(LoginCheck check, const QString& reason);

    [[nodiscard]] Kind kind() const { return m_kind; }
    // True while a secret is hidden; it starts hidden every time the field is made.
    [[nodiscard]] bool isSecure() const { return m_isSecure; }
    [[nodiscard]] CustomTextField* editor() const { return m_edit; }

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void edited(const QString& text);
    void pressEye();
    void refreshButtons();
    [[nodiscard]] bool reservesButton() const;

    Kind m_kind;
    QString m_text;
    QString m_defaultText;
    QString m_borderColorName = QStringLiteral("field.border");
    LoginCheck m_loginCheck;
    QString m_authReason;
    bool m_useBiometric = false;
    bool m_isSecure = true;
    CustomTextField* m_edit;
    QToolButton* m_button;
};
