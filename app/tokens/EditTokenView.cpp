/*
 * Builds the edit page over the shared form model in the services, which every field and the
 * advanced options read and write. Construction loads the selected token and keeps its content
 * hash. Each form change signal runs pull, which redraws the title and fields and sets the Reset
 * and Update buttons from the rules. Update goes through TokenSaver. An overtaken save rebases the
 * form on the stored token, and a token leaving the list (followList) shows the gone notice
 * instead of closing the page.
 */
#include "app/tokens/EditTokenView.h"

#include "app/tokens/AdvancedOptionsView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenFormParts.h"
#include "app/tokens/TokenFormRules.h"
#include "app/tokens/TokenQRExport.h"
#include "app/tokens/TokenSaver.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "core/token/TokenName.h"
#include "framework/ui/Divider.h"
#include "framework/ui/ElidedLabel.h"
#include "framework/ui/FocusChain.h"
#include "framework/ui/LinkButton.h"
#include "framework/ui/StandardButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

EditTokenView::EditTokenView(TokenViewServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("editTokenPage"));
    // The form is held through the services, not owned by the page; the destructor resets it.
    EmptyTokenModel& form = *m_services.form;

    m_title = new ElidedLabel(this);
    m_title->setObjectName(QStringLiteral("editTitle"));
    m_subtitle = new ElidedLabel(this);
    m_subtitle->setObjectName(QStringLiteral("editSubtitle"));
    const QFont base = m_title->font();
    m_title->setFont(TokenFormParts::headingFont(base, 14));
    m_subtitle->setFont(TokenFormParts::headingFont(base, 11));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_subtitle, 1, Qt::AlignBottom);

    m_goneNotice = new QWidget(this);
    m_goneNotice->setObjectName(QStringLiteral("editTokenGone"));
    m_goneNotice->setAutoFillBackground(true);
    m_goneNotice->setBackgroundRole(QPalette::AlternateBase);
    m_goneText = new QLabel(m_goneNotice);
    m_goneText->setObjectName(QStringLiteral("editTokenGoneText"));
    m_goneText->setWordWrap(true);
    m_goneText->setTextFormat(Qt::PlainText);
    auto* back = new StandardButton(tr("Back to Tokens"), true, m_goneNotice);
    back->setObjectName(QStringLiteral("backToTokensButton"));
    connect(back, &QPushButton::clicked, this, [this] { m_services.finishForm(); });
    auto* goneRow = new QHBoxLayout(m_goneNotice);
    goneRow->setContentsMargins(8, 6, 8, 6);
    goneRow->addWidget(m_goneText, 1);
    goneRow->addWidget(back);
    // Hidden until followList finds the token gone.
    m_goneNotice->hide();

    auto* backupHeading = new QLabel(tr("Before updating the Token"), this);
    backupHeading->setFont(TokenFormParts::headingFont(base, 12));
    auto* backupText =
        new QLabel(tr("We never hope there is an issue updating a token, but in reality there is a slight chance the "
                      "update goes wrong. We suggest you make a backup before editing a token."),
                   this);
    backupText->setWordWrap(true);
    backupText->setForegroundRole(QPalette::PlaceholderText);
    auto* backup = new LinkTitle(tr("Backup Token QR"), this);
    backup->setObjectName(QStringLiteral("backupQRButton"));
    connect(backup, &LinkTitle::clicked, this, &EditTokenView::backupTokenQR);

    m_issuer = TokenFormParts::issuerField(form, this);
    // The keyboard comes to the form, and back after Clear or Reset, at its first field.
    FocusChain::setFirstControl(this, m_issuer->edit());
    m_username = TokenFormParts::usernameField(form, this);
    m_advanced = new AdvancedOptionsView(form, this);
    m_reset = new StandardButton(tr("Reset"), true, this);
    m_reset->setObjectName(QStringLiteral("resetButton"));
    m_update = new StandardButton(tr("Update Token"), true, this);
    m_update->setObjectName(QStringLiteral("updateTokenButton"));
    connect(m_reset, &QPushButton::clicked, this, &EditTokenView::reloadToken);
    connect(m_update, &QPushButton::clicked, this, &EditTokenView::updateToken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->addLayout(titleRow);
    layout->addWidget(m_goneNotice);
    layout->addWidget(Divider::sunken(this));
    layout->addWidget(backupHeading);
    layout->addWidget(backupText);
    layout->addWidget(backup, 0, Qt::AlignLeft);
    layout->addWidget(Divider::sunken(this));
    layout->addWidget(m_issuer);
    layout->addWidget(m_username);
    layout->addLayout(TokenFormParts::actions(m_advanced, m_reset, m_update));
    layout->addStretch(1);

    // Every model change, typed or loaded, goes through pull, so the buttons' states always follow
    // the form.
    for (auto signal :
         {&EmptyTokenModel::IssuerChanged, &EmptyTokenModel::UsernameChanged, &EmptyTokenModel::SecretChanged,
          &EmptyTokenModel::PeriodChanged, &EmptyTokenModel::DigitsChanged, &EmptyTokenModel::AlgorithmChanged})
        connect(&form, signal, this, &EditTokenView::pull);
    // Loads before the list is watched; m_gone starts false, so the first list change decides it.
    loadSelectedToken();
    connect(m_services.tokenUI, &TokenUIModel::tokenListChanged, this, &EditTokenView::followList);
    // Escape empties the fields; the loaded token (and its secret) stays for "Reset" and the update.
    TokenFormParts::answerKeys(
        this, m_services.keyCache, m_advanced, [this] { updateToken(); }, [this] { m_services.form->reset(); });
}

