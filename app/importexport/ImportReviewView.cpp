/*
 * Builds the import review as a scrolled column of widgets drawn from the model's lists. The
 * column shows refused rows with their reason, duplicates, conflicts and new tokens with
 * checkboxes, and then the button row. The view keeps no list state of its own: each
 * importListsChanged tears the column down and builds it again, while importSelectionChanged only
 * re-enables "Import tokens". Ticking a checkbox writes straight into the model's selection, and
 * the buttons hand their action to the controller. pressDefault lets the page send Return to
 * whichever button is the default one.
 */
#include "app/importexport/ImportReviewView.h"

#include "app/importexport/ImportReviewController.h"
#include "app/importexport/InExportLook.h"
#include "core/token/TokenName.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/ui/ElidedCheckBox.h"
#include "framework/ui/ElidedLabel.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/KitScrollArea.h"
#include "framework/ui/StandardButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Section title in the section font; the top margin is applied inside the label, so it adds to the
// column's 12-pixel spacing.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(InExportLook::sectionFont());
    label->setContentsMargins(0, 8, 0, 0); // sets each section off from the rows above
    return label;
}

} // namespace

ImportReviewView::ImportReviewView(ImportExportUIModel& model, ImportReviewController& controller, bool cloudEnabled,
                                   QWidget* parent)
    : QWidget(parent), m_model(model), m_controller(controller)
{
    setObjectName(QStringLiteral("importReview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_localNotice = new QLabel(tr("You are adding Tokens to the Local Keychain"), this);
    m_localNotice->setObjectName(QStringLiteral("localKeychainNotice"));
    m_localNotice->setAlignment(Qt::AlignCenter);
    m_localNotice->setMinimumHeight(24);
    m_localNotice->setAutoFillBackground(true);
    m_localNotice->setBackgroundRole(QPalette::AlternateBase);
    layout->addWidget(m_localNotice);
    // Called only after m_localNotice exists, since setCloudEnabled dereferences it.
    setCloudEnabled(cloudEnabled);
    // Only down: a long name is cut to the width, so the buttons and explanations always show whole.
    auto* scroll = new KitScrollArea(Qt::Vertical, this);
    scroll->setObjectName(QStringLiteral("importReviewScroll"));
    // A Tab stop, so the keys can page through a long review; the ring shows when it has the keyboard.
    FocusRing::attach(scroll);
    // The scroll area keeps this one content widget for the view's lifetime; rebuild replaces its
    // layout and children, never the widget itself.
    m_content = new QWidget(scroll);
    scroll->setWidget(m_content);
    layout->addWidget(scroll);
    // The first fill runs here, because the lists may already be set before either model signal
    // fires.
    rebuild();
    connect(&m_model, &ImportExportUIModel::importListsChanged, this, &ImportReviewView::rebuild);
    connect(&m_model, &ImportExportUIModel::importSelectionChanged, this, &ImportReviewView::updateImportButton);
}

void ImportReviewView::setCloudEnabled(bool cloudEnabled)
{
    m_localNotice->setHidden(cloudEnabled);
}

void ImportReviewView::rebuild()
{
    // The layout does not own the widgets it arranges, so the layout and the direct child widgets
    // are deleted separately; grandchildren go with their parents.
    delete m_content->layout();
    qDeleteAll(m_content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // Both buttons were among the deleted children; clearing the pointers keeps updateImportButton
    // and pressDefault from reaching freed widgets if no new buttons are built.
    m_importButton = nullptr;
    m_defaultButton = nullptr;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(InExportLook::pageMargins());
    column->setSpacing(12);

    if (!m_model.importRefusedList().isEmpty()) {
        column->addWidget(heading(tr("Not Imported"), m_content));
        column->addWidget(InExportLook::divider(m_content));
        int refusedRow = 0;
        for (const RefusedImport& refused : m_model.importRefusedList()) {
            // Label and reason are joined as "label: reason", for example "Mail" and "no secret"
            // give "Mail: no secret".
            auto* row = new QLabel(tr("%1: %2").arg(refused.label, refused.reason), m_content);
            // Numbered from 0 within this section only; the duplicate rows start again at 0.
            row->setObjectName(QStringLiteral("importRefused_%1").arg(refusedRow++));
            row->setWordWrap(true);
            row->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(row);
        }
    }
    if (!m_model.importDuplicateTokenList().isEmpty()) {
        column->addWidget(heading(tr("Duplicate Tokens"), m_content));
        column->addWidget(InExportLook::divider(m_content));
        int duplicateRow = 0;
        for (const TokenModelPtr& token : m_model.importDuplicateTokenList()) {
            auto* name = new ElidedLabel(m_content);
            name->setObjectName(QStringLiteral("importDuplicate_%1").arg(duplicateRow++));
            name->setName(ElidedName::of(TokenName::of(*token)));
            column->addWidget(name);
        }
    }

    // One counter spans conflicts and new tokens, so with two conflicts and three new tokens the
    // checkboxes are named importCheck_0 to importCheck_4.
    int row = 0;
    const auto addChecks = [&](const QList<TokenModelPtr>& tokens) {
        for (const TokenModelPtr& token : tokens) {
            auto* check = new ElidedCheckBox(ElidedName::of(TokenName::of(*token)), m_content);
            check->setObjectName(QStringLiteral("importCheck_%1").arg(row++));
            FocusRing::attach(check, 3);
            // Checked from the model, so a rebuild keeps the user's earlier ticks.
            check->setChecked(m_model.isSelected(token->id));
            // Only the id is captured, so the slot holds no reference to the token list that the
            // next rebuild replaces.
            const QUuid id = token->id;
            connect(check, &ElidedCheckBox::toggled, this, [this, id](bool on) { m_model.setSelected(id, on); });
            column->addWidget(check);
        }
    };
    if (!m_model.importConflictTokenList().isEmpty()) {
        column->addWidget(heading(tr("Replace Tokens?"), m_content));
        column->addWidget(InExportLook::divider(m_content));
        auto* explain = new QLabel(tr("These tokens have the issuer and account of a stored token, or of another "
                                      "token of this import, but another secret. A ticked one takes that token's "
                                      "place."),
                                   m_content);
        explain->setWordWrap(true);
        column->addWidget(explain);
        addChecks(m_model.importConflictTokenList());
    }
    // True whenever at least one checkbox is shown; duplicates and refused rows alone offer
    // nothing to import.
    const bool choices = !m_model.importTokenList().isEmpty() || !m_model.importConflictTokenList().isEmpty();
    if (!m_model.importTokenList().isEmpty()) {
        column->addWidget(heading(tr("New Tokens to Import"), m_content));
        column->addWidget(InExportLook::divider(m_content));
        addChecks(m_model.importTokenList());
    }

    auto* buttons = new QHBoxLayout;
    if (choices) {
        column->addSpacing(12);
        auto* cancel = new StandardButton(tr("Cancel"), false, m_content);
        cancel->setObjectName(QStringLiteral("importCancelButton"));
        cancel->setAccessibleName(cancel->text());
        connect(cancel, &QPushButton::clicked, this, [this] { m_controller.cancel(); });
        m_importButton = new StandardButton(tr("Import tokens"), true, m_content);
        m_importButton->setObjectName(QStringLiteral("importTokensButton"));
        m_importButton->setAccessibleName(m_importButton->text());
        m_importButton->setDefault(true);
        m_defaultButton = m_importButton;
        connect(m_importButton, &QPushButton::clicked, this, [this] { m_controller.importTokens(); });
        buttons->addWidget(cancel);
        buttons->addStretch(1);
        buttons->addWidget(m_importButton);
        buttons->addStretch(1);
    } else {
        // With nothing to choose, one default button closes the review through the controller's
        // cancel.
        auto* none = new StandardButton(tr("No new Tokens"), true, m_content);
        none->setObjectName(QStringLiteral("noNewTokensButton"));
        none->setAccessibleName(none->text());
        none->setDefault(true);
        m_defaultButton = none;
        connect(none, &QPushButton::clicked, this, [this] { m_controller.cancel(); });
        buttons->addWidget(none);
        buttons->addStretch(1);
    }
    column->addLayout(buttons);
    column->addStretch(1);
    // Sets the import button's enabled state now, because a rebuild does not itself emit
    // importSelectionChanged.
    updateImportButton();
}

bool ImportReviewView::pressDefault()
{
    // False when no default button exists, or when "Import tokens" is disabled because nothing is
    // ticked.
    if (!m_defaultButton || !m_defaultButton->isEnabled())
        return false;
    // Pressed on a later turn, as a focused button is: its action replaces this review.
    m_defaultButton->animateClick();
    return true;
}

void ImportReviewView::updateImportButton()
{
    // Null when the review offers no choices; then there is nothing to enable.
    if (m_importButton)
        m_importButton->setEnabled(m_model.hasSelection());
}
