#pragma once

// Every text a widget tree shows or reads out: labels, button captions, window titles, tool tips, accessible names;
// and the information screens to look for them on.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

class QWidget;

QStringList shownTexts(const QWidget* root);

struct Shown
{
    QString name;
    ORVANE_ROW_NAME(Shown)
    std::function<std::unique_ptr<QWidget>()> build;
};

// The information pages with and without a contact address, the About window and the logo block.
std::vector<Shown> informationScreens();
