#pragma once

// The export choice: a word on keeping exports private, then the JSON and the QR ZIP buttons.
#include <QWidget>

class ExportChoiceController;

class ExportChoiceView : public QWidget
{
    Q_OBJECT

public:
    ExportChoiceView(ExportChoiceController& controller, QWidget* parent = nullptr);
};
