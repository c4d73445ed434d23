#pragma once

// What the conversion sheet does, reachable without a display: the target keychain, converting with its outcome,
// and cancelling. "isMigrated" is written only when nothing is left to convert, so whatever stays behind is offered
// again at the next start.
#include <QString>
#include <functional>

class Migrator;
class NativeAlert;
class UserDefaults;

class ConversionSheetModel
{
public:
    struct Services
    {
        Migrator& migrator;
        NativeAlert& alert;
        UserDefaults& defaults;
        std::function<void(bool)> setNeedsMigration;
        std::function<void()> closeSheet;
        // The preference model's keychain switch, with all it entails.
        std::function<void(bool iCloudEnabled)> setICloudEnabled;
    };

    static inline const QString isMigratedKey = QStringLiteral("isMigrated");

    // `iCloudEnabled`: the stored keychain preference, the choice the sheet starts with.
    ConversionSheetModel(Services services, bool iCloudEnabled);

    [[nodiscard]] bool chainSelect() const { return m_chainSelect; }
    // The user picked the keychain that receives the tokens; it becomes the keychain in use.
    void choose(bool iCloud);
    // The keychain in use changed, whoever changed it (a switch this sheet made may have been undone): the tokens
    // go to the keychain in use, so that is the choice shown.
    void keychainSwitched(bool iCloud) { m_chainSelect = iCloud; }
    [[nodiscard]] int foundCount() const;

    // The sheet came on screen: a fresh count of errors.
    void appear();
    void convertTokens();
    void cancel();

    // The report after a conversion that left something behind; `remaining` items stay in the keychain.
    [[nodiscard]] static QString errorText(int importError, const QString& lastError, int remaining);

private:
    void close();

    Services m_services;
    bool m_chainSelect;
};
