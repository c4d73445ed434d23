#pragma once

// The preference values the token views read, each at the moment of use, from whatever store the host hands in.
#include <QString>
#include <QVariant>
#include <functional>

class TokenPreferences
{
public:
    using Reader = std::function<QVariant(const QString& key)>;

    // Keys the reader leaves unanswered (an invalid QVariant) take the application's defaults.
    explicit TokenPreferences(Reader reader = {});

    [[nodiscard]] bool enableCopyProtection() const;
    [[nodiscard]] bool oneClickTokenSelect() const;
    [[nodiscard]] int tokenDisplayColumns() const;
    [[nodiscard]] QString tokenSelectColor() const;
    [[nodiscard]] bool appToBackgroundSleep() const;
    [[nodiscard]] bool toolbarSmallTokens() const;
    [[nodiscard]] bool enableProgressbar() const;
    [[nodiscard]] bool enableToolProgressbar() const;
    [[nodiscard]] bool useProgressAnimation() const;
    [[nodiscard]] bool iCloudEnabled() const;
    [[nodiscard]] bool protectExport() const;

    [[nodiscard]] QVariant value(const QString& key) const;

private:
    Reader m_reader;
};