EditTokenView::~EditTokenView()
{
    // The shared form is left empty when the page goes, not holding this token's fields or secret.
    m_services.form->reset();
}

TokenModelPtr EditTokenView::selectedToken() const
{
    const std::optional<QUuid> selected = m_services.tokenUI->SelectedToken();
    // An id missing from the list gives a null pointer.
    return selected ? m_services.tokenUI->tokenList().value(*selected) : nullptr;
}

void EditTokenView::loadSelectedToken()
{
    if (const TokenModelPtr token = selectedToken()) {
        m_services.form->load(token);
        // The hash taken right after the load is what pull and updateToken hand to the reset and
        // update rules.
        m_tokenHash = m_services.form->contentHash();
    } else {
        // With no token, the form is not loaded and the hash is not changed.
        m_services.alert->show(AppErrors::TokenNotFound);
    }
    pull();
}

void EditTokenView::reloadToken()
{
    // The hash is kept as it is: it still describes the first load, or the last rebase.
    if (const TokenModelPtr token = selectedToken())
        m_services.form->load(token);
    pull();
}

void EditTokenView::pull()
{
    const EmptyTokenModel& form = *m_services.form;
    const TokenModelPtr loaded = form.originalModel();
    const TokenName name =
        loaded ? TokenName::of(*loaded) : TokenName{QStringLiteral("Error"), QStringLiteral("Error")};
    m_title->setName(name.title, tr("Edit '%1'"));
    m_subtitle->setName(name.detail, name.detail.isEmpty() ? QStringLiteral("%1") : QStringLiteral("(%1)"));
    // A long issuer must not take the whole row: the account keeps enough to be told apart.
    m_subtitle->setMinimumWidth(
        std::min(m_subtitle->sizeHint().width(), m_subtitle->fontMetrics().averageCharWidth() * 14));
    m_issuer->pull();
    m_username->pull();
    TokenFormParts::showNameNotes(form, m_issuer, m_username);
    m_advanced->pull();
    // Passing !m_gone turns both buttons off once the token has left the list.
    m_reset->setEnabled(TokenFormRules::resetEnabled(form, m_tokenHash, !m_gone));
    m_update->setEnabled(TokenFormRules::canUpdate(form, m_tokenHash, !m_gone));
}

void EditTokenView::updateToken()
{
    // Checked again because the key handler calls this directly, whatever the button's state.
    if (!TokenFormRules::canUpdate(*m_services.form, m_tokenHash, !m_gone))
        return;
    TokenSaver saver(*m_services.tokenUI);
    const TokenSaver::Outcome outcome = saver.update(*m_services.form);
    // Being overtaken is handled before the result, with its own message.
    if (outcome.overtaken) {
        overtaken();
        return;
    }
    if (outcome.result != TokenSaver::Result::saved) {
        // When the saver has not told the user already, the error it gave is shown, or
        // TokenUpdateFailed when it gave none.
        if (!outcome.told)
            m_services.alert->show(appErrorsFrom(outcome.error.value_or(OTPError::TokenUpdateFailed)));
        return;
    }
    // Only a saved update leaves the page.
    m_services.finishForm();
}

void EditTokenView::overtaken()
{
    const TokenModelPtr loaded = m_services.form->originalModel();
    // Nothing loaded means nothing to name in a message.
    if (!loaded)
        return;
    const TokenModelPtr stored = m_services.tokenUI->tokenList().value(loaded->id);
    m_services.alert->showManual(
        tr("Token not updated"),
        tr("%1 was changed or removed on another device, so this edit was not saved.")
            .arg(TokenName::of(*loaded).label()),
        stored ? tr("The form now shows the token as the other device stored it, with your changes kept; update "
                    "again if you still want them.")
               : tr("It is no longer in the Cloud Keychain: the other device deleted it or moved it to its own "
                    "Local Keychain."),
        std::nullopt, std::nullopt);
    if (!stored) {
        // followList then marks the token gone and shows the notice, keeping what was typed.
        followList();
        return;
    }
    // The form rebased on the stored token gives the new hash that later checks compare with.
    m_tokenHash = m_services.form->rebase(stored);
    pull();
}

void EditTokenView::followList()
{
    const TokenModelPtr loaded = m_services.form->originalModel();
    // A keychain found closed lists nothing, but the token is not gone: the edit waits for it to open again.
    const bool gone =
        loaded && !m_services.tokenUI->tokenList().contains(loaded->id) && !m_services.tokenUI->closedKeychain();
    // Acting only on a change keeps every list update from rewriting the notice and running pull.
    if (gone == m_gone)
        return;
    m_gone = gone;
    // Taking the page away would lose what was typed, and leave the user to guess why from a passing banner. All this
    // device sees is the token gone from the Cloud Keychain: deleted there, or moved into a Local Keychain.
    if (gone)
        m_goneText->setText(
            (m_services.tokenUI->deletedHere(loaded->id)
                 ? tr("%1 was deleted, so this edit can no longer be saved.")
                 : tr("%1 is no longer in the Cloud Keychain: another device deleted it or moved it to its own Local "
                      "Keychain, so this edit can no longer be saved."))
                .arg(TokenName::of(*loaded).label()));
    // Hidden again when the token reappears, with the buttons judged afresh by pull.
    m_goneNotice->setVisible(gone);
    pull();
}

void EditTokenView::backupTokenQR()
{
    // The token as it was loaded, not the fields as they are now.
    TokenQRExport::save(m_services, m_services.form->originalModel());
}
