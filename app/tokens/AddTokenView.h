#pragma once

// The add-token page: issuer, username and Base32 secret, the advanced options, and "Add Token". A new token with
// the name of a stored one replaces it only after the user says so; what is wrong with a typed secret shows under it.
#include "app/tokens/TokenViewServices.h"
#include "core/token/TokenModel.h"

#include <QWidget>

class AdvancedOptionsView;
class FormField;
class QLabel;
class StandardButton;

class AddTokenView : public QWidget
{
    Q_OBJECT

public:
    explicit AddTokenView(TokenViewServices services, QWidget* parent = nullptr);
    ~AddTokenView() override;

    // "Add Token" and Return: saves, or asks, or says why not.
    void addToken();
    void clear();

    [[nodiscard]] FormField* issuerField() const { return m_issuer; }
    [[nodiscard]] FormField* usernameField() const { return m_username; }
    [[nodiscard]] FormField* secretField() const { return m_secret; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pull();
    // `replacing`: the stored token the user agreed to replace, as the question named it.
    void save(const TokenModelPtr& replacing);

    TokenViewServices m_services;
    FormField* m_issuer;
    FormField* m_username;
    FormField* m_secret;
    QLabel* m_localNotice;
    AdvancedOptionsView* m_advanced;
    StandardButton* m_clear;
    StandardButton* m_add;
};
