#include "app/navigation/RequiredSheet.h"

#include <QCloseEvent>

RequiredSheet::RequiredSheet(const QString& name, const QString& title, QSize minimum, QWidget* parent)
    : KitDialog(parent)
{
    setObjectName(name);
    setAccessibleName(title);
    setWindowTitle(title);
    setMinimumSize(minimum);
}

void RequiredSheet::closeEvent(QCloseEvent* event)
{
    // Only the window system sends a spontaneous close: the title bar's button or the desktop's close key.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // QDialog's own handler would go through reject(), which refuses.
    QWidget::closeEvent(event);
}
