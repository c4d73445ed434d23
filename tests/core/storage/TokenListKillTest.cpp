// A child process changes the token list in a loop and is killed at a random moment, round after round. Whatever
// the moment, every token must be there afterwards, old or new, exactly once, with its own row index.
#include "core/common/AppErrors.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/KeychainWrapper.h"
#include "core/storage/TokenUIModel.h"
#include "platform/dispatch/Clock.h"
#include "tests/support/FakePasteboard.h"
#include "tests/support/TempDevice.h"
#include "tests/support/WaitCeiling.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

// Marks the child run and carries its arguments: home folder, cloud folder and RNG seed, separated
// by newlines.
const char* const childFlag = "ORVANE_TOKEN_LIST_KILL_CHILD";
// Must match the TEST below, so the child started with this gtest filter runs only this test and
// goes straight into runChild.
const char* const testName = "TokenListKill.EveryTokenSurvivesAKillAtAnyMoment";
constexpr int maxTokens = 8;
constexpr int rounds = 40;
// Rounds stop at the budget once enough kills have landed inside a change; a busy machine takes longer to get there.
constexpr qint64 budgetMs = 30000;
// Counted in rounds where the kill came after an "op" line but before its "ack".
constexpr int enoughKillsInsideAChange = 5;

// What the test compares: a token's names and secret by id.
struct Stored
{
    QString issuer;
    QString username;
    QString secret;
    // The defaulted == compares all three fields, which lets two State maps be compared directly.
    friend bool operator==(const Stored&, const Stored&) = default;
};
using State = QMap<QUuid, Stored>;

// 16 characters from the 32-symbol alphabet, indexed by rng() % 32. For example, rng() = 37 gives
// index 5, which is 'F'.
QString randomSecret(std::mt19937& rng)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QString secret;
    for (int i = 0; i < 16; ++i)
        secret.append(QLatin1Char(alphabet[rng() % 32]));
    return secret;
}

