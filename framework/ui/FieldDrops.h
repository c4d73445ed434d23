#pragma once

// Keeps drops out of the text fields while it lives: a file dragged over a field is not the field's text. Fields
// take no drops, so a drag over one goes to the page or window around it when that takes files (an import target),
// and is refused otherwise. Made once by the application:
//
//     new FieldDrops(app);
#include <QObject>

class FieldDrops : public QObject
{
    Q_OBJECT

public:
    explicit FieldDrops(QObject* parent);
    ~FieldDrops() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
