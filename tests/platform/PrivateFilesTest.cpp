// Everything Orvane keeps on disk is the user's alone: folders 0700, files 0600, whatever the umask or an older run
// left behind.
#include "platform/defaults/UserDefaults.h"
#include "platform/folders/Folders.h"
#include "platform/keychain/Keychain.h"
#include "platform/keychain/SecItem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The permission, setuid, setgid and sticky bits of the path itself, not of a link's target since
// lstat is used; -1 when the path cannot be read.
int modeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// An ASSERT in a void helper returns only from the helper; the calling test carries on.
void chmodTo(const QString& path, int mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

// Creates the file empty, or empties it; it is closed when file goes out of scope.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Every folder and file below `root` (itself included) that is not private, with its mode.
QStringList notPrivate(const QString& root)
{
    // The iterator never lists its root, so root is checked on its own; each entry reads like
    // "/x/file 644".
    QStringList open;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const auto check = [&](const QString& path) {
        const int mode = modeOf(path);
        const int wanted = QFileInfo(path).isDir() ? 0700 : 0600;
        if (mode != wanted)
            open.append(path + QStringLiteral(" ") + QString::number(mode, 8));
    };
    check(root);
    while (it.hasNext())
        check(it.next());
    return open;
}

// Differs only in kSecAttrSynchronizable, so each caller adds one item of each kind.
QVariantMap item(bool synchronizable)
{
    return {{kSecClass, kSecClassGenericPassword},
            {kSecAttrService, QStringLiteral("org.example.Test")},
            {kSecAttrAccessGroup, QStringLiteral("TEAM.org.example.Test")},
            {kSecAttrSynchronizable, synchronizable},
            {kSecAttrAccount, QStringLiteral("a")},
            {kSecValueData, QByteArray("secret")}};
}

// The device's profile and account folders as a user has them: made fresh, or left 0755 (with 0644 files) by an
// older run or a copy.
struct ProfileRow
{
    const char* name;
    bool preexisting;
    ORVANE_ROW_NAME(ProfileRow)
};
// Each row runs the whole test once, named by its name field through the generator passed to
// INSTANTIATE_TEST_SUITE_P.
constexpr ProfileRow profileRows[] = {{"Fresh", false}, {"LeftOpenByAnOlderRun", true}};

class PrivateProfile : public ::testing::TestWithParam<ProfileRow>
{
};

TEST_P(PrivateProfile, EveryFolderAndFileOfTheDeviceIsTheUsersAlone)
{
    QTemporaryDir dir;
    // A config and a data folder laid out as XDG has them under the temporary folder, with cloud
    // inside data.
    const QString config = dir.path() + QStringLiteral("/config/orvane");
    const QString data = dir.path() + QStringLiteral("/data/orvane");
    const QString cloud = data + QStringLiteral("/cloud");
    // The older-run case: folders at 0755, keychain files written by an earlier Keychain and then
    // opened up to 0644, and a defaults file at 0644.
    if (GetParam().preexisting) {
        for (const QString& folder : {config, cloud}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            chmodTo(folder, 0755);
        }
        chmodTo(data, 0755);
        {
            // Closed at the end of its block, so its files are on disk before their modes are
            // changed.
            Keychain older(data, cloud, KeychainKey::Policy::fileOnly);
            ASSERT_EQ(SecItemAdd(older, item(false)), errSecSuccess);
            ASSERT_EQ(SecItemAdd(older, item(true)), errSecSuccess);
        }
        for (const QString& folder : {data, cloud}) {
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
                chmodTo(file.absoluteFilePath(), 0644);
        }
        touch(config + QStringLiteral("/defaults.json"));
        chmodTo(config + QStringLiteral("/defaults.json"), 0644);
    }

    {
        // Opening and writing must tighten what an older run left as well as what it creates.
        Keychain keychain(data, cloud, KeychainKey::Policy::fileOnly);
        for (bool synchronizable : {false, true}) {
            QVariantMap query = item(synchronizable);
            query.insert(kSecAttrAccount, QStringLiteral("b"));
            ASSERT_EQ(SecItemAdd(keychain, query), errSecSuccess);
        }
        // The journal has to exist while the keychain is open for the check below to cover it.
        ASSERT_TRUE(QFile::exists(cloud + QStringLiteral("/keychain.db-wal"))) << "the journal is checked too";
        UserDefaults defaults(config + QStringLiteral("/defaults.json"));
        ASSERT_TRUE(defaults.set(QStringLiteral("flag"), true));

        // mid(1) drops the data folder's parent, the first entry, which mkpath made and Orvane
        // does not own.
        EXPECT_EQ(notPrivate(dir.path() + QStringLiteral("/data")).mid(1), QStringList()) << "while open";
        EXPECT_EQ(notPrivate(config), QStringList());
    }
    // Only Orvane's own folders: the parents above them belong to the desktop.
    EXPECT_EQ(notPrivate(data), QStringList());
    // After the keychain and defaults are closed, what they leave behind is still private.
    EXPECT_EQ(notPrivate(config), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Profiles, PrivateProfile, ::testing::ValuesIn(profileRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateFolders, AFolderMadeOnTheWayIsPrivateAndOtherPathsAreRefused)
{
    QTemporaryDir dir;
    const QString deep = dir.path() + QStringLiteral("/a/b/c");
    // Every missing folder made on the way is 0700, not only the last one.
    ASSERT_TRUE(Folders::ensurePrivateDir(deep));
    for (const QString& folder :
         QStringList{dir.path() + QStringLiteral("/a"), dir.path() + QStringLiteral("/a/b"), deep})
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();

    // A file where the folder should be, and a link that would hand the mode change to its target.
    touch(dir.path() + QStringLiteral("/file"));
    // A file standing where the folder is asked for makes it fail.
    EXPECT_FALSE(Folders::ensurePrivateDir(dir.path() + QStringLiteral("/file")));
    const QString target = dir.path() + QStringLiteral("/target");
    touch(target);
    chmodTo(target, 0644);
    ASSERT_TRUE(QFile::link(target, dir.path() + QStringLiteral("/link")));
    // A symbolic link is refused, and its target keeps 0644.
    EXPECT_FALSE(Folders::makePrivate(dir.path() + QStringLiteral("/link")));
    EXPECT_EQ(modeOf(target), 0644);
    // A path that does not exist counts as success.
    EXPECT_TRUE(Folders::makePrivate(dir.path() + QStringLiteral("/absent")));
}

} // namespace
