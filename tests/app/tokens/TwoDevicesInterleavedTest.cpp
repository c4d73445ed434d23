// Two devices of one account folder edit, replace the secrets of, delete, reorder and move the same tokens, each
// from lists it read some steps before, in random schedules. The keychain is checked against a model after every
// step: a write lands only on the token as its device listed it, and one that does not land is told, reported as
// failed and announced to no device. ORVANE_INTERLEAVE_SEED=<n> replays the schedule the failure names;
// ORVANE_INTERLEAVE_SCHEDULES sets how many a run tries.
#include "app/migration/KeychainMigrator.h"
#include "app/tokens/TokenSaver.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenKeychain.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"
#include "platform/dispatch/Clock.h"
#include "tests/support/TempDevice.h"

#include <QHash>
#include <QStringList>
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

class Device
{
public:
    Device(const TempDevice& account, QString name)
        : name(std::move(name)), m_profile(account, 0),
          m_keychain(m_profile.home(), m_profile.cloudAccount(), KeychainKey::Policy::fileOnly), store(m_keychain),
          list({store, root, alert, Clock::system()}),
          mover({store, root, alert, [this] { list.loadTokens(); },
                 [this](const ListChangeMessage& message) { sent.push_back(message); }})
    {
        root.configure(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), this->name, true);
        list.setChangeMessageSender([this](const ListChangeMessage& message) { sent.push_back(message); });
        QObject::connect(&alert, &NativeAlert::activeErrorChanged, &alert, [this] {
            if (!alert.isPresented())
                return;
            told.append(alert.title);
            alert.reset();
        });
        list.loadTokens();
        mover.reload();
    }

    [[nodiscard]] QString place(qint64 synchronizable) const
    {
        return synchronizable == 1 ? QStringLiteral("cloud") : QStringLiteral("local on ") + name;
    }

    QString name;

private:
    TempDevice m_profile;
    Keychain m_keychain;

public:
    KeychainWrapper store;
    Corekin root;
    NativeAlert alert;
    TokenUIModel list;
    KeychainMigrator mover;
    EmptyTokenModel form;
    std::vector<ListChangeMessage> sent;
    QStringList told;
};

class Schedule
{
public:
    explicit Schedule(quint64 seed) : m_seed(seed), m_random(seed)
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
            m_what.clear();
            const size_t sentBefore = device.sent.size();
            const qsizetype toldBefore = device.told.size();
            const bool wrote = act(device);
            if (::testing::Test::HasFailure())
                break;
            if (!wrote && device.sent.size() != sentBefore)
                fail("a change that did not happen was announced");
            if (wrote && device.sent.size() == sentBefore)
                fail("a change was not announced");
            if (m_toldExpected && device.told.size() == toldBefore)
                fail("a refused write was not told");
            const QHash<QUuid, Version> now = stored();
            if (now != m_truth)
                fail("the keychain holds other tokens than the writes that succeeded leave: " + differences(now));
            m_toldExpected = false;
        }
        return !::testing::Test::HasFailure();
    }

