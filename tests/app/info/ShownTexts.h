#pragma once

// Every text a widget tree shows or reads out: labels, button captions, window titles, tool tips, accessible names.
#include <QStringList>

class QWidget;

QStringList shownTexts(const QWidget* root);
