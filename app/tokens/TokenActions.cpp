#include "app/tokens/TokenActions.h"

#include "app/tokens/TileRules.h"
#include "app/tokens/TokenQRExport.h"
#include "app/tokens/TokenViewServices.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "core/token/TokenName.h"
#include "framework/ui/ElidedLabel.h"
#include "framework/ui/PaletteFollower.h"
#include "framework/ui/TypedText.h"

#include <QCoreApplication>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QWidgetAction>

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("TokenActions", text);
}

// The token's name heading the menu. A menu leaves a section's text out of its width and cuts it without a sign, so
// the name is a label of its own: the menu widens for it up to a point, and past that the name is cut with "…".
QWidgetAction* titleAction(const QString& name, QMenu* menu)
{
    auto* title = new ElidedLabel(menu);
    title->setObjectName(QStringLiteral("tokenMenuTitle"));
    title->setName(name);
    const int margin = menu->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, menu) + 6;
    title->setContentsMargins(margin, 3, margin, 3);
    title->setMaximumWidth(title->fontMetrics().averageCharWidth() * 36);
    // A title, not an entry: the keys pass over it. It reads as the entries do, not greyed.
    PaletteFollower::follow(title, [title] {
        QPalette palette = title->palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         palette.color(QPalette::Active, QPalette::WindowText));
        title->setPalette(palette);
    });
    auto* action = new QWidgetAction(menu);
    action->setText(TypedText::forButton(name));
    action->setDefaultWidget(title);
    action->setEnabled(false);
    return action;
}
} // namespace

QList<TokenActions::Entry> TokenActions::entries(bool dropDownShown)
{
    if (dropDownShown)
        return {Entry::title, Entry::separator, Entry::copy, Entry::separator, Entry::openMainWindow};
    return {Entry::title,     Entry::separator, Entry::copy,      Entry::separator, Entry::edit,
            Entry::separator, Entry::saveQR,    Entry::separator, Entry::remove};
}

QString TokenActions::text(Entry entry, const QString& tokenName)
{
    switch (entry) {
    case Entry::title:
        return tokenName;
    case Entry::separator:
        return QString();
    case Entry::copy:
        return tr("Copy Token");
    case Entry::edit:
        return tr("Edit Token");
    case Entry::saveQR:
        return tr("Save as QRCode Image");
    case Entry::remove:
        return tr("Delete Token");
    case Entry::openMainWindow:
        return tr("Open Main window for more options");
    }
    return QString();
}

TokenActions::TokenActions(const TokenViewServices& services, const QUuid& id) : m_services(services), m_id(id) {}

QMenu* TokenActions::buildMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("tokenActionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const TokenModelPtr token = m_services.tokenUI->tokenList().value(m_id);
    const QString name = TileRules::tokenName(token.get());
    const TokenViewServices& services = m_services;
    const QUuid id = m_id;
    for (const Entry entry : entries(m_services.isDropDownShown())) {
        switch (entry) {
        case Entry::title:
            menu->addAction(titleAction(name, menu));
            break;
        case Entry::separator:
            menu->addSeparator();
            break;
        default: {
            QAction* action = menu->addAction(text(entry, name));
            QObject::connect(action, &QAction::triggered, menu, [&services, id, entry] {
                TokenActions actions(services, id);
                switch (entry) {
                case Entry::copy:
                    actions.copy();
                    break;
                case Entry::edit:
                    actions.edit();
                    break;
                case Entry::saveQR:
                    actions.saveQRImage();
                    break;
                case Entry::remove:
                    actions.confirmDelete();
                    break;
                case Entry::openMainWindow:
                    actions.openMainWindow();
                    break;
                default:
                    break;
                }
            });
        }
        }
    }
    return menu;
}

void TokenActions::copy(const TokenViewServices& services, const std::optional<QUuid>& id)
{
    copy(*services.tokenUI, *services.timer, services.prefs.enableCopyProtection(), id);
}

