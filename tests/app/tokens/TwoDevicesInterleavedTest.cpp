// Two devices of one account folder add, edit, replace the secrets of, delete, reorder, import and move the same
// tokens, each from lists it read some steps before, in random schedules. Edits change one field each, most of them
// keeping the name, so a stale one reaches the comparison of every field; adds and imports take names the other
// device just took. The keychain is checked against a model after every step: a write lands only on the token as
// its device listed it, and one that does not land is told, reported as failed and announced to no device.
// ORVANE_INTERLEAVE_SEED=<n> replays the schedule the failure names, step by step; ORVANE_INTERLEAVE_SCHEDULES sets
// how many a run tries.
#include "app/importexport/ImportReviewController.h"
#include "app/migration/KeychainMigrator.h"
#include "app/migration/MigrationPageTexts.h"
#include "app/tokens/TokenSaver.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenKeychain.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "platform/dispatch/Clock.h"
#include "tests/support/TempDevice.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

namespace {

// What a token is, apart from its row: what no write from a stale list may take back.
struct Version
{
    QString secret;
    QString username;
    QString issuer;
    qint64 period = 0;
    qint64 digits = 0;
    QString algorithm;
    QString place; // "cloud", or the local keychain of a device

    bool operator==(const Version&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Version& v)
{
    return os << v.issuer.toStdString() << '/' << v.username.toStdString() << " secret " << v.secret.toStdString()
              << ' ' << v.digits << " digits " << v.period << "s " << v.algorithm.toStdString() << " in "
              << v.place.toStdString();
}

// A row of an import review a device holds open.
struct ReviewRow
{
    QUuid row;
    QString issuer;
    QString username;
    QString secret;
    // The stored token under its name as the user was shown it: by the review (none: a new token), then by each alert
    // that named the row after a try. The row may replace only one of these, and only as it was shown.
    QList<TokenModelPtr> shown;
    bool tried = false;
};

class Device
{
public:
    Device(const TempDevice& account, QString name)
        : name(std::move(name)), m_profile(account, 0),
          m_keychain(m_profile.home(), m_profile.cloudAccount(), KeychainKey::Policy::fileOnly), store(m_keychain),
          list({store, root, alert, Clock::system()}),
          mover({store, root, alert, [this] { list.loadTokens(); },
                 [this](const ListChangeMessage& message) { sent.push_back(message); }}),
          importer(importParts()), review(importer, reviewEffects())
    {
        root.configure(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), this->name, true);
        list.setChangeMessageSender([this](const ListChangeMessage& message) { sent.push_back(message); });
        QObject::connect(&alert, &NativeAlert::activeErrorChanged, &alert, [this] {
            if (!alert.isPresented())
                return;
            told.append(alert.title + u'\n' + alert.text);
            alert.reset();
        });
        list.loadTokens();
        mover.reload();
    }
    // Alerts of the import still queued would reach a device that is gone.
    ~Device() { QCoreApplication::sendPostedEvents(); }

    [[nodiscard]] QString place(qint64 synchronizable) const
    {
        return synchronizable == 1 ? QStringLiteral("cloud") : QStringLiteral("local on ") + name;
    }

    // What the user was told since `from`, alerts the import queued included.
    [[nodiscard]] QString toldSince(qsizetype from)
    {
        QCoreApplication::sendPostedEvents();
        return told.mid(from).join(u'\n');
    }

    QString name;

private:
    ImportExportDevice importParts()
    {
        ImportExportDevice parts;
        parts.tokens = &list;
        parts.cloudEnabled = [] { return true; };
        parts.sendChange = [this](const ListChangeMessage& message) { sent.push_back(message); };
        parts.senderID = [this] { return root.appUUID; };
        parts.deviceName = [this] { return root.deviceName; };
        parts.showAlert = [this](AppErrors error) { told.append(QStringLiteral("import alert %1").arg(int(error))); };
        return parts;
    }

    ImportReviewController::Effects reviewEffects()
    {
        ImportReviewController::Effects effects;
        effects.showAlert = [this](AppErrors error, const std::function<void()>&) {
            told.append(QStringLiteral("review alert %1").arg(int(error)));
        };
        effects.tell = [this](const QString& title, const QString& text, const QString&, const std::function<void()>&) {
            told.append(title + u'\n' + text);
        };
        effects.cloudAccountMissing = [] { return false; };
        effects.reportClosedKeychain = [] { return false; };
        return effects;
    }

