#pragma once

// Makes any widget a drop target for token files: it accepts the drag, lights an overlay while a drag hovers or a
// file fails, and hands the files to an ImportDropController. One line on a page:
//     ImportDropTarget::install(page, context);
#include <QObject>
#include <functional>

class ImportDropController;
class NavigationHost;
class QWidget;
struct PageContext;

class ImportDropTarget : public QObject
{
    Q_OBJECT

public:
    // A drop that proposes tokens opens the Import tab of the import/export page with the review. The context's
    // import model (the application's own when it names none) is first used when a drag arrives.
    static ImportDropTarget* install(QWidget* target, const PageContext& context);
    // For the import page's own area: drops go to `controller`, and the area paints its own states.
    static ImportDropTarget* install(QWidget* target, ImportDropController* controller);

    [[nodiscard]] ImportDropController* controller();

    // After a drop that opened the review: the main window, with the review, takes the keyboard.
    static void bringReviewForward(NavigationHost* host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using ControllerFactory = std::function<ImportDropController*(QWidget* target)>;
    ImportDropTarget(QWidget* target, ControllerFactory factory, bool overlay);

    QWidget* m_target;
    ControllerFactory m_factory;
    ImportDropController* m_controller = nullptr;
    bool m_wantsOverlay;
    QWidget* m_overlay = nullptr;
};
