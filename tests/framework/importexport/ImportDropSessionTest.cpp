// A drop of several files: each read on the reader thread, failures counted per file, and the finish reached
// exactly once on every path with the review built from what could be read.
#include "framework/importexport/ImportDropSession.h"

#include "HugePng.h"
#include "ImportFixture.h"
#include "core/token/Base32.h"
#include "framework/importexport/DroppedFile.h"
#include "framework/importexport/QRImage.h"
#include "platform/dispatch/SerialQueue.h"
#include "tests/messages/MigrationPayloads.h"
#include "tests/support/WaitCeiling.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// A path and the kind that classifyImportFile must give it.
struct KindCase
{
    const char* path;
    ImportFileKind kind;
};

// Only the last extension decides the kind, and case does not matter. tokens.json.zip counts as a
// zip and is unsupported, and a name with no extension is unsupported.
TEST(ImportFileKind, ComesFromTheExtensionInAnyCase)
{
    const KindCase cases[] = {
        {"/a/tokens.json", ImportFileKind::text},   {"/a/TOKENS.JSON", ImportFileKind::text},
        {"/a/notes.txt", ImportFileKind::text},     {"/a/shot.png", ImportFileKind::image},
        {"/a/shot.JPEG", ImportFileKind::image},    {"/a/shot.jpg", ImportFileKind::image},
        {"/a/anim.gif", ImportFileKind::image},     {"/a/backup.zip", ImportFileKind::unsupported},
        {"/a/README", ImportFileKind::unsupported}, {"/a/tokens.json.zip", ImportFileKind::unsupported},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(classifyImportFile(QString::fromUtf8(c.path)), c.kind) << c.path;
}

// Drops files into the fixture's model through a real serial reader queue. It counts the per-file
// failure callbacks and records the review flag of each finish, so a repeated finish shows up as a
// second entry.
class ImportDrop : public ImportFixture
{
protected:
    // Writes the bytes to a file in the temporary folder and returns its full path. A failed open
    // records a failure, but the path is still returned.
    QString file(const QString& name, const QByteArray& bytes)
    {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }

    // Encodes the text as a QR code and saves it as PNG. The two dereferences rely on both calls
    // succeeding for these short texts.
    QString qrFile(const QString& name, const QString& text) { return file(name, *pngData(*makeQRImage(text))); }

    // Starts a session with two callbacks. The first runs once per failed file. The second
    // receives whether a review is to be shown.
    void drop(const QStringList& paths)
    {
        ImportDropSession::start(*model, readers, paths,
                                 {[this] { ++failures; }, [this](bool review) { finishes.append(review); }});
        // qWaitFor runs the event loop, so a finish posted from the reader thread can arrive. A
        // session that never finishes stops the test here after waitCeilingMs.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !finishes.isEmpty(); }, waitCeilingMs));
        // Anything else queued for the main thread by now (a second finish, late failures) arrives too.
        readers.sync([] {});
        // Delivers whatever the sync let in, so finishes and failures now hold everything the drop
        // produced.
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    SerialQueue readers{"Serial queue"};
    int failures = 0;
    QList<bool> finishes;
};

// One drop holds two readable token sources and four files that give nothing: broken JSON, a PDF,
// a PNG too large to decode, and a QR code with no otpauth link. broken.json is left out of the
// failure count, yet it still appears among the refused rows.
TEST_F(ImportDrop, GoodFilesSurviveBadOnesAndTheFinishComesOnce)
{
    drop({
        qrFile(QStringLiteral("shot.PNG"),
               uri(QStringLiteral("Acme"), QStringLiteral("al"), QStringLiteral("JBSWY3DPEHPK3PXP"))),
        file(QStringLiteral("broken.json"), "[{\"Issuer\":"),
        file(QStringLiteral("tokens.json"), R"([{"Username":"bo","Issuer":"Forge","Secret":"GEZDGNBVGY3TQOJQ"}])"),
        file(QStringLiteral("manual.pdf"), "%PDF-1.4"),
        file(QStringLiteral("huge.png"), hugePng(20000, 20000)),
        qrFile(QStringLiteral("wifi.png"), QStringLiteral("WIFI:S:home;T:WPA;P:secret;;")),
    });
    // A single finish, with true because there are tokens to review.
    EXPECT_EQ(finishes, QList<bool>{true});
    EXPECT_EQ(failures, 3); // the PDF, the huge image and the code without a token
    EXPECT_EQ(model->importTokenList().size(), 2);
    // Every file that gave nothing is named once, with its reason; none raises an alert of its own.
    QStringList refused;
    for (const RefusedImport& row : model->importRefusedList())
        refused.append(row.label);
    refused.sort();
    EXPECT_EQ(refused, (QStringList{QStringLiteral("broken.json"), QStringLiteral("huge.png"),
                                    QStringLiteral("manual.pdf"), QStringLiteral("wifi.png")}));
    // The huge image's reason must quote its width or height, so the user sees why it was refused.
    bool hugeExplained = false;
    for (const RefusedImport& row : model->importRefusedList())
        hugeExplained |= row.label == u"huge.png" && row.reason.contains(QStringLiteral("20000"));
    EXPECT_TRUE(hugeExplained);
    EXPECT_TRUE(shownAlerts().isEmpty());
}

// The failing file comes last, so the finish must still come exactly once after it. The earlier
// file's token must stay in the review.
TEST_F(ImportDrop, FinishesOnceWhenTheLastFileFails)
{
    drop({file(QStringLiteral("tokens.json"), R"([{"Username":"bo","Issuer":"Forge","Secret":"GEZDGNBVGY3TQOJQ"}])"),
          file(QStringLiteral("unreadable.txt"), "\xff\xfe\x00")});
    EXPECT_EQ(finishes, QList<bool>{true});
    EXPECT_EQ(model->importTokenList().size(), 1);
}

TEST_F(ImportDrop, FinishesOnceWithNothingToReview)
{
    // An empty drop still finishes once, with false, and leaves no rows.
    drop({});
    EXPECT_EQ(finishes, QList<bool>{false});
    EXPECT_EQ(model->totalRows(), 0);
    // A file without tokens is no silent nothing: the review names it.
    drop({file(QStringLiteral("empty.json"), "[]"), file(QStringLiteral("blank.json"), "")});
    // finishes keeps entries from both drops. The second drop finishes with true because refused
    // files alone make a review. The rows keep the drop order.
    EXPECT_EQ(finishes, (QList<bool>{false, true}));
    QStringList rows;
    for (const RefusedImport& refused : model->importRefusedList())
        rows.append(refused.label + QStringLiteral(": ") + refused.reason);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("empty.json: The file's list of tokens is empty."),
                                 QStringLiteral("blank.json: The file is empty.")}));
    EXPECT_TRUE(shownAlerts().isEmpty());
}

