#pragma once

// What the export lock needs of the device owner's login and of the "protectExport" preference.
#include <QObject>
#include <QString>

class ExportLogin : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual bool isLoggedIn() const = 0;
    [[nodiscard]] virtual bool protectExport() const = 0;
    // Asks for the login; the outcome arrives as loggedInChanged.
    virtual void authenticate(const QString& reason) = 0;
    virtual void logout() = 0;

Q_SIGNALS:
    void loggedInChanged(bool loggedIn);
    void protectExportChanged(bool protectExport);
};
