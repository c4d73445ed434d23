/*
 * An event filter on a target widget accepts drags that carry local files, drives an
 * ImportDropController's hover state and passes drops to it. The controller is built lazily
 * through a factory. The page-context install builds one from the context's model, clock, menu and
 * host, falls back to the shared model and the system clock, and adds a DropOverlay that mirrors
 * the controller's states. The controller-taking install reuses the given controller with no
 * overlay. Target resizes keep the overlay covering the target.
 */
#include "app/importexport/ImportDropTarget.h"

#include "app/importexport/DropAreaStyle.h"
#include "app/importexport/ImportDropController.h"
#include "app/navigation/NavigationHost.h"
#include "app/navigation/PageContext.h"
#include "app/navigation/SidebarMenu.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/ui/Palette.h"
#include "platform/dispatch/Clock.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Paints the drop state over the target without taking its clicks.
class DropOverlay : public QWidget
{
public:
    DropOverlay(QWidget* target, ImportDropController* controller) : QWidget(target), m_controller(controller)
    {
        // The overlay covers the whole target while shown; without this it would swallow the
        // page's clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("importDropOverlay"));
        setGeometry(target->rect());
        hide();
        const auto update = [this] {
            // Visible while a drag hovers or during the failure flash; raise keeps it above
            // children added to the target after it was made.
            setVisible(m_controller->hovering() || m_controller->dropState() != ImportDropController::DropState::idle);
            raise();
            QWidget::update();
        };
        connect(controller, &ImportDropController::hoveringChanged, this, update);
        connect(controller, &ImportDropController::dropStateChanged, this, update);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), DropAreaStyle::background(m_controller->hovering(), m_controller->dropState(),
                                                           Palette::themeOf(this)));
    }

private:
    ImportDropController* m_controller;
};

} // namespace

void ImportDropTarget::bringReviewForward(NavigationHost* host)
{
    // The drag source keeps the keyboard after a drop; the review waits on the user, and the menu's keys with it.
    if (host)
        host->showMainWindow();
}

ImportDropTarget::ImportDropTarget(QWidget* target, ControllerFactory factory, bool overlay)
    : QObject(target), m_target(target), m_factory(std::move(factory)), m_wantsOverlay(overlay)
{
    // Without accepting drops the widget gets no drag events for the filter to see.
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

ImportDropTarget* ImportDropTarget::install(QWidget* target, ImportDropController* controller)
{
    // The factory ignores its widget and returns the caller's controller, which this object does
    // not parent.
    return new ImportDropTarget(
        target, [controller](QWidget*) { return controller; }, false);
}

ImportDropTarget* ImportDropTarget::install(QWidget* target, const PageContext& context)
{
    ImportExportUIModel* model = context.importExport;
    SidebarMenu* menu = context.menu;
    Clock* clock = context.clock;
    NavigationHost* host = context.host;
    const auto factory = [menu, clock, model, host](QWidget* owner) {
        // A context without a model uses the application's shared one, and one without a clock
        // uses the system clock.
        ImportExportUIModel& target = model ? *model : ImportExportUIModel::shared();
        // The owner, the target widget, becomes the controller's QObject parent, so the controller
        // lives as long as the target.
        return new ImportDropController(
            target, target.readers(), clock ? *clock : Clock::system(),
            [menu, host] {
                // The review lives in the main window, which a drop on the drop-down has closed.
                if (host && host->dropDownShowing())
                    host->closeDropDown();
                bringReviewForward(host);
                if (menu)
                    menu->navigate(sidebarMenuItems::inExport, 0, true);
            },
            owner);
    };
    return new ImportDropTarget(target, factory, true);
}

ImportDropController* ImportDropTarget::controller()
{
    // Built on the first accepted DragEnter or the first drop, so a page that never sees a drag
    // never builds one; the overlay needs the controller's signals, so it is made here too.
    if (!m_controller) {
        m_controller = m_factory(m_target);
        if (m_wantsOverlay) {
            m_overlay = new DropOverlay(m_target, m_controller);
        }
    }
    return m_controller;
}

bool ImportDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Returning false leaves the drag unaccepted, so no drop is offered here; a drag of only
        // web links is refused this way.
        if (ImportDropController::localFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        controller()->setHovering(true);
        return true;
    }
    case QEvent::DragMove:
        // Every move is accepted, which keeps the drop allowed as the pointer travels over the
        // target once DragEnter has let it in.
        static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::DragLeave:
        // A leave with no controller yet has no hover to clear, and making a controller just for
        // that is not needed.
        if (m_controller)
            m_controller->setHovering(false);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // drop() returns false when there are no local files; the action then stays unaccepted so
        // the source sees a refused drop, yet the event is still consumed.
        if (controller()->drop(ImportDropController::localFiles(drop->mimeData())))
            drop->acceptProposedAction();
        return true;
    }
    case QEvent::Resize:
        if (m_overlay)
            m_overlay->setGeometry(m_target->rect());
        // False lets the target carry on with its own resize handling.
        return false;
    default:
        return false;
    }
}
