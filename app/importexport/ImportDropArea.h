#pragma once

// The Import tab's drop area: what can be dropped, lit while a drag hovers and flashed red after a failed file.
#include <QWidget>

class ImportDropController;
class ImportLine;

class ImportDropArea : public QWidget
{
    Q_OBJECT

public:
    explicit ImportDropArea(ImportDropController* controller, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImportDropController* m_controller;
    QList<ImportLine*> m_lines;
};
