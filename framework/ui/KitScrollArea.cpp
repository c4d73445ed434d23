#include "framework/ui/KitScrollArea.h"

#include "framework/ui/FocusRing.h"
#include "framework/ui/FocusVisibilityWatch.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWindow>

KitScrollArea::KitScrollArea(Qt::Orientations scrolls, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(scrolls & Qt::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(scrolls & Qt::Horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Connected after the area's own handlers, so the content has moved when these run.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &KitScrollArea::pointerStays);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &KitScrollArea::pointerStays);
    m_focusMoves =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { bringIntoView(now); });
}

KitScrollArea::~KitScrollArea()
{
    // The widgets inside give up the focus, and the bars their values, as they go after this part of the area.
    disconnect(m_focusMoves);
    verticalScrollBar()->disconnect(this);
    horizontalScrollBar()->disconnect(this);
}

void KitScrollArea::bringIntoView(QWidget* focus)
{
    if (!focus || !widget() || !widget()->isAncestorOf(focus) || !FocusVisibilityWatch::shared().shown())
        return;
    // The innermost area acts, then each around it, so that every one shows what the one inside it scrolled to.
    for (QWidget* between = focus->parentWidget(); between != this; between = between->parentWidget())
        if (qobject_cast<KitScrollArea*>(between))
            return;
    const int reach = FocusRing::kMargin + FocusRing::kHalo;
    for (QWidget* around = this; around; around = around->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(around))
            area->ensureWidgetVisible(focus, reach, reach);
}

void KitScrollArea::pointerStays()
{
    // With a button held the pointer is dragging, and its own moves say where it is.
    if (QGuiApplication::mouseButtons() != Qt::NoButton || !isVisible())
        return;
    QWindow* handle = window()->windowHandle();
    if (!handle)
        return;
    const QPoint global = QCursor::pos(handle->screen());
    if (QApplication::topLevelAt(global) != window() || !viewport()->rect().contains(viewport()->mapFromGlobal(global)))
        return;
    // A move where the pointer is: the window hands the hover on to what lies there now, as for a real one.
    QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(QPointF(global)), QPointF(global), Qt::NoButton,
                     Qt::NoButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(handle, &move);
}
