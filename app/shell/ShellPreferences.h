#pragma once

// The preferences the shell reads and writes, by their stored keys. The preference model implements it; until it
// is wired, the device's defaults with the documented default values stand in.
#include <QObject>
#include <QString>

class UserDefaults;

class ShellPreferences : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual bool flag(const QString& key) const = 0;
    // Stores and saves the value.
    virtual void setFlag(const QString& key, bool value) = 0;
    // Switches the keychain in use, with everything a switch entails.
    virtual void setCloudEnabled(bool enabled) = 0;
    // Opens the preferences on their first page.
    virtual void selectFirstPage() = 0;

Q_SIGNALS:
    void changed(const QString& key);
};

class DefaultsPreferences final : public ShellPreferences
{
    Q_OBJECT

public:
    explicit DefaultsPreferences(UserDefaults& defaults, QObject* parent = nullptr);

    bool flag(const QString& key) const override;
    void setFlag(const QString& key, bool value) override;
    void setCloudEnabled(bool enabled) override;
    void selectFirstPage() override {}

private:
    UserDefaults& m_defaults;
};
