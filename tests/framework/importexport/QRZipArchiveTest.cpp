// The QR archive: its listing read back with libzip, entry names unique and in any script, every image a code of
// its token, private files and folders (also as unpacked), and nothing left behind.
#include "framework/importexport/QRZipArchive.h"

#include "framework/importexport/ExportDocuments.h"
#include "framework/importexport/QRCodeReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Reads from the folder baked in as ORVANE_IMPORTEXPORT_GOLDEN; if opening fails, the check is
// non-fatal and an empty string comes back, so the comparison against it fails as well.
QString goldenText(const QString& name)
{
    QFile file(QStringLiteral(ORVANE_IMPORTEXPORT_GOLDEN) + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// Builds a token with standard period, digits and algorithm at row index 0, varying only issuer,
// account and secret.
TokenModelPtr token(const QString& issuer, const QString& user, const QString& secret)
{
    return TokenModel::make(user, issuer, tokenPeriods::standard, tokenDigits::standard, tokenAlgorithms::standard, 0,
                            secret, 1);
}

// One archive entry as libzip reports it, reduced to what the golden listing and the image checks
// compare.
struct Entry
{
    QString name;
    QByteArray data;
    bool stored;
    QString unixMode; // octal, as unzip applies it; empty when the entry stores none
};

QList<Entry> readArchive(const QString& path)
{
    QList<Entry> entries;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive) {
        ADD_FAILURE() << "archive not opened, libzip error " << error;
        return entries;
    }
    // The entry count is read again on each iteration; flags 0 count the archive as it was opened.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        // Names are asked for as UTF-8, so Cyrillic entry names come back in the form entryNames
        // produces.
        zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_UTF_8, &stat);
        // Any compression method other than store is listed as deflated.
        Entry entry{QString::fromUtf8(stat.name), {}, stat.comp_method == ZIP_CM_STORE, {}};
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The Unix mode is read only when the entry says it was made on Unix; otherwise unixMode
        // stays empty and the listing line ends after the method.
        if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            entry.unixMode = QString::number(attributes >> 16, 8);
        // Reads the whole entry into data; if the entry cannot be opened, data stays empty and the
        // PNG check below fails for it.
        if (zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            entry.data.resize(qsizetype(stat.size));
            zip_fread(file, entry.data.data(), stat.size);
            zip_fclose(file);
        }
        entries.append(entry);
    }
    zip_close(archive);
    return entries;
}

TEST(QRZipArchive, NamesAreSanitisedUniqueAndKeepEveryScript)
{
    const QList<TokenModelPtr> tokens{
        token(QStringLiteral("Acme/Corp"), QStringLiteral("a b"), QStringLiteral("JBSWY3DPEHPK3PXP")),
        token(QStringLiteral("AcmeCorp"), QStringLiteral("ab"), QStringLiteral("GEZDGNBVGY3TQOJQ")),
        token(QStringLiteral("acmecorp"), QStringLiteral("AB"), QStringLiteral("MFRGGZDFMZTWQ2LK")),
        token(QStringLiteral("Почта"), QStringLiteral("борис"), QStringLiteral("ONSWG4TFOQ")),
        token(QString(), QString(), QStringLiteral("KRUGKIDROVUWG2ZA")),
    };
    // Slash and space are dropped, so "Acme/Corp" with "a b" gives AcmeCorp_ab. Clashes are
    // numbered from -2 and ignore case: the second is AcmeCorp_ab-2 and acmecorp_AB is -3.
    // Cyrillic is kept as is, and an empty issuer and account give _.png.
    EXPECT_EQ(
        QRZipArchive::entryNames(tokens),
        (QStringList{QStringLiteral("AcmeCorp_ab.png"), QStringLiteral("AcmeCorp_ab-2.png"),
                     QStringLiteral("acmecorp_AB-3.png"), QStringLiteral("Почта_борис.png"), QStringLiteral("_.png")}));
}

