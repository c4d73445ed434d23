#pragma once

// Turns information-page data into the interface kit's blocks (page header, lines, link buttons, topic buttons):
// the pages keep no widgets of their own, so they look as the kit does.
#include "app/info/InfoActions.h"
#include "framework/info/InfoBlock.h"

class QWidget;

namespace InfoBlockViews {

// Each widget that opens a target carries it as the properties "infoTargetKind" (int) and "infoTarget" (text).
inline constexpr char targetKindProperty[] = "infoTargetKind";
inline constexpr char targetProperty[] = "infoTarget";

QWidget* header(const QString& symbol, const QString& title, const QString& subtitle, QWidget* parent);
QWidget* block(const InfoBlock& block, const InfoActions& actions, QWidget* parent);
// Runs what a click on a widget leading to `target` does.
void open(const InfoTarget& target, const InfoActions& actions);
// Marks a widget as leading to `target`, for the pages' tests and screen readers alike.
void markTarget(QWidget* widget, const InfoTarget& target);

} // namespace InfoBlockViews
