#pragma once

// The pages of the preferences window, by their stored position.
enum class prefsSwitcher { general = 0, energy = 1, token = 2, messages = 3, security = 4, icloud = 5 };