    TempDevice m_profile;
    Keychain m_keychain;

public:
    KeychainWrapper store;
    Corekin root;
    NativeAlert alert;
    TokenUIModel list;
    KeychainMigrator mover;
    EmptyTokenModel form;
    ImportExportUIModel importer;
    ImportReviewController review;
    std::vector<ReviewRow> reviewRows; // the review the import page shows; empty while none is open
    std::vector<ListChangeMessage> sent;
    QStringList told;
};

// Whether a step wrote to the keychain, so it must be announced, or did not, so it must not; `either` where a write
// left the keychain as it was.
enum class Wrote { no, yes, either };

class Schedule
{
public:
    // `trace`: every step is written out as it is taken.
    Schedule(quint64 seed, bool trace) : m_seed(seed), m_random(seed), m_trace(trace)
    {
        m_devices.push_back(std::make_unique<Device>(m_account, QStringLiteral("Desk")));
        m_devices.push_back(std::make_unique<Device>(m_account, QStringLiteral("Laptop")));
        for (int i = 0; i < 4; ++i)
            addToken(*m_devices.front());
        m_truth = stored();
        for (const auto& device : m_devices) {
            device->list.loadTokens();
            device->mover.reload();
        }
    }

    // False at the first step whose outcome breaks the rules; what happened is in the test's failures.
    bool run(int steps)
    {
        for (int step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
            Device& device = *m_devices.at(pick(2));
            m_what = device.name.toStdString() + " finds nothing to do";
            const size_t sentBefore = device.sent.size();
            m_toldBefore = device.told.size();
            const Wrote wrote = act(device);
            if (m_trace)
                std::cout << "step " << step << ": " << m_what << std::endl;
            if (::testing::Test::HasFailure())
                break;
            if (wrote == Wrote::no && device.sent.size() != sentBefore)
                fail("a change that did not happen was announced");
            if (wrote == Wrote::yes && device.sent.size() == sentBefore)
                fail("a change was not announced");
            const QHash<QUuid, Version> now = stored();
            if (now != m_truth)
                fail("the keychain holds other tokens than the writes that succeeded leave: " + differences(now));
        }
        return !::testing::Test::HasFailure();
    }

private:
    // One step of `device`.
    Wrote act(Device& device)
    {
        // The cloud keychain is what both lists show: with too few tokens there, most steps would find nothing to do.
        if (storedNames(true).size() < 3) {
            addToken(device);
            return Wrote::yes;
        }
        const int choice = pick(100);
        if (choice < 10) {
            m_what = device.name.toStdString() + " reads its list again";
            device.list.loadTokens();
            return Wrote::no;
        }
        if (choice < 15) {
            m_what = device.name.toStdString() + " reads its keychain lists again";
            device.mover.reload();
            return Wrote::no;
        }
        if (choice < 37)
            return edit(device);
        if (choice < 45)
            return replaceSecret(device);
        if (choice < 52)
            return remove(device);
        if (choice < 64)
            return reorder(device);
        if (choice < 74)
            return move(device);
        if (choice < 78)
            return addNew(device);
        if (choice < 88)
            return addSameName(device);
        return import(device);
    }

    // One field of a listed token changed in the edit form: its issuer or account (a new name), or its digits,
    // period or algorithm under the same name.
    Wrote edit(Device& device)
    {
        const auto [listed, current] = anyListed(device);
        if (!listed)
            return Wrote::no;
        device.form.load(listed);
        Version next = versionOf(device, *listed);
        const char* field = "";
        switch (pick(5)) {
        case 0:
            field = "issuer";
            next.issuer = QStringLiteral("Edit %1").arg(++m_names);
            device.form.setIssuer(next.issuer);
            break;
        case 1:
            field = "account";
            next.username = QStringLiteral("edit%1").arg(++m_names);
            device.form.setUsername(next.username);
            break;
        case 2: {
            field = "digits";
            const tokenDigits digits = otherThan<tokenDigits>(listed->Digits);
            next.digits = rawValue(digits);
            device.form.setDigits(digits);
            break;
        }
        case 3: {
            field = "period";
            const tokenPeriods period = otherThan<tokenPeriods>(listed->Period);
            next.period = rawValue(period);
            device.form.setPeriod(period);
            break;
        }
        default: {
            field = "algorithm";
            const tokenAlgorithms algorithm = otherThan<tokenAlgorithms>(listed->Algorithm);
            next.algorithm = rawValue(algorithm);
            device.form.setAlgorithm(algorithm);
            break;
        }
        }
        describe(device, (std::string("edits the ") + field + " of").c_str(), *listed, current);
        const TokenSaver::Outcome outcome = TokenSaver(device.list).update(device.form);
        if (outcome.result == TokenSaver::Result::saved) {
            if (!current)
                fail("an edit from a stale list was saved");
            m_truth.insert(listed->id, next);
            return Wrote::yes;
        }
        if (current)
            fail("an edit of the token as stored was refused");
        if (!outcome.overtaken)
            fail("a refused edit does not say that another device changed the token");
        return Wrote::no;
    }

