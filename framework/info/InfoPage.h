#pragma once

// The texts of one information page, in the order they are shown, grouped by where they stay when the page scrolls.
#include "framework/info/InfoBlock.h"

#include <vector>

struct InfoPage
{
    // The general page frame (padding on every edge) or the FAQ sub-page frame (no bottom padding).
    enum class Frame { master, faq };

    QString name{}; // the page's case name in the sidebar, e.g. "glossary"
    Frame frame = Frame::master;
    QString symbol{};       // header symbol
    QString title{};        // header title
    QString subtitle{};     // header subtitle; empty for none
    bool backToFaq = false; // the "Back to FAQ" row above the header

    std::vector<InfoBlock> body{};    // the page content under the header
    bool bodyScrolls = true;          // whether `body` sits in a scroll area
    std::vector<InfoBlock> footer{};  // under a divider, inside the frame; stays in place while `body` scrolls
    std::vector<InfoBlock> closing{}; // under a divider in a padded block below the frame

    // Every block of the page, in order.
    [[nodiscard]] std::vector<const InfoBlock*> blocks() const;
};
