#pragma once

// The per-token actions: the entries of a tile's menu and what each does.
#include <QList>
#include <QString>
#include <QUuid>
#include <memory>

class NativeAlert;
class QMenu;
class QWidget;
class TokenModel;
class TokenTimer;
class TokenUIModel;
struct TokenViewServices;

class TokenActions
{
public:
    enum class Entry { title, separator, copy, edit, saveQR, remove, openMainWindow };

    // The menu's entries: while the drop-down shows, only copying and a way to the main window.
    [[nodiscard]] static QList<Entry> entries(bool dropDownShown);
    [[nodiscard]] static QString text(Entry entry, const QString& tokenName);

    TokenActions(const TokenViewServices& services, const QUuid& id);

    // A new menu for the token, owned by `parent`.
    QMenu* buildMenu(QWidget* parent);

    // Copies the code of the second the countdown shows, refused in that second's grace.
    void copy();
    void edit();
    void saveQRImage();
    // Asks first; the alert remembers this token, whatever is selected when it is confirmed.
    void confirmDelete();
    void openMainWindow();

    // The delete confirmation of any id, shared with the list's Ctrl+Delete.
    static void confirmDelete(const TokenViewServices& services, const QUuid& id);
    static void copy(const TokenViewServices& services, const std::optional<QUuid>& id);
    // The same copy for callers without the views' services (the menu command): `id`, else the selected token, else
    // the first; refused with `protection` in the last seconds of that token's own period.
    static void copy(TokenUIModel& list, const TokenTimer& countdown, bool protection, const std::optional<QUuid>& id);

private:
    // The delete the user confirmed of `id`, listed as `asked` when the question was put.
    static void deleteConfirmed(TokenUIModel& list, NativeAlert& alert, const QUuid& id,
                                const std::shared_ptr<TokenModel>& asked);

    const TokenViewServices& m_services;
    QUuid m_id;
};