    Wrote replaceSecret(Device& device)
    {
        const auto [listed, current] = anyListed(device);
        if (!listed)
            return Wrote::no;
        device.form.reset();
        device.form.setIssuer(listed->Issuer);
        device.form.setUsername(listed->Username);
        device.form.setSecret(secret(++m_secrets));
        return confirmReplace(device, listed);
    }

    // The user agrees to replace `shown` by the token the add form describes.
    Wrote confirmReplace(Device& device, const TokenModelPtr& shown)
    {
        const bool current = isCurrent(device, *shown);
        describe(device, "replaces the secret of", *shown, current);
        const TokenSaver::Outcome outcome = TokenSaver(device.list).add(device.form, true, shown);
        if (outcome.result == TokenSaver::Result::failed) {
            fail("a confirmed replacement failed: error " + std::to_string(int(outcome.error.value_or(OTPError(-1)))));
            return Wrote::no;
        }
        if (outcome.result == TokenSaver::Result::needsReplaceConfirmation) {
            if (current)
                fail("a replacement of the token as stored was asked about again");
            if (!outcome.token || !m_truth.contains(outcome.token->id))
                fail("the question asked again names no stored token");
            if (!outcome.overtaken)
                fail("a refused replacement does not say that another device changed the token");
            return Wrote::no;
        }
        if (outcome.token->id == shown->id) {
            if (!current)
                fail("a replacement from a stale list was saved");
        } else {
            // Added anew: only while no token of the cloud keychain holds that name any more.
            if (current)
                fail("a replacement of the token as stored added another token");
            if (storedUnder(shown->Issuer, shown->Username))
                fail("a replacement added a second token of one name");
        }
        m_truth.insert(outcome.token->id, versionOf(device, *outcome.token));
        return Wrote::yes;
    }

    // A token of a name no device has used, through the add form.
    Wrote addNew(Device& device)
    {
        const int n = ++m_names;
        device.form.reset();
        device.form.setIssuer(QStringLiteral("New %1").arg(n));
        device.form.setUsername(QStringLiteral("new%1").arg(n));
        device.form.setSecret(secret(++m_secrets));
        m_what = device.name.toStdString() + " adds New " + std::to_string(n);
        const TokenSaver::Outcome outcome = TokenSaver(device.list).add(device.form, true);
        if (outcome.result != TokenSaver::Result::saved || !outcome.token) {
            fail("a token of a new name was not added");
            return Wrote::no;
        }
        m_lastAdded = {device.form.Issuer(), device.form.Username()};
        m_truth.insert(outcome.token->id, versionOf(device, *outcome.token));
        return Wrote::yes;
    }

