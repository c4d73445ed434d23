/*
 * Returns true when the reported place differs from the last one, then stores it; the first report
 * after no rest counts as moved.
 */
#include "app/tokens/HoverSelectRule.h"

bool HoverSelectRule::pointed(QPoint pointer)
{
    const bool moved = m_last != pointer;
    m_last = pointer;
    return moved;
}
