#pragma once

// The information pages the main window can show, each built on entry by name ("faq", "glossary", ...).
#include "app/info/InfoActions.h"
#include "framework/info/InfoSettings.h"

#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace InfoPages {

struct Entry
{
    QString name;
    std::function<QWidget*(QWidget* parent)> build;
};

// One entry per page, its builder bound to `actions` and `settings`.
std::vector<Entry> entries(const InfoActions& actions, const InfoSettings& settings = InfoSettings::current());
QStringList names();
// The page, or null when `name` is not an information page.
QWidget* build(const QString& name, const InfoActions& actions, QWidget* parent,
               const InfoSettings& settings = InfoSettings::current());

} // namespace InfoPages