    // A new secret under the name of a stored token, most often the one added last (on either device), through the
    // add form; the device's list may not show that token yet. It is never written over the stored token unasked: the
    // user is asked to replace it or told why not. Asked, the user agrees half of the time.
    Wrote addSameName(Device& device)
    {
        std::pair<QString, QString> name = m_lastAdded;
        if (name.first.isEmpty() || pick(2) == 0) {
            // Now and then a name a device's own keychain holds: the cloud then holds it too, and a move of either
            // is refused.
            QList<std::pair<QString, QString>> known = storedNames(true);
            if (pick(3) == 0) {
                QList<std::pair<QString, QString>> localOnly = storedNames(false);
                localOnly.removeIf([&](const auto& n) { return known.contains(n); });
                if (!localOnly.isEmpty())
                    known = localOnly;
            }
            if (known.isEmpty())
                return Wrote::no;
            name = known.at(pick(int(known.size())));
        }
        device.form.reset();
        device.form.setIssuer(name.first);
        device.form.setUsername(name.second);
        device.form.setSecret(secret(++m_secrets));
        const bool taken = storedUnder(name.first, name.second);
        m_what = device.name.toStdString() + " adds " + name.first.toStdString() + " again" +
                 (taken ? " (a name stored)" : " (a name free again)");
        const TokenSaver::Outcome outcome = TokenSaver(device.list).add(device.form, true);
        switch (outcome.result) {
        case TokenSaver::Result::saved:
            if (taken)
                fail("an add over the name of a stored token was saved without asking");
            m_truth.insert(outcome.token->id, versionOf(device, *outcome.token));
            return Wrote::yes;
        case TokenSaver::Result::needsReplaceConfirmation:
            if (!outcome.token || outcome.token->TokenID != TokenModel::makeTokenID(name.second, name.first)) {
                fail("the replace question names another token");
                return Wrote::no;
            }
            return pick(2) == 0 ? confirmReplace(device, outcome.token) : Wrote::no;
        case TokenSaver::Result::failed:
            if (!outcome.error)
                fail("a refused add gives the user no reason");
            return Wrote::no;
        }
        return Wrote::no;
    }

    Wrote remove(Device& device)
    {
        const auto [listed, current] = anyListed(device);
        if (!listed)
            return Wrote::no;
        describe(device, "deletes", *listed, current);
        if (device.list.deleteToken(listed->id)) {
            if (!current)
                fail("a delete from a stale list deleted");
            m_truth.remove(listed->id);
            return Wrote::yes;
        }
        if (current)
            fail("a delete of the token as stored did nothing");
        // The list the user sees is read again: a token still there is told of ("Token not deleted"); one gone from
        // it went quietly, as it is gone from this device's keychain everywhere.
        if (device.list.tokenList().contains(listed->id) && !m_truth.contains(listed->id))
            fail("a token deleted elsewhere is still listed");
        return Wrote::no;
    }

    // The list dragged into another order. Each row goes into the token as stored now: a token another device changed
    // since keeps that change, and takes its new row.
    Wrote reorder(Device& device)
    {
        const QList<QUuid> listed = device.list.tokenListIds();
        if (listed.size() < 2)
            return Wrote::no;
        QList<QUuid> ids = listed;
        while (ids == listed)
            std::shuffle(ids.begin(), ids.end(), m_random);
        m_what = device.name.toStdString() + " reorders its list";
        // The tokens the new order moves that are still stored under the id and name listed: their rows get written.
        QHash<QUuid, qint64> due;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const TokenModelPtr token = device.list.tokenList().value(ids.at(i));
            const Version kept = m_truth.value(ids.at(i));
            if (token && token->RowIndex != i && kept.place == QStringLiteral("cloud") &&
                kept.issuer == token->Issuer && kept.username == token->Username)
                due.insert(ids.at(i), i);
        }
        const QHash<QUuid, qint64> before = cloudRows();
        device.list.setTokenListIds(ids);
        device.list.saveOrder();
        const QHash<QUuid, qint64> after = cloudRows();
        for (auto it = due.cbegin(); it != due.cend(); ++it)
            if (after.value(it.key(), -1) != it.value())
                fail("a token the new order moved did not get its row");
        if (before != after)
            return Wrote::yes;
        return due.isEmpty() ? Wrote::no : Wrote::either;
    }

