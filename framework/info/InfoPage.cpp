/*
 * Lists pointers to a page's blocks in body, footer, closing order; they stay valid only while the
 * page lives unchanged.
 */
#include "framework/info/InfoPage.h"

std::vector<const InfoBlock*> InfoPage::blocks() const
{
    std::vector<const InfoBlock*> all;
    for (const auto* part : {&body, &footer, &closing})
        for (const InfoBlock& block : *part)
            all.push_back(&block);
    return all;
}
