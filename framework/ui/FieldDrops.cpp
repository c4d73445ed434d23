#include "framework/ui/FieldDrops.h"

#include <QApplication>
#include <QLineEdit>

FieldDrops::FieldDrops(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            field->setAcceptDrops(false);
}

FieldDrops::~FieldDrops()
{
    qApp->removeEventFilter(this);
}

bool FieldDrops::eventFilter(QObject* watched, QEvent* event)
{
    // Every widget is polished once before it first shows; a field accepts drops from its construction.
    if (event->type() == QEvent::Polish)
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            field->setAcceptDrops(false);
    return false;
}
