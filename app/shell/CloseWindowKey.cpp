/*
 * Installs a Ctrl+W action that lives with the window, runs the optional `closing` callback and
 * then closes the window.
 */
#include "app/shell/CloseWindowKey.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

void CloseWindowKey::attach(QWidget& window, std::function<void()> closing)
{
    auto* action = new QAction(&window);
    action->setObjectName(QStringLiteral("closeWindowAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, &window, [&window, closing = std::move(closing)] {
        if (closing)
            closing();
        // `closing` has already run here, while the window is still open.
        window.close();
    });
    window.addAction(action);
}
