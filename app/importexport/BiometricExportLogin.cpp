/*
 * Adapts the application's login check and its preferences to the ExportLogin interface: each
 * query and action forwards to one of them, and their change signals are passed on as
 * ExportLogin's own signals.
 */
#include "app/importexport/BiometricExportLogin.h"

#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/PreferencesUIModel.h"

// Holds references only, so the login and the preferences must outlive this object.
BiometricExportLogin::BiometricExportLogin(BiometricLogin& login, PreferencesUIModel& preferences, QObject* parent)
    : ExportLogin(parent), m_login(login), m_preferences(preferences)
{
    connect(&m_login, &BiometricLogin::isLoggedInChanged, this, &ExportLogin::loggedInChanged);
    connect(&m_preferences, &PreferencesUIModel::protectExportChanged, this, &ExportLogin::protectExportChanged);
}

bool BiometricExportLogin::isLoggedIn() const
{
    return m_login.isLoggedIn();
}

bool BiometricExportLogin::protectExport() const
{
    return m_preferences.protectExport();
}

void BiometricExportLogin::authenticate(const QString& reason)
{
    m_login.authenticate(reason);
}

void BiometricExportLogin::logout()
{
    m_login.logout();
}