void TokenActions::copy(TokenUIModel& list, const TokenTimer& countdown, bool protection,
                        const std::optional<QUuid>& id)
{
    if (list.tokenListIds().isEmpty())
        return;
    // One second for the refusal and the code, the one the tiles show.
    const qint64 second = countdown.shownSecond();
    // Decided from that second and the copied token's own period: the flag the tiles keep may be stale (no tile on
    // screen since the last update) and knows no period. A refused copy empties the clipboard, so that a paste cannot
    // put an older code in the field.
    const QUuid chosen = id ? *id : list.SelectedToken().value_or(list.tokenListIds().first());
    const TokenModelPtr token = list.tokenList().value(chosen);
    const int period = token ? int(token->Period) : int(TokenTimer::defaultExpiry);
    const bool refused = protection && TileRules::inGrace(second, period);
    list.setTokenInGrace(refused);
    list.copyToken(id, refused, second);
}

void TokenActions::copy()
{
    copy(m_services, m_id);
}

void TokenActions::edit()
{
    m_services.tokenUI->setSelectedToken(m_id);
    m_services.form->reset();
    // The page change replaces the list this menu belongs to: not while the menu is still delivering.
    if (const std::function<void()> show = m_services.showEditPage)
        QTimer::singleShot(0, m_services.tokenUI, show);
}

void TokenActions::saveQRImage()
{
    TokenQRExport::save(m_services, m_services.tokenUI->tokenList().value(m_id));
}

void TokenActions::confirmDelete()
{
    confirmDelete(m_services, m_id);
}

void TokenActions::confirmDelete(const TokenViewServices& services, const QUuid& id)
{
    const TokenModelPtr token = services.tokenUI->tokenList().value(id);
    const QString label = tr("Delete '%1'").arg(TileRules::tokenName(token.get()));
    TokenUIModel* list = services.tokenUI;
    NativeAlert* alert = services.alert;
    // The id is taken now: a reload between asking and confirming must not turn this into another token's delete.
    services.alert->show(AppErrors::deleteToken,
                         NativeAlert::Button::makeDestructive(
                             label, [list, alert, id, token] { deleteConfirmed(*list, *alert, id, token); }),
                         NativeAlert::Button::makeCancel(QString()));
}

void TokenActions::deleteConfirmed(TokenUIModel& list, NativeAlert& alert, const QUuid& id, const TokenModelPtr& asked)
{
    bool deleted = false;
    try {
        // Against the token the question named: a reload since then (another device's change) may list it no more,
        // or list it changed.
        deleted = asked ? list.deleteToken(*asked) : list.deleteToken(id);
    } catch (OTPError error) {
        // After the confirmation has been dismissed, so the failure is not dismissed with it. A failed delete names
        // the keychain of the token the question named; without one, the keychain in use.
        const bool named = asked != nullptr;
        const bool cloud = named && asked->Synchronizable == 1;
        QTimer::singleShot(0, &alert, [&list, &alert, error, named, cloud] {
            const bool closed = error == OTPError::TokenDeleteFailed &&
                                (named ? list.reportClosedKeychain(cloud) : list.reportClosedKeychain());
            if (!closed)
                alert.show(appErrorsFrom(error));
        });
        return;
    }
    // Still listed after the reload: another device changed it first, and the user decides again on what it is now.
    if (const TokenModelPtr stored = deleted ? nullptr : list.tokenList().value(id)) {
        list.selectToken(id);
        const QString was = asked ? TokenName::of(*asked).label() : TokenName::of(*stored).label();
        const QString now = TokenName::of(*stored).label();
        QTimer::singleShot(0, &alert, [&alert, was, now] {
            alert.showManual(tr("Token not deleted"),
                             tr("%1 was changed or removed on another device, so it was not deleted.").arg(was),
                             tr("The list now shows it as %1; delete it again if you still want it gone.").arg(now),
                             std::nullopt, std::nullopt);
        });
        return;
    }
    // Deleted here, or already deleted everywhere: either way it is gone as asked.
    if (!list.SelectedToken() || *list.SelectedToken() == id || !list.tokenList().contains(*list.SelectedToken()))
        list.selectFirstToken();
}

void TokenActions::openMainWindow()
{
    const TokenViewServices& services = m_services;
    const std::function<void()> close = services.closeDropDown;
    const std::function<void()> open = services.openMainWindow;
    const std::function<void()> tokens = services.showTokensPage;
    QTimer::singleShot(0, services.tokenUI, [close, open, tokens] {
        if (close)
            close();
        if (open)
            open();
        if (tokens)
            tokens();
    });
}
