#pragma once

// The logo block the first-run sheet and the lock screen show: the logo beside the name, the version and the build,
// centred in whatever width it gets.
#include "framework/info/InfoSettings.h"

#include <QWidget>

class LogoWithVersionView : public QWidget
{
    Q_OBJECT

public:
    explicit LogoWithVersionView(const InfoSettings& settings = InfoSettings::current(), QWidget* parent = nullptr);
};