    // Every token of a keychain list, or one to three of them, ticked and moved to the other keychain. Each moves only
    // as listed; each one left where it is is named in the batch's report with the reason.
    Wrote move(Device& device)
    {
        const keychains from = pick(2) == 0 ? keychains::cloud : keychains::local;
        QList<TokenModelPtr> listed = device.mover.side(from).tokensMigration;
        if (listed.isEmpty())
            return Wrote::no;
        const QString target = device.place(from == keychains::cloud ? 0 : 1);
        // As the page opens, every token ticked, or a few of them; most often among them the ones that cannot move,
        // stale or clashing with a token of their name across, so that one batch holds refusals of both kinds.
        std::shuffle(listed.begin(), listed.end(), m_random);
        if (pick(2) == 0)
            std::stable_partition(listed.begin(), listed.end(), [&](const TokenModelPtr& token) {
                return !isCurrent(device, *token) ||
                       std::any_of(m_truth.cbegin(), m_truth.cend(), [&](const Version& v) {
                           return v.place == target && v.issuer == token->Issuer && v.username == token->Username;
                       });
            });
        if (pick(3) != 0)
            listed = listed.mid(0, 1 + pick(int(std::min<qsizetype>(3, listed.size()))));
        m_what = device.name.toStdString() +
                 (from == keychains::cloud ? " moves to its local keychain:" : " moves to the cloud:");
        device.mover.setAllSelected(false, keychains::cloud);
        device.mover.setAllSelected(false, keychains::local);
        // As listed: a move updates the listed tokens it moved.
        QList<Version> versions;
        for (const TokenModelPtr& token : std::as_const(listed)) {
            versions.append(versionOf(device, *token));
            m_what += ' ' + token->Issuer.toStdString() + (isCurrent(device, *token) ? " (as stored)" : " (stale)");
            device.mover.setSelected(from, token->id, true);
        }
        const QHash<QUuid, Version> before = m_truth;
        const KeychainMigrator::MoveResult result =
            from == keychains::cloud ? device.mover.moveSelectedToLocal() : device.mover.moveSelectedToCloud();
        const QHash<QUuid, Version> now = stored();
        // The batch's one report of what it left where it was; other alerts may name the same tokens for other
        // reasons.
        (void)device.toldSince(m_toldBefore);
        const QString reportTitle =
            MigrationPageTexts::notMovedTitle(result.changed.size() + result.refused.size() + result.missing) + u'\n';
        QString report;
        for (const QString& alert : device.told.mid(m_toldBefore))
            if (alert.startsWith(reportTitle))
                report += alert;
        int moved = 0;
        for (qsizetype i = 0; i < listed.size(); ++i) {
            const TokenModelPtr& token = listed.at(i);
            const bool current = before.contains(token->id) && before.value(token->id) == versions.at(i);
            Version across = versions.at(i);
            across.place = target;
            if (current && now.value(token->id) == across) {
                ++moved;
                m_truth.insert(token->id, across);
                continue;
            }
            if (!current && before.value(token->id).place != target && now.value(token->id).place == target) {
                fail("a move from a stale list moved");
                continue;
            }
            const QString label = MigrationPageTexts::tokenLabel(token->Issuer, token->Username);
            const bool clash = std::any_of(before.cbegin(), before.cend(), [&](const Version& other) {
                return other.place == target && other.issuer == token->Issuer && other.username == token->Username;
            });
            if (current && !clash)
                fail("a move of the token as stored did not move it");
            if (clash ? !result.refused.contains(label) && !result.changed.contains(label)
                      : !result.changed.contains(label))
                fail("a token not moved is not reported as " +
                     std::string(clash ? "clashing with a token of its name" : "changed on another device"));
            if (!report.contains(label))
                fail("the Move Tokens report does not name " + label.toStdString());
        }
        if (result.moved != moved)
            fail("the move reports " + std::to_string(result.moved) + " tokens moved, not " + std::to_string(moved));
        return moved > 0 ? Wrote::yes : Wrote::no;
    }

