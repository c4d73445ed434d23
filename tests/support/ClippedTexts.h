#pragma once

// The texts a window cuts off: a label whose text does not fit its box (wrapped or not), or a label or button lying
// partly outside the window. Content inside a scroll area is left out, as scrolling reaches it. Empty when every
// text a user should read shows whole.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QStringList>
#include <QWidget>

inline QStringList clippedTexts(const QWidget* root)
{
    const auto scrolled = [root](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(p))
                return true;
        return false;
    };
    QStringList clipped;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(w);
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if ((!label && !button) || !w->isVisibleTo(root) || scrolled(w))
            continue;
        const QString text = label ? label->text() : button->text();
        if (text.isEmpty())
            continue;
        const QRect inRoot(w->mapTo(root, QPoint(0, 0)), w->size());
        if (!root->rect().contains(inRoot)) {
            clipped << QStringLiteral("outside the window: ") + text;
            continue;
        }
        if (!label || label->textFormat() == Qt::RichText)
            continue;
        const QRect box = label->contentsRect();
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height() + 1
                                            : label->fontMetrics().size(0, text).width() <= box.width() + 1;
        if (!fits)
            clipped << QStringLiteral("cut: ") + text;
    }
    return clipped;
}
