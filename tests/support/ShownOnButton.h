#pragma once

// The text a button, a tab, a menu item or an action shows for `text`, as Qt reads it: a lone "&" marks the next
// letter as the shortcut and does not show; "&&" shows as one "&".
#include <QString>

inline QString shownOnButton(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}
