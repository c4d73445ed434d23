#pragma once

// What the information texts say about this build and this device: version, contact, and where the files live.
#include <QString>

struct InfoSettings
{
    QString version{};     // the short version, e.g. "1.0.0"
    QString build{};       // the build number
    QString contactMail{}; // the project's mail address; empty: the page says how to reach the project instead
    QString reviewUrl{};   // where users leave a review; empty: no review button
    QString dataFolder{};  // the device's data folder, holding the Local Keychain
    QString cloudFolder{}; // the cloud account folder; empty when there is no account

    struct Folders
    {
        QString data;
        QString cloudAccount; // empty: no account
    };

    // A "mailto:" address to the contact with the subject "Orvane"; empty while there is no contact address.
    [[nodiscard]] QString contactMailUrl() const;

    // The build's settings (CMake cache variables) and the folders of the running device.
    static InfoSettings current();
    // Told once by the start-up that builds the device; until then the texts name no folder.
    static void setDeviceFolders(const Folders& folders);
};
