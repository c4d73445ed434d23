#pragma once

// The widgets that draw information-page blocks: header, lines, links, topic rows, buttons. The one place that turns
// page data into widgets, so the pages follow the interface kit's look from here.
#include "app/info/InfoActions.h"
#include "framework/info/InfoBlock.h"

#include <QIcon>

class QWidget;

namespace InfoBlockWidgets {

// Each widget that opens a target carries it as the properties "infoTargetKind" (int) and "infoTarget" (text).
inline constexpr char targetKindProperty[] = "infoTargetKind";
inline constexpr char targetProperty[] = "infoTarget";

QWidget* header(const QString& symbol, const QString& title, const QString& subtitle, QWidget* parent);
QWidget* block(const InfoBlock& block, const InfoActions& actions, QWidget* parent);
QWidget* divider(QWidget* parent);
// Runs what a click on a widget leading to `target` does.
void open(const InfoTarget& target, const InfoActions& actions);

QIcon symbol(const QString& name);
QFont titleFont();
QFont bodyFont();

} // namespace InfoBlockWidgets
