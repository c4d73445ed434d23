#pragma once

// The widgets that draw information-page blocks: header, lines, links, topic rows, buttons. The one place that turns
// page data into widgets, so the pages follow the interface kit's look from here.
#include "app/info/InfoActions.h"
#include "framework/info/InfoBlock.h"
#include "framework/ui/Divider.h"

#include <QFont>
#include <QIcon>

class QPushButton;
class QWidget;

namespace InfoBlockWidgets {

// Each widget that opens a target carries it as the properties "infoTargetKind" (int) and "infoTarget" (text).
inline constexpr char targetKindProperty[] = "infoTargetKind";
inline constexpr char targetProperty[] = "infoTarget";

QWidget* header(const QString& symbol, const QString& title, const QString& subtitle, QWidget* parent);
QWidget* block(const InfoBlock& block, const InfoActions& actions, QWidget* parent);
// Runs what a click on a widget leading to `target` does.
void open(const InfoTarget& target, const InfoActions& actions);

// The kit's symbol, tinted with the primary text colour of `tintFor`'s theme (the application's without one); no
// icon for a name the kit does not draw.
QIcon symbol(const QString& name, const QWidget* tintFor = nullptr);
QFont titleFont();
QFont bodyFont();

// Shared by the information pages and the About window, so both follow the kit's palette in either theme.
void makeSecondary(QWidget* widget);
// A flat button whose caption is in the accent colour and underlined under the pointer.
QPushButton* accentButton(const QString& caption, QWidget* parent);

} // namespace InfoBlockWidgets
