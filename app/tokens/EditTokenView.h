#pragma once

// The edit-token page: the selected token's issuer, username and advanced options, with a QR backup offered first.
// The secret cannot be changed here and is always kept; the stored token is never absent while it is rewritten.
#include "app/tokens/TokenViewServices.h"
#include "core/token/TokenModel.h"

#include <QWidget>

class AdvancedOptionsView;
class ElidedLabel;
class FormField;
class QLabel;
class StandardButton;

class EditTokenView : public QWidget
{
    Q_OBJECT

public:
    explicit EditTokenView(TokenViewServices services, QWidget* parent = nullptr);
    ~EditTokenView() override;

    void updateToken();
    // Loads the selected token into the form again.
    void reloadToken();
    void backupTokenQR();

    [[nodiscard]] FormField* issuerField() const { return m_issuer; }
    [[nodiscard]] FormField* usernameField() const { return m_username; }

private:
    void loadSelectedToken();
    void pull();
    [[nodiscard]] TokenModelPtr selectedToken() const;
    // Another device changed the token first, or took it from the Cloud Keychain: the user is told, and the page
    // follows the stored token.
    void overtaken();
    // Once the list no longer holds the token, the page says so and keeps what was typed, with the way back.
    void followList();

    TokenViewServices m_services;
    QString m_tokenHash;
    // The token left the list elsewhere: nothing is left to update or reset.
    bool m_gone = false;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    QWidget* m_goneNotice;
    QLabel* m_goneText;
    FormField* m_issuer;
    FormField* m_username;
    AdvancedOptionsView* m_advanced;
    StandardButton* m_reset;
    StandardButton* m_update;
};