// A pipe would stall the one reader thread for good, and every later drop behind it; a huge text would fill
// memory. Both are refused before a byte is read, and the next drop works.
TEST_F(ImportDrop, PipesAndHugeTextsAreRefusedBeforeReadingAndLaterDropsStillWork)
{
    // Two named pipes whose extensions would send them to the text reader and the image reader.
    const QString pipeJson = folder.filePath(QStringLiteral("x.json"));
    const QString pipePng = folder.filePath(QStringLiteral("x.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipeJson).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipePng).constData(), 0600), 0);
    // One byte over DroppedFile::maxTextBytes, so the limit is tested right at its edge.
    QFile huge(folder.filePath(QStringLiteral("huge.json")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(DroppedFile::maxTextBytes + 1)); // sparse: costs no disk
    huge.close();
    const QString tokens =
        file(QStringLiteral("tokens.json"), R"([{"Username":"bo","Issuer":"Forge","Secret":"GEZDGNBVGY3TQOJQ"}])");

    // If either pipe were opened for reading, the wait inside drop would time out before the
    // finish arrived.
    drop({pipeJson, pipePng, huge.fileName(), tokens});
    EXPECT_EQ(finishes, QList<bool>{true});
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(model->importTokenList().size(), 1);
    QStringList reasons;
    for (const RefusedImport& refused : model->importRefusedList())
        reasons.append(refused.label + QStringLiteral(": ") + refused.reason);
    // Refused rows keep the drop order, so each index belongs to one known file.
    ASSERT_EQ(reasons.size(), 3);
    EXPECT_TRUE(reasons.at(0).startsWith(u"x.json: ") && reasons.at(0).contains(u"pipe"))
        << reasons.at(0).toStdString();
    EXPECT_TRUE(reasons.at(1).startsWith(u"x.png: ") && reasons.at(1).contains(u"pipe")) << reasons.at(1).toStdString();
    // The limit is printed with the current locale's digit grouping, so the expected text is built
    // the same way.
    EXPECT_TRUE(reasons.at(2).startsWith(u"huge.json: ") &&
                reasons.at(2).contains(QLocale().toString(DroppedFile::maxTextBytes) + u" bytes"))
        << reasons.at(2).toStdString();

    // A second drop on the same reader queue shows the queue is free again. Its review holds only
    // the new token.
    drop({file(QStringLiteral("more.json"), R"([{"Username":"cy","Issuer":"Mill","Secret":"JBSWY3DPEHPK3PXP"}])")});
    EXPECT_EQ(finishes, (QList<bool>{true, true}));
    ASSERT_EQ(model->importTokenList().size(), 1);
    EXPECT_EQ(model->importTokenList().at(0)->Issuer, QStringLiteral("Mill"));
}

// A review still pending from a link is replaced, not extended, by the dropped file's token.
TEST_F(ImportDrop, ADropDiscardsThePendingReview)
{
    ASSERT_FALSE(model->importURI(uri(QStringLiteral("Old"), QStringLiteral("x"), QStringLiteral("JBSWY3DPEHPK3PXP"))));
    model->buildImportLists();
    drop({file(QStringLiteral("tokens.json"), R"([{"Username":"bo","Issuer":"Forge","Secret":"GEZDGNBVGY3TQOJQ"}])")});
    ASSERT_EQ(model->importTokenList().size(), 1);
    EXPECT_EQ(model->importTokenList().at(0)->Issuer, QStringLiteral("Forge"));
}

// Two entries from the test encoder go through a QR image and back. The second has Cyrillic names,
// SHA-256 and eight digits. The first's secret must come back as the same raw bytes, and the
// entries keep their order.
TEST_F(ImportDrop, AMigrationQRMadeByTheProjectsEncoderBringsEveryToken)
{
    using namespace MigrationPayloads;
    const QUrl url = MigrationPayloads::url(
        payload({entry("Hello!\xde\xad\xbe\xef", QStringLiteral("Acme"), QStringLiteral("alice")),
                 entry("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", QStringLiteral("Почта"), QStringLiteral("борис"),
                       MigrationPayload::ALGORITHM_SHA256, MigrationPayload::DIGIT_COUNT_EIGHT)}));
    drop({qrFile(QStringLiteral("export.png"), url.toString(QUrl::FullyEncoded))});
    ASSERT_EQ(model->importTokenList().size(), 2);
    const TokenModelPtr acme = model->importTokenList().at(0);
    const TokenModelPtr mail = model->importTokenList().at(1);
    EXPECT_EQ(acme->Issuer, QStringLiteral("Acme"));
    EXPECT_EQ(acme->Username, QStringLiteral("alice"));
    EXPECT_EQ(Base32::decode(acme->Secret), QByteArray("Hello!\xde\xad\xbe\xef"));
    EXPECT_EQ(mail->Issuer, QStringLiteral("Почта"));
    EXPECT_EQ(mail->Username, QStringLiteral("борис"));
    EXPECT_EQ(mail->Algorithm, QStringLiteral("HMAC-SHA256"));
    EXPECT_EQ(mail->Digits, 8);
}

} // namespace
