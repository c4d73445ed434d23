#pragma once

// A widget as a failure message names it: its class, its name and its text, or the nearest named widget around it.
#include <QString>

class QWidget;

[[nodiscard]] QString widgetName(const QWidget* widget);