TEST(QRZipArchive, ListingImagesAndModesRoundTripAndTheFolderGoesWithTheArchive)
{
    QTemporaryDir temp;
    const QList<TokenModelPtr> tokens{
        token(QStringLiteral("Acme"), QStringLiteral("alice"), QStringLiteral("JBSWY3DPEHPK3PXP")),
        token(QStringLiteral("Acme"), QStringLiteral("alice"), QStringLiteral("GEZDGNBVGY3TQOJQ")),
        token(QStringLiteral("Почта"), QStringLiteral("борис"), QStringLiteral("MFRGGZDFMZTWQ2LK")),
    };
    QString folder;
    {
        const QRZipArchive::Result result = QRZipArchive::create(tokens, temp.path());
        ASSERT_FALSE(result.failure) << result.failure->text.toStdString();
        ASSERT_TRUE(result.archive);
        folder = result.archive->folder();
        // The mask 0x7700 keeps owner and user bits only; the folder must carry rwx in both.
        EXPECT_EQ(QFile::permissions(folder) & 0x7700, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                           QFileDevice::WriteUser | QFileDevice::ExeUser);
        // Compared whole: the archive must carry read and write for owner and user and no group or
        // other bits.
        EXPECT_EQ(QFile::permissions(result.archive->path()),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        // Only the archive is left in the private folder once it is built.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QRZipArchive::archiveName});

        const QList<Entry> entries = readArchive(result.archive->path());
        QStringList listing;
        for (const Entry& entry : entries)
            listing.append(entry.name + (entry.stored ? QStringLiteral(" stored ") : QStringLiteral(" deflated ")) +
                           entry.unixMode);
        EXPECT_EQ(listing.join(u'\n') + u'\n', goldenText(QStringLiteral("qr-zip-listing.txt")));

        // Entry 0 is left out; entry i must be the QR code of token i-1, in the order the tokens
        // were given.
        for (qsizetype i = 1; i < entries.size(); ++i) {
            EXPECT_TRUE(entries[i].data.startsWith("\x89PNG")) << entries[i].name.toStdString();
            const QRScan scan = QRCodeReader::readData(entries[i].data);
            EXPECT_EQ(scan.text, QString::fromLatin1(tokens[i - 1]->otpauthURL()->toEncoded()));
        }

        // write returns no error on success, as ASSERT_FALSE shows, and an error when the
        // destination folder does not exist.
        const ZipDocument document{result.archive};
        const QString saved = temp.filePath(QStringLiteral("saved.zip"));
        ASSERT_FALSE(document.write(saved));
        EXPECT_EQ(QFile::permissions(saved),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        EXPECT_TRUE(document.write(temp.filePath(QStringLiteral("no/such/folder.zip"))));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Only the saved copy remains; the archive's own folder went away with the Result.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("saved.zip")});
}

TEST(QRZipArchive, FailuresAreReportedAndLeaveNothingBehind)
{
    QTemporaryDir temp;
    // With no tokens, create reports noTokens.
    EXPECT_EQ(QRZipArchive::create({}, temp.path()).failure->kind, QRZipArchive::Failure::Kind::noTokens);

    // A token whose URI is too long for a QR code makes the whole export fail, not a short archive.
    const QList<TokenModelPtr> tokens{
        token(QStringLiteral("Acme"), QStringLiteral("alice"), QStringLiteral("JBSWY3DPEHPK3PXP")),
        token(QString(3000, u'x'), QStringLiteral("bob"), QStringLiteral("GEZDGNBVGY3TQOJQ")),
    };
    // The second token's 3000-character issuer makes its URI too long for a QR code, so create
    // returns a failure and no archive.
    const QRZipArchive::Result result = QRZipArchive::create(tokens, temp.path());
    EXPECT_FALSE(result.archive);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, QRZipArchive::Failure::Kind::images);
    // The report text must contain the digit 1; only the second of the two tokens is too long
    // here.
    EXPECT_TRUE(result.failure->text.contains(u'1'));
    // The failed build leaves the temporary folder empty, with no half-written folder or archive.
    EXPECT_TRUE(QDir(temp.path()).isEmpty());

    const QString missing = temp.filePath(QStringLiteral("missing"));
    // A parent folder that does not exist is reported as a folder failure.
    EXPECT_EQ(QRZipArchive::create(tokens, missing).failure->kind, QRZipArchive::Failure::Kind::folder);
}

TEST(QRZipArchive, AnExistingFolderIsMadePrivateNotAnError)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("Orvane Tokens"));
    ASSERT_TRUE(QDir().mkdir(path));
    QFile::setPermissions(path, QFileDevice::Permissions(0x7755));
    EXPECT_TRUE(ensurePrivateFolder(path));
    EXPECT_EQ(QFile::permissions(path) & QFileDevice::Permissions(0x0077), QFileDevice::Permissions());
    QFile file(temp.filePath(QStringLiteral("a file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A path that is a regular file is refused rather than made private.
    EXPECT_FALSE(ensurePrivateFolder(file.fileName()));
}

TEST(ImageDocument, IsARealPngOfTheTokenOrAReportedFailure)
{
    QTemporaryDir temp;
    const ImageDocument document =
        ImageDocument::forToken(*token(QStringLiteral("Acme Corp"), QStringLiteral("al"), QStringLiteral("JBSWY3DP")));
    // The space in "Acme Corp" is dropped, just as the slash and space are in entryNames.
    EXPECT_EQ(document.filename, QStringLiteral("AcmeCorp_al.png"));
    const QString path = temp.filePath(document.filename);
    ASSERT_FALSE(document.write(path));
    EXPECT_EQ(QRCodeReader::readFile(path).status, QRScan::Status::found);
    // A default ImageDocument has nothing to write, so write returns an error.
    EXPECT_TRUE(ImageDocument{}.write(temp.filePath(QStringLiteral("none.png"))));
}

} // namespace