private:
    // One step of `device`; whether it wrote to the keychain.
    bool act(Device& device)
    {
        if (m_truth.size() < 3) {
            addToken(device);
            return true;
        }
        const int choice = pick(100);
        if (choice < 15) {
            m_what = "reads its list again";
            device.list.loadTokens();
            return false;
        }
        if (choice < 22) {
            m_what = "reads its keychain lists again";
            device.mover.reload();
            return false;
        }
        if (choice < 40)
            return edit(device);
        if (choice < 55)
            return replaceSecret(device);
        if (choice < 67)
            return remove(device);
        if (choice < 80)
            return reorder(device);
        return move(device);
    }

    bool edit(Device& device)
    {
        const auto [listed, current] = anyListed(device);
        if (!listed)
            return false;
        device.form.load(listed);
        device.form.setIssuer(QStringLiteral("Edit %1").arg(++m_names));
        device.form.setDigits(allCases<tokenDigits>().at(pick(3)));
        describe(device, "edits", *listed, current);
        const TokenSaver::Outcome outcome = TokenSaver(device.list).update(device.form);
        if (outcome.result == TokenSaver::Result::saved) {
            if (!current)
                fail("an edit from a stale list was saved");
            Version next = m_truth.value(listed->id);
            next.issuer = device.form.Issuer();
            next.digits = rawValue(device.form.Digits());
            m_truth.insert(listed->id, next);
            return true;
        }
        if (current)
            fail("an edit of the token as stored was refused");
        if (!outcome.overtaken)
            fail("a refused edit does not say that another device changed the token");
        return false;
    }

    bool replaceSecret(Device& device)
    {
        const auto [listed, current] = anyListed(device);
        if (!listed)
            return false;
        device.form.reset();
        device.form.setIssuer(listed->Issuer);
        device.form.setUsername(listed->Username);
        device.form.setSecret(secret(++m_secrets));
        describe(device, "replaces the secret of", *listed, current);
        const TokenSaver::Outcome outcome = TokenSaver(device.list).add(device.form, true, listed);
        if (outcome.result == TokenSaver::Result::failed) {
            fail("a confirmed replacement failed: error " + std::to_string(int(outcome.error.value_or(OTPError(-1)))));
            return false;
        }
        if (outcome.result == TokenSaver::Result::needsReplaceConfirmation) {
            if (current)
                fail("a replacement of the token as stored was asked about again");
            if (!outcome.token || !m_truth.contains(outcome.token->id))
                fail("the question asked again names no stored token");
            if (!outcome.overtaken)
                fail("a refused replacement does not say that another device changed the token");
            return false;
        }
        if (outcome.token->id == listed->id) {
            if (!current)
                fail("a replacement from a stale list was saved");
        } else {
            // Added anew: only while no token of the cloud keychain holds that name any more.
            if (current)
                fail("a replacement of the token as stored added another token");
            for (const Version& other : std::as_const(m_truth))
                if (other.place == QStringLiteral("cloud") && other.issuer == listed->Issuer &&
                    other.username == listed->Username)
                    fail("a replacement added a second token of one name");
        }
        m_truth.insert(outcome.token->id, versionOf(device, *outcome.token));
        return true;
    }

    bool remove(Device& device)
    {
        const auto [listed, current] = anyListed(device);
        if (!listed)
            return false;
        describe(device, "deletes", *listed, current);
        if (device.list.deleteToken(listed->id)) {
            if (!current)
                fail("a delete from a stale list deleted");
            m_truth.remove(listed->id);
            return true;
        }
        if (current)
            fail("a delete of the token as stored did nothing");
        // The list the user sees is read again: a token still there is told of ("Token not deleted"); one gone from
        // it went quietly, as it is gone from this device's keychain everywhere.
        if (device.list.tokenList().contains(listed->id) && !m_truth.contains(listed->id))
            fail("a token deleted elsewhere is still listed");
        return false;
    }

    bool reorder(Device& device)
    {
        QList<QUuid> ids = device.list.tokenListIds();
        if (ids.size() < 2)
            return false;
        std::shuffle(ids.begin(), ids.end(), m_random);
        m_what = device.name.toStdString() + " reorders its list";
        // It writes the row of each token it moves that is still stored as that token; with none, nothing.
        bool writes = false;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const TokenModelPtr listed = device.list.tokenList().value(ids.at(i));
            const auto item = device.store.scoped(device.root.iCloudEnabled).readItem(listed->TokenID);
            const TokenModelPtr stored = item ? TokenKeychain::storedToken(*item) : nullptr;
            writes = writes || (listed->RowIndex != i && stored && stored->id == listed->id);
        }
        device.list.setTokenListIds(ids);
        device.list.saveOrder();
        return writes;
    }

    bool move(Device& device)
    {
        const keychains from = pick(2) == 0 ? keychains::cloud : keychains::local;
        const QList<TokenModelPtr> listed = device.mover.side(from).tokensMigration;
        if (listed.isEmpty())
            return false;
        const TokenModelPtr token = listed.at(pick(int(listed.size())));
        const bool current = isCurrent(device, *token);
        describe(device, from == keychains::cloud ? "moves to its local keychain" : "moves to the cloud", *token,
                 current);
        device.mover.setAllSelected(false, keychains::cloud);
        device.mover.setAllSelected(false, keychains::local);
        device.mover.setSelected(from, token->id, true);
        const KeychainMigrator::MoveResult result =
            from == keychains::cloud ? device.mover.moveSelectedToLocal() : device.mover.moveSelectedToCloud();
        if (result.moved == 1) {
            if (!current)
                fail("a move from a stale list moved");
            Version next = m_truth.value(token->id);
            next.place = device.place(from == keychains::cloud ? 0 : 1);
            m_truth.insert(token->id, next);
            return true;
        }
        m_toldExpected = true;
        const QString target = device.place(from == keychains::cloud ? 0 : 1);
        const bool clash = std::any_of(m_truth.cbegin(), m_truth.cend(), [&](const Version& other) {
            return other.place == target && other.issuer == token->Issuer && other.username == token->Username;
        });
        if (clash) {
            // The other keychain holds a token of that name: the move is refused as a clash, or, when the list was
            // stale too, as a token another device changed; either way nothing moved and the user is told why.
            if (result.refused.isEmpty() && (current || result.changed.isEmpty()))
                fail("a move onto a token of the same name is not refused as such");
            return false;
        }
        if (current)
            fail("a move of the token as stored did not move it");
        if (result.changed.isEmpty())
            fail("a refused move does not say that another device changed the token");
        return false;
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

    static QString secret(int i)
    {
        static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
        return QStringLiteral("JBSWY3DPEHPK") + alphabet.at((i / 1024) % 32) + alphabet.at((i / 32) % 32) +
               alphabet.at(i % 32) + QStringLiteral("Q");
    }

    quint64 m_seed;
    std::mt19937_64 m_random;
    TempDevice m_account;
    std::vector<std::unique_ptr<Device>> m_devices;
    QHash<QUuid, Version> m_truth;
    std::string m_what;
    bool m_toldExpected = false;
    int m_names = 0;
    int m_secrets = 0;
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
        Schedule schedule(first + i);
        if (!schedule.run(30))
            break;
    }
}

} // namespace