    // The import page: without a review open, one is read from otpauth links of one to three names, new ones, ones
    // the device lists (ticked to replace them) and ones stored that it may not list yet; with one open, "Import
    // tokens" (again, after a partial import), or now and then "Cancel".
    Wrote import(Device& device)
    {
        if (!device.reviewRows.empty() && pick(4) == 0) {
            m_what = device.name.toStdString() + " cancels its import";
            device.review.cancel();
            device.reviewRows.clear();
            return Wrote::no;
        }
        if (device.reviewRows.empty())
            return openReview(device);
        m_what = device.name.toStdString() + " imports";
        // A row the program left unticked (its name was taken meanwhile) is ticked now and then, as a user would who
        // chooses to replace that token after all; the rest go as the review shows them.
        QSet<QUuid> ticked;
        for (const ReviewRow& row : device.reviewRows) {
            if (!device.importer.isSelected(row.row) && pick(2) == 0)
                device.importer.setSelected(row.row, true);
            const bool tick = device.importer.isSelected(row.row);
            if (tick)
                ticked.insert(row.row);
            m_what += ' ' + row.issuer.toStdString() +
                      (!tick                 ? " unticked"
                       : row.shown.isEmpty() ? " as new"
                                             : " over the one shown");
        }
        const QHash<QUuid, Version> before = m_truth;
        const ImportReviewController::Outcome outcome = device.review.importTokens();
        const QHash<QUuid, Version> now = stored();
        const QString told = device.toldSince(m_toldBefore);
        QSet<QUuid> left;
        for (const TokenModelPtr& token : device.importer.importTokenList())
            left.insert(token->id);
        for (const TokenModelPtr& token : device.importer.importConflictTokenList())
            left.insert(token->id);
        const auto storedAs = [&](const QHash<QUuid, Version>& tokens, const TokenModelPtr& token) {
            return tokens.contains(token->id) && tokens.value(token->id) == versionOf(device, *token);
        };
        std::vector<ReviewRow> remaining; // the rows the review still shows, in its order
        bool failed = false;
        bool saved = false;
        for (ReviewRow& row : device.reviewRows) {
            const QString tokenID = TokenModel::makeTokenID(row.username, row.issuer);
            const auto underName = [&](const Version& v) {
                return v.place == QStringLiteral("cloud") && TokenModel::makeTokenID(v.username, v.issuer) == tokenID;
            };
            const auto found = std::find_if(now.cbegin(), now.cend(), [&](const Version& v) {
                return v.place == QStringLiteral("cloud") && v.secret == row.secret;
            });
            if (!ticked.contains(row.row)) {
                if (found != now.cend())
                    fail("an unticked import row was stored");
                // It stays while the review does; one closed by the import drops it.
                if (left.contains(row.row))
                    remaining.push_back(row);
                continue;
            }
            if (left.contains(row.row)) {
                if (found != now.cend())
                    fail("an import row left for another try was stored");
                // Only the first try is sure of what the review replaces; an alert since may have named another.
                if (!row.tried && !row.shown.isEmpty() && storedAs(before, row.shown.first()))
                    fail("an import row over the token as the review showed it failed");
                const auto under = std::find_if(now.cbegin(), now.cend(), underName);
                if (under != now.cend() && told.contains(ImportExportUIModel::tokenLabel(row.issuer, row.username)))
                    row.shown.append(tokenOf(under.key(), under.value()));
                row.tried = true;
                failed = true;
                remaining.push_back(row);
                continue;
            }
            if (found == now.cend()) {
                fail("an import row reported saved is not stored");
                continue;
            }
            if (before.contains(found.key())) {
                if (std::none_of(row.shown.cbegin(), row.shown.cend(), [&](const TokenModelPtr& shown) {
                        return shown->id == found.key() && storedAs(before, shown);
                    }))
                    fail("an import replaced a token other than as the user was shown it");
            } else if (std::any_of(before.cbegin(), before.cend(), underName)) {
                fail("an import added a second token of one name");
            }
            if (found.value().issuer != row.issuer || found.value().username != row.username)
                fail("an import stored its row under another name");
            m_truth.insert(found.key(), found.value());
            saved = true;
        }
        if (failed) {
            if (outcome == ImportReviewController::Outcome::imported)
                fail("an import that left rows behind reported success");
            if (told.isEmpty())
                fail("an import that left rows behind was not told");
        }
        if (ticked.isEmpty() && told.isEmpty())
            fail("an import with nothing ticked was not told");
        device.reviewRows = remaining;
        return saved ? Wrote::yes : Wrote::no;
    }

