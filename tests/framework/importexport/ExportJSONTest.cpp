// The JSON export and example documents, byte for byte, and the export written safely and dropped from memory.
#include "ImportFixture.h"
#include "core/token/CoreOTP.h"
#include "tests/support/KeychainSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Opens the named file under the ORVANE_IMPORTEXPORT_GOLDEN folder and decodes it as UTF-8.
// EXPECT_TRUE lets the test go on after a failed open, so that test then fails its comparison
// against an empty string, with the file's name in the message.
QString golden(const QString& name)
{
    QFile file(QStringLiteral(ORVANE_IMPORTEXPORT_GOLDEN) + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// One row of the example test: how many example tokens to generate, whether each is written in
// full, and the golden file the generated text must equal exactly.
struct ExampleCase
{
    const char* name;
    ORVANE_ROW_NAME(ExampleCase)
    int count;
    bool full;
    const char* goldenFile;
};

const ExampleCase exampleCases[] = {
    {"ThreeShort", 3, false, "example-3.json"},
    {"TwoFull", 2, true, "example-2-full.json"},
};

class ExampleJSON : public ImportFixture, public ::testing::WithParamInterface<ExampleCase>
{
};

// exampleJSON must succeed and leave a document equal to the golden file, so any change in key
// order, spacing or escaping fails here.
TEST_P(ExampleJSON, MatchesTheGoldenFile)
{
    EXPECT_TRUE(model->exampleJSON(GetParam().count, GetParam().full));
    EXPECT_EQ(model->jsonExportDoc().message, golden(QLatin1String(GetParam().goldenFile)));
}

// Each row's name becomes the test's name, such as
// Counts/ExampleJSON.MatchesTheGoldenFile/ThreeShort.
INSTANTIATE_TEST_SUITE_P(Counts, ExampleJSON, ::testing::ValuesIn(exampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ExportJSON = ImportFixture;

// The keychain is empty, so exportJSON returns false and must leave the example written just
// before unchanged.
TEST_F(ExportJSON, EmptyKeychainLeavesTheDocumentAlone)
{
    model->exampleJSON(2, false);
    const QString before = model->jsonExportDoc().message;
    EXPECT_FALSE(model->exportJSON());
    EXPECT_EQ(model->jsonExportDoc().message, before);
}

TEST_F(ExportJSON, WritesEveryTokenInRowOrderAsTheGoldenFile)
{
    // The first record has an ASCII account and a slash in its issuer. The second has Cyrillic
    // names, a 60-second period, 8 digits and SHA-512. Together they test escaping, non-ASCII text
    // and non-default options in one golden file. RowIndex 0 and 1 set their order.
    const QString records[] = {
        QStringLiteral(R"({"id":"0A1B2C3D-0000-4000-8000-000000000001","warningLine":"x","RowIndex":0,
            "Username":"alice@example.com","Issuer":"Acme/Corp","TokenID":"t","Period":30,"Digits":6,
            "Algorithm":"HMAC-SHA1"})"),
        QStringLiteral(R"({"id":"0A1B2C3D-0000-4000-8000-000000000002","warningLine":"x","RowIndex":1,
            "Username":"борис","Issuer":"Почта","TokenID":"t","Period":60,"Digits":8,"Algorithm":"HMAC-SHA512"})"),
    };
    const QString secrets[] = {QStringLiteral("JBFHX9CSUMMI2IFV"), QStringLiteral("GEZDGNBVGY3TQOJQ")};
    for (int i = 0; i < 2; ++i) {
        TokenModelPtr token = TokenModel::decode(records[i]);
        ASSERT_TRUE(token);
        // The placeholder TokenID and warningLine from the records are replaced with the values
        // the model derives itself, which are what the golden file holds.
        token->TokenID = TokenModel::makeTokenID(token->Username, token->Issuer);
        token->warningLine = TokenModel::defaultWarningLine;
        token->setSecret(secrets[i]);
        // Each token is stored under its row index i, so loadTokens reads them back in the order
        // the export must follow.
        ASSERT_TRUE(keychainSetup::addToKeychain(list.tokenKeychain(), *token, i));
    }
    list.loadTokens();
    ASSERT_TRUE(model->exportJSON());
    EXPECT_EQ(model->jsonExportDoc().message, golden(QStringLiteral("export.json")));
}

TEST_F(ExportJSON, RoundTripsToAFreshProfileWithTheSameCodes)
{
    store(QStringLiteral("Acme"), QStringLiteral("alice"), QStringLiteral("JBFHX9CSUMMI2IFV"), 0);
    store(QStringLiteral("Почта"), QStringLiteral("борис"), QStringLiteral("GEZDGNBVGY3TQOJQ"), 1);
    list.loadTokens();
    ASSERT_TRUE(model->exportJSON());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Orvane-TokensJSON.json"));
    // An empty result from writeJSONExport means the write worked.
    ASSERT_FALSE(model->writeJSONExport(path));
    EXPECT_TRUE(model->jsonExportDoc().message.isEmpty()); // the secrets left memory with the write
    // The expected mode is owner and user read and write only, with no group or other bits.
    EXPECT_EQ(QFile::permissions(path),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // One fixed instant for both lists, so each token's code before and after the round trip comes
    // from the same time step and must be identical.
    const qint64 second = 1'700'000'000;
    // Codes are keyed by issuer. A token whose refreshCode gives nothing maps to an empty string,
    // and that must match as well.
    QMap<QString, QString> codesBefore;
    for (const TokenModelPtr& token : list.tokenList())
        codesBefore.insert(token->Issuer, token->refreshCode(second).value_or(QString()));

    // A second throw-away device and token list act as the fresh profile. They share no keychain
    // with the fixture.
    TempDevice freshProfile;
    TokenUIModel freshList{partsOn(freshProfile.keychain())};
    ImportExportDevice parts;
    parts.tokens = &freshList;
    // Any alert raised during the fresh import fails the test and reports its numeric code.
    parts.showAlert = [](AppErrors error) { ADD_FAILURE() << "alert " << code(error); };
    ImportExportUIModel fresh(std::move(parts));
    const auto document = SimpleDocument::read(path);
    ASSERT_TRUE(document);
    // The document read back from disk must import without error. After buildImportLists,
    // importSelected must save both tokens into the fresh list.
    ASSERT_FALSE(fresh.importJSON(document->message));
    fresh.buildImportLists();
    EXPECT_EQ(fresh.importTokenList().size(), 2);
    EXPECT_EQ(fresh.importSelected(), 2);

    QMap<QString, QString> codesAfter;
    for (const TokenModelPtr& token : freshList.tokenList())
        codesAfter.insert(token->Issuer, token->refreshCode(second).value_or(QString()));
    EXPECT_EQ(codesAfter, codesBefore);
}

// read refuses a file holding a lone byte above 0x7F, which is not valid UTF-8. write reports an
// error when its folder does not exist.
TEST(SimpleDocument, ReadsOnlyUtf8AndReportsAFailedWrite)
{
    QTemporaryDir folder;
    const QString latin1 = folder.filePath(QStringLiteral("latin1.json"));
    QFile file(latin1);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[{\"Issuer\":\"Caf\xe9\"}]");
    file.close();
    EXPECT_FALSE(SimpleDocument::read(latin1));

    const SimpleDocument document{QStringLiteral("[]")};
    EXPECT_TRUE(document.write(folder.filePath(QStringLiteral("missing/folder/x.json"))));
}

} // namespace