void say(const QString& line)
{
    // Flushed on every line, so the parent sees an "op" before the change starts. A line still
    // buffered at the kill would be lost, and the parent would not know a change was under way.
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

TokenModelPtr tokenOf(const TokenModel& listed, const QString& username, const QString& issuer, const QString& secret)
{
    // Keeps the listed token's RowIndex and Synchronizable, and below its id, so that saveToken
    // with replace targets the same token.
    TokenModelPtr token = TokenModel::make(username, issuer, tokenPeriods::standard, tokenDigits::standard,
                                           tokenAlgorithms::standard, listed.RowIndex, secret, listed.Synchronizable);
    token->id = listed.id;
    return token;
}

// The child: each change is told ("op ...") before it starts and acknowledged ("ack") once saveToken & co return.
[[noreturn]] void runChild()
{
    // args.value() yields an empty string for a missing part rather than failing.
    const QStringList args = qEnvironmentVariable(childFlag).split(u'\n');
    Keychain keychain(args.value(0), args.value(1), KeychainKey::Policy::fileOnly);
    Corekin root;
    root.configure(QStringLiteral("6F1C2A4E-0000-4000-8000-00000000C41D"), QStringLiteral("Child"), true);
    NativeAlert alert;
    FakePasteboard pasteboard;
    TokenUIModel list({KeychainWrapper(keychain), root, alert, Clock::system(), &pasteboard});
    std::mt19937 rng(args.value(2).toUInt());
    list.loadTokens();
    for (int n = 0;; ++n) {
        const QList<QUuid> ids = list.tokenListIds();
        const TokenModelPtr some =
            ids.isEmpty() ? nullptr : list.tokenList().value(ids.at(qsizetype(rng() % ids.size())));
        // With an empty list `some` is null, so kind is forced to 0, an add.
        const int kind = some ? int(rng() % 5) : 0;
        // Built from the loop counter and this round's seed, so names differ between changes.
        const QString tag = QString::number(n) + QLatin1Char('_') + args.value(2);
        try {
            // At maxTokens, kind 0 falls into the rename branch below, because `some` is then
            // non-null.
            if (kind == 0 && ids.size() < maxTokens) {
                const TokenModelPtr token =
                    TokenModel::make(QStringLiteral("u") + tag, QStringLiteral("Add") + tag, tokenPeriods::standard,
                                     tokenDigits::standard, tokenAlgorithms::standard, 0, randomSecret(rng), 1);
                say(QStringLiteral("op add %1 %2 %3 %4")
                        .arg(token->id.toString(), token->Issuer, token->Username, token->Secret));
                list.saveToken(token);
            } else if (kind == 1 || (kind == 0 && some)) {
                // A rename keeps the secret: the replace road.
                const TokenModelPtr token =
                    tokenOf(*some, QStringLiteral("r") + tag, QStringLiteral("Ren") + tag, some->Secret);
                say(QStringLiteral("op set %1 %2 %3 %4")
                        .arg(token->id.toString(), token->Issuer, token->Username, token->Secret));
                list.saveToken(token, true);
            } else if (kind == 2) {
                // A new secret under the same names: the update road.
                const TokenModelPtr token = tokenOf(*some, some->Username, some->Issuer, randomSecret(rng));
                say(QStringLiteral("op set %1 %2 %3 %4")
                        .arg(token->id.toString(), token->Issuer, token->Username, token->Secret));
                list.saveToken(token, true);
            } else if (kind == 3) {
                QList<QUuid> order = ids;
                std::shuffle(order.begin(), order.end(), rng);
                // An order change carries no fields. applied() ignores it, because State holds no
                // order.
                say(QStringLiteral("op order"));
                list.setTokenListIds(order);
                list.saveOrder();
            } else {
                say(QStringLiteral("op delete %1").arg(some->id.toString()));
                list.deleteToken(some->id);
            }
        } catch (OTPError error) {
            say(QStringLiteral("fail %1").arg(int(error)));
            // _Exit ends the child at once with code 2. The "fail" line is already flushed, so the
            // parent sees it.
            std::_Exit(2);
        }
        // Printed only after the call has returned, so a missing "ack" means the kill came during
        // or just after this change.
        say(QStringLiteral("ack"));
    }
}

// A change the child announced, applied to what the test knows.
State applied(State state, const QStringList& op)
{
    // Fields 3, 4 and 5 are Issuer, Username and Secret, in the order the child prints them. "set"
    // overwrites the entry for that id.
    if (op.value(1) == QLatin1String("add") || op.value(1) == QLatin1String("set"))
        state.insert(QUuid(op.value(2)), {op.value(3), op.value(4), op.value(5)});
    else if (op.value(1) == QLatin1String("delete"))
        state.remove(QUuid(op.value(2)));
    return state;
}

State stateOf(const TokenUIModel& list)
{
    State state;
    for (const TokenModelPtr& token : list.tokenList())
        state.insert(token->id, {token->Issuer, token->Username, token->Secret});
    return state;
}

TEST(TokenListKill, EveryTokenSurvivesAKillAtAnyMoment)
{
    // The child re-runs this test. runChild never returns, so the parent code below runs only in
    // the parent.
    if (qEnvironmentVariableIsSet(childFlag))
        runChild();

    TempDevice device;
    Corekin root;
    root.configure(QStringLiteral("6F1C2A4E-0000-4000-8000-00000000C41E"), QStringLiteral("Parent"), true);
    NativeAlert alert;
    FakePasteboard pasteboard;
    const KeychainWrapper store = KeychainWrapper(device.keychain()).scoped(true);
    // A fixed seed makes the child seeds and kill points repeat from run to run.
    std::mt19937 rng(20261214);
    State known;
    int killsInsideAChange = 0;
    QElapsedTimer elapsed;
    elapsed.start();

    // Stops after `rounds` rounds, or earlier once the budget has run out and enough kills have
    // landed inside a change. Short of enough kills, it keeps going past the budget up to
    // `rounds`.
    for (int round = 0;
         round < rounds && (elapsed.elapsed() < budgetMs || killsInsideAChange < enoughKillsInsideAChange); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childFlag),
                   device.home() + u'\n' + device.cloud() + u'\n' + QString::number(rng()));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same test binary.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=") + QLatin1String(testName)});
        ASSERT_TRUE(child.waitForStarted());

        // Killed once it has announced this many changes; it is somewhere in that one or a later one by then.
        const int killAfter = 1 + int(rng() % 12);
        int announced = 0;
        QStringList pending;
        bool failed = false;
        // `pending` holds the last announced op until its "ack" arrives. If it is still set at the
        // kill, the change may or may not have landed.
        const auto take = [&](const QByteArray& raw) {
            const QString line = QString::fromUtf8(raw.trimmed());
            if (line.startsWith(QLatin1String("op "))) {
                pending = line.split(u' ');
                ++announced;
            } else if (line == QLatin1String("ack")) {
                known = applied(known, pending);
                pending.clear();
            } else if (line.startsWith(QLatin1String("fail "))) {
                failed = true;
            }
        };
        // Reads until killAfter ops are announced. A read timeout ends the loop early, and the
        // ASSERT_GE below then reports it.
        while (announced < killAfter && !failed) {
            if (!child.canReadLine() && !child.waitForReadyRead(waitCeilingMs))
                break;
            while (child.canReadLine())
                take(child.readLine());
        }
        child.kill();
        child.waitForFinished();
        // Drains lines that were buffered before the kill. An "ack" written just before it still
        // counts.
        while (child.canReadLine())
            take(child.readLine());
        ASSERT_FALSE(failed) << "a change failed in the child";
        ASSERT_GE(announced, killAfter) << "the child stopped on its own";
        if (!pending.isEmpty())
            ++killsInsideAChange;

        // A fresh list over the same store, as a restarted application would load it.
        TokenUIModel list({store, root, alert, Clock::system(), &pasteboard});
        list.loadTokens();
        const State now = stateOf(list);
        // Either outcome is valid for a change cut off by the kill. An order op leaves both sides
        // equal to `known`.
        EXPECT_TRUE(now == known || (!pending.isEmpty() && now == applied(known, pending)))
            << "killed during: " << pending.join(u' ').toStdString();
        // The list keeps the first item of an id; a second one would be a token stored twice.
        EXPECT_EQ(store.listItems().size(), list.tokenList().size()) << "a token is stored twice";
        // Collects the row indexes so that duplicates show up as a smaller set.
        QSet<qint64> rows;
        for (const TokenModelPtr& token : list.tokenList())
            rows.insert(token->RowIndex);
        EXPECT_EQ(rows.size(), list.tokenList().size()) << "two tokens share a row index";
        EXPECT_EQ(root.appStateError, appStateErrors::ok);
        // The next round starts from what is actually stored, including a cut-off change that did
        // land.
        known = now;
        // Later rounds would start from a broken state, so the loop stops after the first failing
        // round.
        if (HasFailure())
            break;
    }
    // Without enough kills between "op" and "ack", the rounds never tested a kill in the middle of
    // a change.
    EXPECT_GE(killsInsideAChange, enoughKillsInsideAChange) << "too few kills landed inside a change to mean anything";
}

} // namespace