    Wrote openReview(Device& device)
    {
        device.review.cancel();
        const TokenModelPtr listed = anyListed(device).token;
        QList<std::pair<QString, QString>> names;
        const int rows = 1 + pick(3);
        for (int i = 0; i < rows; ++i) {
            std::pair<QString, QString> name;
            const int kind = pick(3);
            if (kind == 1 && listed) {
                name = {listed->Issuer, listed->Username};
            } else if (const QList<std::pair<QString, QString>> known = storedNames(false);
                       kind == 2 && !known.isEmpty()) {
                name = known.at(pick(int(known.size())));
            } else {
                const int n = ++m_names;
                name = {QStringLiteral("Import %1").arg(n), QStringLiteral("import%1").arg(n)};
            }
            if (!names.contains(name))
                names.append(name);
        }
        m_what = device.name.toStdString() + " reads an import of";
        for (const auto& [issuer, username] : std::as_const(names)) {
            const QString linkSecret = secret(++m_secrets);
            m_what += ' ' + issuer.toStdString();
            const QString link = QStringLiteral("otpauth://totp/%1:%2?secret=%3&issuer=%1")
                                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(issuer)),
                                          QString::fromLatin1(QUrl::toPercentEncoding(username)), linkSecret);
            if (const auto failure = device.importer.importURI(link)) {
                fail("an import link was not read: error " + std::to_string(int(*failure)));
                return Wrote::no;
            }
        }
        device.importer.buildImportLists();
        for (const TokenModelPtr& token : device.importer.importTokenList())
            device.reviewRows.push_back({token->id, token->Issuer, token->Username, token->Secret, {}});
        for (const TokenModelPtr& token : device.importer.importConflictTokenList()) {
            device.importer.setSelected(token->id, true);
            QList<TokenModelPtr> shown;
            for (const TokenModelPtr& candidate : device.list.tokenList())
                if (candidate->TokenID == token->TokenID)
                    shown.append(candidate);
            if (shown.size() != 1)
                fail("a conflict row names no one listed token");
            device.reviewRows.push_back({token->id, token->Issuer, token->Username, token->Secret, shown});
        }
        if (device.reviewRows.size() != size_t(names.size()))
            fail("the review does not list every link read");
        return Wrote::no;
    }

    void addToken(Device& device)
    {
        const int n = ++m_names;
        const TokenModelPtr token = TokenModel::make(
            QStringLiteral("user%1").arg(n), QStringLiteral("Issuer %1").arg(n), tokenPeriods::standard,
            tokenDigits::standard, tokenAlgorithms::standard, 0, secret(++m_secrets), 1);
        m_what = device.name.toStdString() + " adds " + token->Issuer.toStdString();
        device.list.saveToken(token);
        m_truth.insert(token->id, versionOf(device, *token));
    }

    struct Listed
    {
        TokenModelPtr token;
        bool current = false;
    };

    // A token of the device's list, and whether it is stored as listed; no token when the list is empty.
    [[nodiscard]] Listed anyListed(Device& device)
    {
        const QList<QUuid> ids = device.list.tokenListIds();
        if (ids.isEmpty())
            return {};
        const TokenModelPtr token = device.list.tokenList().value(ids.at(pick(int(ids.size()))));
        return {token, token && isCurrent(device, *token)};
    }

    // Whether the token is stored as the device listed it, its row aside.
    [[nodiscard]] bool isCurrent(const Device& device, const TokenModel& listed) const
    {
        return m_truth.contains(listed.id) && m_truth.value(listed.id) == versionOf(device, listed);
    }

    // Whether a token of the cloud keychain holds that name.
    [[nodiscard]] bool storedUnder(const QString& issuer, const QString& username) const
    {
        return std::any_of(m_truth.cbegin(), m_truth.cend(), [&](const Version& v) {
            return v.place == QStringLiteral("cloud") && v.issuer == issuer && v.username == username;
        });
    }

    // The issuer and account of each stored token, of the cloud keychain only or of every keychain, sorted: a hash's
    // order changes from run to run, and a replay must pick what the failing run picked.
    [[nodiscard]] QList<std::pair<QString, QString>> storedNames(bool cloudOnly) const
    {
        QList<std::pair<QString, QString>> names;
        for (const Version& v : std::as_const(m_truth))
            if (!cloudOnly || v.place == QStringLiteral("cloud"))
                names.append({v.issuer, v.username});
        std::sort(names.begin(), names.end());
        return names;
    }

    [[nodiscard]] static Version versionOf(const Device& device, const TokenModel& token)
    {
        return {TokenModel::normalizedSecret(token.Secret),
                token.Username,
                token.Issuer,
                token.Period,
                token.Digits,
                token.Algorithm,
                device.place(token.Synchronizable)};
    }

    // The cloud token `version` describes, as a list that read it shows it.
    [[nodiscard]] static TokenModelPtr tokenOf(const QUuid& id, const Version& version)
    {
        const TokenModelPtr token =
            TokenModel::make(version.username, version.issuer, tokenPeriods::standard, tokenDigits::standard,
                             tokenAlgorithms::standard, 0, version.secret, 1);
        token->id = id;
        token->Period = version.period;
        token->Digits = version.digits;
        token->Algorithm = version.algorithm;
        return token;
    }

    // Every token of the account folder's keychain and of each device's own, read afresh.
    [[nodiscard]] QHash<QUuid, Version> stored() const
    {
        QHash<QUuid, Version> tokens;
        const auto read = [&](const Device& device, bool cloud) {
            for (const KeychainItemModel& item : device.store.scoped(cloud).listing().items) {
                const TokenModelPtr token = TokenKeychain::storedToken(item);
                if (!token) {
                    ADD_FAILURE() << "an item that is no token: " << item.account.toStdString();
                    continue;
                }
                if (tokens.contains(token->id))
                    ADD_FAILURE() << "two items of one token: " << item.account.toStdString();
                tokens.insert(token->id, versionOf(device, *token));
            }
        };
        read(*m_devices.front(), true);
        for (const auto& device : m_devices)
            read(*device, false);
        return tokens;
    }

    // The row of every token of the account folder's keychain.
    [[nodiscard]] QHash<QUuid, qint64> cloudRows() const
    {
        QHash<QUuid, qint64> rows;
        for (const KeychainItemModel& item : m_devices.front()->store.scoped(true).listing().items)
            if (const TokenModelPtr token = TokenKeychain::storedToken(item))
                rows.insert(token->id, token->RowIndex);
        return rows;
    }

    [[nodiscard]] std::string differences(const QHash<QUuid, Version>& now) const
    {
        std::ostringstream out;
        for (auto it = m_truth.cbegin(); it != m_truth.cend(); ++it) {
            if (!now.contains(it.key()))
                out << "\n  gone: " << it.value();
            else if (now.value(it.key()) != it.value())
                out << "\n  expected " << it.value() << "\n  stored   " << now.value(it.key());
        }
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!m_truth.contains(it.key()))
                out << "\n  unexpected: " << it.value();
        return out.str();
    }

    void describe(const Device& device, const char* verb, const TokenModel& token, bool current)
    {
        m_what = device.name.toStdString() + ' ' + verb + ' ' + token.Issuer.toStdString() +
                 (current ? " (as stored)" : " (from a stale list)");
    }

    void fail(const std::string& why)
    {
        ADD_FAILURE() << "seed " << m_seed << ", step \"" << m_what << "\": " << why
                      << "\n  replay: ORVANE_INTERLEAVE_SEED=" << m_seed;
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // Another value of an option than the raw one a token holds.
    template <typename Enum, typename Raw> Enum otherThan(const Raw& raw)
    {
        std::vector<Enum> others;
        for (const Enum value : allCases<Enum>())
            if (rawValue(value) != raw)
                others.push_back(value);
        return others.at(size_t(pick(int(others.size()))));
    }

    static QString secret(int i)
    {
        static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
        return QStringLiteral("JBSWY3DPEHPK") + alphabet.at((i / 1024) % 32) + alphabet.at((i / 32) % 32) +
               alphabet.at(i % 32) + QStringLiteral("Q");
    }

    quint64 m_seed;
    std::mt19937_64 m_random;
    bool m_trace;
    TempDevice m_account;
    std::vector<std::unique_ptr<Device>> m_devices;
    QHash<QUuid, Version> m_truth;
    std::string m_what;
    qsizetype m_toldBefore = 0;
    int m_names = 0;
    int m_secrets = 0;
    std::pair<QString, QString> m_lastAdded; // issuer and account of the token a device added last
};

quint64 environmentNumber(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

TEST(TwoDevicesInterleaved, NoWriteFromAStaleListUndoesAnotherDevicesChange)
{
    const bool replay = qEnvironmentVariableIsSet("ORVANE_INTERLEAVE_SEED");
    const quint64 first = environmentNumber("ORVANE_INTERLEAVE_SEED", std::random_device{}());
    const quint64 schedules = replay ? 1 : environmentNumber("ORVANE_INTERLEAVE_SCHEDULES", 40);
    std::cout << "first seed " << first << " (replay one: ORVANE_INTERLEAVE_SEED=<seed>), " << schedules << " schedules"
              << std::endl;
    for (quint64 i = 0; i < schedules; ++i) {
        Schedule schedule(first + i, replay);
        if (!schedule.run(30))
            break;
    }
}

} // namespace
