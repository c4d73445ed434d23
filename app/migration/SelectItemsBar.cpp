/*
 * Builds one keychain's selection bar. A tinted panel holds the "none" and "all" buttons, which
 * set the selection of every token of this bar's keychain through the migrator. A help button
 * opens a pop-up frame with the help texts. The pop-up is sized for its fixed width, placed beside
 * the help symbol by PopoverPlacement, and deleted when it closes. The QPointer member then turns
 * null, so at most one pop-over exists at a time.
 */
#include "app/migration/SelectItemsBar.h"

#include "app/migration/KeychainMigrator.h"
#include "app/migration/MigrationPageController.h"
#include "app/migration/MigrationPageTexts.h"
#include "app/migration/PopoverPlacement.h"
#include "app/migration/RoundedPanel.h"
#include "framework/ui/Divider.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "framework/ui/StandardButton.h"
#include "framework/ui/Symbols.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button's icon colour is looked up inside the lambda handed to PaletteFollower rather than
// once here. A fixed size keeps the buttons at their natural width beside the "Select:" label
// instead of spreading across the panel.
StandardButton* selectButton(const QString& text, const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new StandardButton(text, false, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    PaletteFollower::follow(
        button, [button, symbol] { button->setIcon(Symbols::icon(symbol, Palette::color(u"label.primary", button))); });
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// Wrapped so a long paragraph fits the pop-over's 300-pixel width; only the emphasised paragraph
// is set demi-bold.
QLabel* paragraph(const QString& text, QWidget* parent, bool emphasised)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (emphasised) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

} // namespace

SelectItemsBar::SelectItemsBar(MigrationPageController& controller, keychains select, QWidget* parent)
    : QWidget(parent), m_select(select)
{
    setObjectName(QStringLiteral("selectItems"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    // Thirty percent of the inactive-controls grey lies behind the label and both buttons. The
    // panel is at least 32 pixels high.
    auto* block = new RoundedPanel(QStringLiteral("gray.inactiveControls"), 0.3, this);
    block->setMinimumHeight(32);
    auto* blockRow = new QHBoxLayout(block);
    blockRow->setContentsMargins(6, 2, 6, 2);
    blockRow->addWidget(new QLabel(MigrationPageTexts::tr("Select:"), block));
    auto* none =
        selectButton(MigrationPageTexts::tr("none"), QStringLiteral("square"), QStringLiteral("selectNone"), block);
    auto* all =
        selectButton(MigrationPageTexts::tr("all"), QStringLiteral("dot.square"), QStringLiteral("selectAll"), block);
    blockRow->addWidget(none);
    blockRow->addWidget(all);
    row->addWidget(block);
    row->addStretch(1);

    // Made after the buttons left of it, so the keyboard reaches it after them.
    m_help = new QToolButton(this);
    m_help->setObjectName(QStringLiteral("migrationHelp"));
    FocusRing::attach(m_help, 4);
    // The button shows only a symbol, so the help title serves as both its accessible name and its
    // tooltip.
    m_help->setAccessibleName(MigrationPageTexts::helpTitle(select));
    m_help->setToolTip(MigrationPageTexts::helpTitle(select));
    PaletteFollower::follow(m_help, [this] {
        m_help->setIcon(Symbols::icon(u"questionmark.circle.fill", Palette::color(u"label.secondary", m_help)));
    });
    m_help->setIconSize(QSize(22, 22));
    m_help->setAutoRaise(true);
    row->addWidget(m_help);

    // The lambdas capture the migrator by pointer and the keychain by value, not the bar, so a
    // click sets the selection without going through this widget.
    KeychainMigrator* migrator = &controller.migrator();
    connect(none, &QPushButton::clicked, this, [migrator, select] { migrator->setAllSelected(false, select); });
    connect(all, &QPushButton::clicked, this, [migrator, select] { migrator->setAllSelected(true, select); });
    connect(m_help, &QToolButton::clicked, this, &SelectItemsBar::showPopover);
}

void SelectItemsBar::showPopover()
{
    // A second click while the pop-over is open does nothing. Once it closes, WA_DeleteOnClose
    // deletes it and the QPointer turns null, so the next click builds a new one.
    if (m_popover)
        return;
    // As a Qt::Popup the frame closes when the user clicks outside it, which ends its life through
    // WA_DeleteOnClose.
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setObjectName(QStringLiteral("migrationHelpPopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    popover->setFixedWidth(300);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(12, 12, 12, 24);
    layout->setSpacing(12);
    auto* title = new QLabel(MigrationPageTexts::helpTitle(m_select), popover);
    title->setFont(Fonts::system(title->font().pointSizeF() * 1.25));
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(Divider::sunken(popover));
    layout->addWidget(paragraph(MigrationPageTexts::helpSummary(m_select), popover, true));
    const QStringList paragraphs = MigrationPageTexts::helpParagraphs(m_select);
    // Only the paragraph whose index equals helpEmphasised is bold; an index outside the list
    // bolds none.
    for (int i = 0; i < paragraphs.size(); ++i)
        layout->addWidget(paragraph(paragraphs.at(i), popover, i == MigrationPageTexts::helpEmphasised(m_select)));
    // Sized for its own width: a size hint taken at the texts' preferred, wider width left the last line out.
    popover->resize(popover->width(), layout->totalHeightForWidth(popover->width()));
    // The help button's rectangle in global coordinates, since the pop-over is a top-level window
    // placed on the screen.
    const QRect symbol(m_help->mapToGlobal(QPoint(0, 0)), m_help->size());
    // screenAt gives null when the point lies on no screen. The pop-over then opens just right of
    // the symbol, with no clamping to any free area.
    QScreen* screen = QGuiApplication::screenAt(symbol.center());
    popover->move(screen ? PopoverPlacement::origin(symbol, popover->size(), screen->availableGeometry())
                         : symbol.topRight() + QPoint(1, 0));
    popover->show();
    m_popover = popover;
}
