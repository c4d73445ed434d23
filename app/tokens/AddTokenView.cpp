#include "app/tokens/AddTokenView.h"

#include "app/tokens/AdvancedOptionsView.h"
#include "app/tokens/FormField.h"
#include "app/tokens/TokenFormParts.h"
#include "app/tokens/TokenFormRules.h"
#include "app/tokens/TokenSaver.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "core/token/TokenName.h"
#include "framework/ui/FocusChain.h"
#include "framework/ui/StandardButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

AddTokenView::AddTokenView(TokenViewServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("addTokenPage"));
    EmptyTokenModel& form = *m_services.form;
    auto* heading = new QLabel(tr("Add New Token"), this);
    heading->setFont(TokenFormParts::headingFont(heading->font(), 16));
    // Beside the drop zone, on one line it would set the page wider than the window at its least width.
    heading->setWordWrap(true);
    // The page takes dropped token files (the drop target is installed with the page); this says so.
    auto* dropZone = new QLabel(tr("Drop Import Files"), this);
    dropZone->setObjectName(QStringLiteral("dropImportFilesZone"));
    dropZone->setAlignment(Qt::AlignCenter);
    dropZone->setFixedHeight(40);
    dropZone->setContentsMargins(16, 0, 16, 0);
    dropZone->setStyleSheet(QStringLiteral("QLabel { background: rgba(128, 128, 128, 20); border-radius: 12px; }"));

    m_localNotice = new QLabel(tr("You are adding Tokens to the Local Keychain"), this);
    m_localNotice->setObjectName(QStringLiteral("localKeychainNotice"));
    m_localNotice->setAlignment(Qt::AlignCenter);
    m_localNotice->setAutoFillBackground(true);
    m_localNotice->setBackgroundRole(QPalette::AlternateBase);
    m_localNotice->setMargin(4);
    m_localNotice->setWordWrap(true);

    m_issuer = TokenFormParts::issuerField(form, this);
    // The keyboard comes to the form, and back after Clear or Reset, at its first field.
    FocusChain::setFirstControl(this, m_issuer->edit());
    m_username = TokenFormParts::usernameField(form, this);
    m_secret = new FormField(
        tr("Secret"), [&form] { return form.Secret(); }, [&form](const QString& text) { form.setSecret(text); },
        {.uppercase = true, .clean = &TokenFormRules::cleanedSecret}, this);
    m_secret->edit()->setObjectName(QStringLiteral("secretField"));
    m_secret->note()->setObjectName(QStringLiteral("secretNote"));

    m_advanced = new AdvancedOptionsView(form, this);
    m_clear = new StandardButton(tr("Clear"), false, this);
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_add = new StandardButton(tr("Add Token"), true, this);
    m_add->setObjectName(QStringLiteral("addTokenButton"));
    m_add->setDefault(true);
    connect(m_clear, &QPushButton::clicked, this, &AddTokenView::clear);
    connect(m_add, &QPushButton::clicked, this, &AddTokenView::addToken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setSpacing(18);
    auto* header = new QHBoxLayout;
    header->addWidget(heading);
    header->addStretch(1);
    header->addWidget(dropZone);
    layout->addLayout(header);
    layout->addWidget(m_localNotice);
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_issuer);
    fields->addWidget(m_username);
    fields->addWidget(m_secret);
    layout->addLayout(fields);
    layout->addLayout(TokenFormParts::actions(m_advanced, m_clear, m_add));
    layout->addStretch(1);

    for (auto signal :
         {&EmptyTokenModel::IssuerChanged, &EmptyTokenModel::UsernameChanged, &EmptyTokenModel::SecretChanged})
        connect(&form, signal, this, &AddTokenView::pull);
    pull();
    // Return saves only a form that "Add Token" would save; otherwise it does nothing.
    TokenFormParts::answerKeys(
        this, m_services.keyCache, m_advanced,
        [this] {
            if (TokenFormRules::addEnabled(*m_services.form))
                addToken();
        },
        [this] { clear(); });
}

AddTokenView::~AddTokenView()
{
    // Leaving the page by any route empties the form.
    m_services.form->reset();
}

void AddTokenView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_localNotice->setVisible(!m_services.prefs.iCloudEnabled());
}

void AddTokenView::pull()
{
    m_issuer->pull();
    m_username->pull();
    m_secret->pull();
    m_clear->setEnabled(TokenFormRules::clearEnabled(*m_services.form));
    m_add->setEnabled(TokenFormRules::addEnabled(*m_services.form));
    // A greyed "Add Token" alone would leave the user guessing what is wrong with what they typed.
    TokenFormParts::showNameNotes(*m_services.form, m_issuer, m_username);
    m_secret->setNote(TokenFormRules::secretNote(*m_services.form));
}

void AddTokenView::clear()
{
    m_services.form->reset();
    m_advanced->pull();
}

void AddTokenView::addToken()
{
    if (const std::optional<QString> why = TokenFormRules::whyNotValid(*m_services.form)) {
        m_services.alert->showManual(tr("Token not added"), *why, QString(), std::nullopt, std::nullopt);
        return;
    }
    save(nullptr);
}

void AddTokenView::save(const TokenModelPtr& replacing)
{
    const bool synced = m_services.iCloudEnabled ? m_services.iCloudEnabled() : m_services.prefs.iCloudEnabled();
    TokenSaver saver(*m_services.tokenUI);
    const TokenSaver::Outcome outcome = saver.add(*m_services.form, synced, replacing);
    switch (outcome.result) {
    case TokenSaver::Result::needsReplaceConfirmation: {
        const TokenModelPtr stored = outcome.token;
        const QString name = TokenName::of(*stored).label();
        const QString replace = tr("Replacing it stores the new secret in its place; the old secret is gone.");
        // Asked again about the token as stored now, saying why, so the second question is not taken for the first.
        const bool overtaken = outcome.overtaken && replacing;
        QString text = tr("A token for %1 is already stored.").arg(name);
        if (overtaken)
            text =
                tr("%1 was changed on another device, so it was not replaced.").arg(TokenName::of(*replacing).label());
        else if (outcome.addedElsewhere)
            text = tr("Another device just added a token for %1, so this one was not added.").arg(name);
        QPointer<AddTokenView> page(this);
        m_services.alert->showManual(
            tr("Replace Token?"), text, overtaken ? tr("The list now shows it as %1. %2").arg(name, replace) : replace,
            NativeAlert::Button::makeDestructive(tr("Replace"),
                                                 [page, stored] {
                                                     // After the question is dismissed, so a failure shows.
                                                     QTimer::singleShot(0, page,
                                                                        [page, stored] { page->save(stored); });
                                                 }),
            NativeAlert::Button::makeCancel(QString()));
        return;
    }
    case TokenSaver::Result::failed:
        if (!outcome.told)
            m_services.alert->show(outcome.alert());
        return;
    case TokenSaver::Result::saved:
        break;
    }
    // The page goes away with the navigation; nothing of it may run after that.
    m_services.finishForm();
}
