// Importing 1000 tokens from one JSON file end to end (read, check, dedupe, save to the keychain) against adding
// the same 1000 items to the keychain directly, each on a fresh device, in one run.
#include "bench/support/BenchDevice.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenKeychain.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/Base32.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/importexport/SimpleDocument.h"
#include "platform/dispatch/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cstdio>
#include <vector>

namespace {

constexpr int tokenCount = 1000;
// Each round imports once and adds directly once; the printed figures are the medians of these
// five.
constexpr int rounds = 5;

QByteArray tokensJSON()
{
    QJsonArray array;
    for (int i = 0; i < tokenCount; ++i) {
        // The first eight bytes are random and the last two hold the index, low byte then high.
        // For example, i = 513 ends in 0x01, 0x02. Every secret therefore differs, and the dedupe
        // keeps all 1000.
        QByteArray secret(10, '\0');
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(secret.data()), 2);
        secret[8] = char(i & 0xff);
        secret[9] = char(i >> 8);
        array.append(QJsonObject{{QStringLiteral("Username"), QStringLiteral("user%1@example.com").arg(i)},
                                 {QStringLiteral("Issuer"), QStringLiteral("Issuer %1").arg(i)},
                                 {QStringLiteral("Secret"), Base32::encode(secret)}});
    }
    return QJsonDocument(array).toJson();
}

// A single Corekin is shared by every round; main configures it before the first import.
Corekin& root()
{
    static Corekin corekin;
    return corekin;
}

double importFile(const QString& path)
{
    // Each import gets a fresh device, so no round sees tokens saved by an earlier one. The set-up
    // happens before the timer starts.
    BenchDevice device;
    NativeAlert alert;
    TokenUIModel list({KeychainWrapper(device.keychain()), root(), alert, Clock::system()});
    ImportExportDevice parts;
    parts.tokens = &list;
    parts.cloudEnabled = [] { return true; };
    parts.showAlert = [](AppErrors error) { std::fprintf(stderr, "bench_import: alert %d\n", code(error)); };
    ImportExportUIModel model(std::move(parts));
    QElapsedTimer timer;
    timer.start();
    const auto document = SimpleDocument::read(path);
    // A missing document, or any true result from importJSON, ends the run with 1.
    if (!document || model.importJSON(document->message))
        std::exit(1);
    model.buildImportLists();
    const int saved = model.importSelected();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Both the count saved and the list's own size must be exactly 1000, or the round is not
    // reported.
    if (saved != tokenCount || list.tokenList().size() != tokenCount) {
        std::fprintf(stderr, "bench_import: %d imported\n", saved);
        std::exit(1);
    }
    return ms;
}

double addDirectly(const QByteArray& json)
{
    BenchDevice device;
    const TokenKeychain keychain{KeychainWrapper(device.keychain())};
    std::vector<TokenModelPtr> tokens;
    // Parsing into token models happens before the timer, so this side times only the keychain
    // writes.
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array())
        tokens.push_back(TokenModel::fromDictionary(value.toObject()));
    QElapsedTimer timer;
    timer.start();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // Each token is given its position as its row before it is added.
        tokens[i]->RowIndex = qint64(i);
        if (keychain.add(*tokens[i]) != TokenKeychain::Write::written)
            std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    root().configure(QStringLiteral("00000000-0000-4000-8000-00000000BE4C"), QStringLiteral("Bench"), true);
    const QByteArray json = tokensJSON();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tokens.json"));
    // A true result from writePrivateFile counts as failure.
    if (writePrivateFile(path, json))
        return 1;

    std::vector<double> ours;
    std::vector<double> ref;
    for (int i = 0; i < rounds; ++i) {
        // The two sides alternate within each round, so slow drift in the machine touches both
        // alike.
        ours.push_back(importFile(path));
        ref.push_back(addDirectly(json));
    }
    const double o = median(ours);
    const double r = median(ref);
    std::printf("import 1000 tokens from JSON: ours=%.1f ref=%.1f ratio=%.2f (ms, lower is better)\n", o, r, o / r);
    return 0;
}
