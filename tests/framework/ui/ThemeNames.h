#pragma once

// The themes by name, for cases run in each.
#include "framework/ui/Palette.h"

ORVANE_ENUM_NAMES(Theme, light, dark)
