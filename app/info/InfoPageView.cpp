#include "app/info/InfoPageView.h"

#include "app/info/InfoBlockViews.h"
#include "framework/ui/Divider.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/InfoPageConfig.h"
#include "framework/ui/KitScrollArea.h"
#include "framework/ui/LitColours.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QWidget* column(const std::vector<InfoBlock>& blocks, const InfoActions& actions, int spacing, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    for (const InfoBlock& b : blocks)
        v->addWidget(InfoBlockViews::block(b, actions, w));
    return w;
}

QWidget* backToFaq(const InfoActions& actions, QWidget* parent)
{
    // The row runs from edge to edge of the page: room inside it keeps the focus ring on screen.
    constexpr int room = FocusRing::kMargin + FocusRing::kHalo;
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(room, room, room, 0);
    auto* b =
        new QPushButton(QStringLiteral("\u2039  ") + QCoreApplication::translate("InfoPageView", "Back to FAQ"), row);
    b->setObjectName(QStringLiteral("backToFAQ"));
    b->setAccessibleName(QCoreApplication::translate("InfoPageView", "Back to FAQ"));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(24);
    // The whole row, its empty stretch included, takes the click; the caption lights up under the pointer.
    PaletteFollower::styleSheet(b, row, [row] {
        const auto css = [](const QColor& c) {
            return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
        };
        return QStringLiteral("QPushButton { text-align: left; border: none; padding-left: %1px; color: %2; } "
                              "QPushButton:hover { color: %3; }")
            .arg(16 - room)
            .arg(css(Palette::readableSecondary(row->palette(), QPalette::Active)), css(LitColours::onWindow(row)));
    });
    FocusRing::attach(b, 4);
    layout->addWidget(b);
    const InfoTarget faq = InfoTarget::page(QStringLiteral("faq"));
    InfoBlockViews::markTarget(b, faq);
    QObject::connect(b, &QPushButton::clicked, b, [faq, actions] { InfoBlockViews::open(faq, actions); });
    return row;
}

} // namespace

InfoPageView::InfoPageView(const InfoPage& page, const InfoActions& actions, QWidget* parent)
    : QWidget(parent), m_name(page.name)
{
    setObjectName(QStringLiteral("infoPage_") + page.name);
    setFont(InfoPageConfig::lineFont(InfoPageConfig::shared().bodySize));
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (page.backToFaq)
        outer->addWidget(backToFaq(actions, this));

    // The frame: FAQ pages leave out the bottom padding.
    auto* frame = new QVBoxLayout;
    frame->setContentsMargins(margin, margin, margin, page.frame == InfoPage::Frame::faq ? 0 : margin);
    frame->setSpacing(8);
    frame->addWidget(InfoBlockViews::header(page.symbol, page.title, page.subtitle, this));

    QWidget* body = column(page.body, actions, 8, this);
    if (page.bodyScrolls) {
        auto* scroll = new KitScrollArea(Qt::Vertical, this);
        scroll->setObjectName(QStringLiteral("infoPageScroll"));
        // The text scrolls here, in the height the page is given: asking for the text's own height would only make
        // the window's pane scroll the page around this one, a second bar beside this one's.
        scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        scroll->setMinimumHeight(4 * scroll->fontMetrics().lineSpacing());
        // A Tab stop, so the keys can scroll a page of text; the ring shows when it has the keyboard.
        FocusRing::attach(scroll);
        scroll->viewport()->setAutoFillBackground(false);
        body->setAutoFillBackground(false);
        body->layout()->setContentsMargins(0, 0, margin, margin);
        static_cast<QVBoxLayout*>(body->layout())->addStretch(1);
        scroll->setWidget(body);
        frame->addWidget(scroll, 1);
    } else {
        frame->addWidget(body);
    }
    if (!page.footer.empty()) {
        frame->addWidget(Divider::hairline(this));
        frame->addWidget(column(page.footer, actions, 4, this));
    }
    if (!page.bodyScrolls && page.closing.empty())
        frame->addStretch(1);
    outer->addLayout(frame, page.bodyScrolls ? 1 : 0);

    if (!page.closing.empty()) {
        auto* closing = new QVBoxLayout;
        closing->setContentsMargins(margin, margin, margin, margin);
        closing->setSpacing(8);
        closing->addWidget(Divider::hairline(this));
        closing->addWidget(column(page.closing, actions, 4, this));
        outer->addLayout(closing);
        if (!page.bodyScrolls)
            outer->addStretch(1);
    }
}
