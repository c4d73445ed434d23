#pragma once

// The export lock over the application's login check and its "protectExport" setting.
#include "app/importexport/ExportLogin.h"

class BiometricLogin;
class PreferencesUIModel;

class BiometricExportLogin : public ExportLogin
{
    Q_OBJECT

public:
    BiometricExportLogin(BiometricLogin& login, PreferencesUIModel& preferences, QObject* parent = nullptr);

    [[nodiscard]] bool isLoggedIn() const override;
    [[nodiscard]] bool protectExport() const override;
    void authenticate(const QString& reason) override;
    void logout() override;

private:
    BiometricLogin& m_login;
    PreferencesUIModel& m_preferences;
};
