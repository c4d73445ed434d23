/*
 * Builds a header button that folds a block of three pickers in and out, and keeps the pickers and
 * the form model in step both ways. A user's choice in a picker is written to the form through
 * activated; a change in the form, from any source, comes back through the model's change signals
 * into pull. Each picker stores the enum's integer value as item data, so showing and reading a
 * value go through that number, not the row.
 */
#include "app/tokens/AdvancedOptionsView.h"

#include "app/tokens/TokenFormRules.h"
#include "core/token/EmptyTokenModel.h"
#include "framework/ui/FocusRing.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lists the enum's cases in allCases order, each item carrying its case as an int that showChoice
// and chosen look up.
template <typename Enum> QComboBox* makePicker(QWidget* parent, const QString& name)
{
    auto* picker = new QComboBox(parent);
    picker->setObjectName(name);
    FocusRing::attach(picker, 3);
    for (const Enum option : allCases<Enum>())
        picker->addItem(TokenFormRules::optionText(option), QVariant::fromValue(static_cast<int>(option)));
    return picker;
}

// A value not among the items makes findData give -1, which leaves the picker with no selection.
template <typename Enum> void showChoice(QComboBox* picker, Enum value)
{
    const int index = picker->findData(static_cast<int>(value));
    // Setting only on a difference keeps an unchanged pull from touching the picker at all.
    if (index != picker->currentIndex())
        picker->setCurrentIndex(index);
}

// With no current item the data is invalid, toInt gives 0, and 0 is cast to the enum.
template <typename Enum> Enum chosen(QComboBox* picker)
{
    return static_cast<Enum>(picker->currentData().toInt());
}

} // namespace

// The pickers are children of m_block, built before them because it is declared before them;
// hiding the block hides all three.
AdvancedOptionsView::AdvancedOptionsView(EmptyTokenModel& form, QWidget* parent)
    : QWidget(parent), m_form(form), m_header(new QToolButton(this)), m_block(new QWidget(this)),
      m_period(makePicker<tokenPeriods>(m_block, QStringLiteral("periodPicker"))),
      m_digits(makePicker<tokenDigits>(m_block, QStringLiteral("digitsPicker"))),
      m_algorithm(makePicker<tokenAlgorithms>(m_block, QStringLiteral("algorithmPicker")))
{
    setObjectName(QStringLiteral("advancedOptions"));
    m_header->setObjectName(QStringLiteral("advancedSettingsToggle"));
    m_header->setText(tr("Advanced Settings"));
    m_header->setAccessibleName(tr("Advanced Settings"));
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setAutoRaise(true);
    // Right arrow while folded, down while open, as setShown keeps it.
    m_header->setArrowType(Qt::RightArrow);
    m_header->setIconSize(QSize(8, 8));
    m_header->setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(m_header, 4);
    connect(m_header, &QToolButton::clicked, this, &AdvancedOptionsView::toggle);

    auto* hint = new QLabel(tr("Find the industry Standard defaults below. Only change these settings if mandated by "
                               "the Issuer of this token."),
                            m_block);
    hint->setWordWrap(true);
    hint->setForegroundRole(QPalette::PlaceholderText);
    // Labels go in column 0 and pickers in column 2; the empty column 1 takes all the stretch,
    // pushing the pickers to the right.
    auto* grid = new QGridLayout;
    const QList<QPair<QString, QComboBox*>> rows{{tr("Token life (seconds):"), m_period},
                                                 {tr("Token length (digits):"), m_digits},
                                                 {tr("Hashing Algorithm:"), m_algorithm}};
    for (int row = 0; row < rows.size(); ++row) {
        auto* label = new QLabel(rows[row].first, m_block);
        label->setMinimumWidth(130);
        label->setBuddy(rows[row].second);
        // Screen readers get the same text as the visible label.
        rows[row].second->setAccessibleName(rows[row].first);
        grid->addWidget(label, row, 0);
        grid->addWidget(rows[row].second, row, 2);
    }
    grid->setColumnStretch(1, 1);
    auto* blockLayout = new QVBoxLayout(m_block);
    blockLayout->setContentsMargins(0, 0, 0, 24);
    blockLayout->addWidget(hint);
    blockLayout->addLayout(grid);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header, 0, Qt::AlignLeft);
    layout->addWidget(m_block);
    // Starts folded, matching the right arrow set above.
    m_block->hide();

    // activated fires only on user choices, not on setCurrentIndex, so pull's updates never write
    // back to the form and never loop.
    connect(m_period, &QComboBox::activated, this, [this] { m_form.setPeriod(chosen<tokenPeriods>(m_period)); });
    connect(m_digits, &QComboBox::activated, this, [this] { m_form.setDigits(chosen<tokenDigits>(m_digits)); });
    connect(m_algorithm, &QComboBox::activated, this,
            [this] { m_form.setAlgorithm(chosen<tokenAlgorithms>(m_algorithm)); });
    connect(&m_form, &EmptyTokenModel::PeriodChanged, this, &AdvancedOptionsView::pull);
    connect(&m_form, &EmptyTokenModel::DigitsChanged, this, &AdvancedOptionsView::pull);
    connect(&m_form, &EmptyTokenModel::AlgorithmChanged, this, &AdvancedOptionsView::pull);
    // Shows the model's current values before any change signal arrives.
    pull();
}

bool AdvancedOptionsView::isShown() const
{
    // isHidden, unlike isVisible, ignores whether ancestors are shown, so the fold state reads
    // right while the page itself is off screen.
    return !m_block->isHidden();
}

void AdvancedOptionsView::setShown(bool shown)
{
    m_block->setVisible(shown);
    m_header->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    m_header->setAccessibleDescription(shown ? tr("expanded") : tr("collapsed"));
}

void AdvancedOptionsView::pull()
{
    showChoice(m_period, m_form.Period());
    showChoice(m_digits, m_form.Digits());
    showChoice(m_algorithm, m_form.Algorithm());
}
