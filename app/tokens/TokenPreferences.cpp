/*
 * Answers token-related preference queries through an injected reader, falling back to a fixed
 * table of built-in defaults. Every getter goes through value() and converts the resulting
 * QVariant to its type.
 */
#include "app/tokens/TokenPreferences.h"

#include <QHash>

namespace {

const QHash<QString, QVariant>& defaults()
{
    // Built once, on first use, and shared by every TokenPreferences instance.
    static const QHash<QString, QVariant> table{
        {QStringLiteral("enableCopyProtection"), true},
        {QStringLiteral("oneClickTokenSelect"), false},
        {QStringLiteral("tokenDisplayColumns"), 2},
        {QStringLiteral("tokenSelectColor"), QStringLiteral("token.selected.default")},
        {QStringLiteral("appToBackgroundSleep"), false},
        {QStringLiteral("toolbarSmallTokens"), false},
        {QStringLiteral("enableProgressbar"), true},
        {QStringLiteral("enableToolProgressbar"), true},
        {QStringLiteral("useProgressAnimation"), true},
        {QStringLiteral("iCloudEnabled"), true},
        {QStringLiteral("protectExport"), true},
    };
    return table;
}

} // namespace

TokenPreferences::TokenPreferences(Reader reader) : m_reader(std::move(reader)) {}

QVariant TokenPreferences::value(const QString& key) const
{
    // A missing reader counts as storing nothing, so every key takes its default.
    QVariant stored = m_reader ? m_reader(key) : QVariant();
    // A stored false is still valid and overrides a default of true. If the reader returns nothing
    // for "tokenDisplayColumns", the result is 2. A key absent from both gives an invalid
    // QVariant, which converts to false, 0 or an empty string.
    return stored.isValid() ? stored : defaults().value(key);
}

bool TokenPreferences::enableCopyProtection() const
{
    return value(QStringLiteral("enableCopyProtection")).toBool();
}
bool TokenPreferences::oneClickTokenSelect() const
{
    return value(QStringLiteral("oneClickTokenSelect")).toBool();
}
int TokenPreferences::tokenDisplayColumns() const
{
    return value(QStringLiteral("tokenDisplayColumns")).toInt();
}
QString TokenPreferences::tokenSelectColor() const
{
    return value(QStringLiteral("tokenSelectColor")).toString();
}
bool TokenPreferences::appToBackgroundSleep() const
{
    return value(QStringLiteral("appToBackgroundSleep")).toBool();
}
bool TokenPreferences::toolbarSmallTokens() const
{
    return value(QStringLiteral("toolbarSmallTokens")).toBool();
}
bool TokenPreferences::enableProgressbar() const
{
    return value(QStringLiteral("enableProgressbar")).toBool();
}
bool TokenPreferences::enableToolProgressbar() const
{
    return value(QStringLiteral("enableToolProgressbar")).toBool();
}
bool TokenPreferences::useProgressAnimation() const
{
    return value(QStringLiteral("useProgressAnimation")).toBool();
}
bool TokenPreferences::iCloudEnabled() const
{
    return value(QStringLiteral("iCloudEnabled")).toBool();
}
bool TokenPreferences::protectExport() const
{
    return value(QStringLiteral("protectExport")).toBool();
}
