#include "ShownTexts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

QStringList shownTexts(const QWidget* root)
{
    QStringList texts;
    auto add = [&texts](const QString& s) {
        if (!s.isEmpty())
            texts << s;
    };
    QList<const QWidget*> widgets{root};
    for (const QWidget* w : root->findChildren<const QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        add(w->windowTitle());
        add(w->toolTip());
        add(w->accessibleName());
        add(w->accessibleDescription());
        if (const auto* label = qobject_cast<const QLabel*>(w))
            add(label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            add(button->text());
        if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            add(edit->text());
            add(edit->placeholderText());
        }
    }
    return texts;
}
