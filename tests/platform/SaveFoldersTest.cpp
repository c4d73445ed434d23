// Where save dialogs open: the folder last saved to while it exists, also after a restart, else Documents, else home;
// and the format's extension on every name.
#include "platform/folders/SaveFolders.h"

#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SaveFolders, StartInTheLastFolderSavedToElseDocumentsElseHome)
{
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString documents = root.filePath(QStringLiteral("home/Documents"));
    const QString chosen = root.filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(home));
    // Documents and home are passed in; Documents does not exist yet.
    SaveFolders folders(documents, home);

    // Home is used while Documents is missing.
    EXPECT_EQ(folders.startFolder(), home) << "no Documents folder yet";
    ASSERT_TRUE(QDir().mkpath(documents));
    // proposal joins the start folder and the name.
    EXPECT_EQ(folders.proposal(QStringLiteral("Orvane-TokensJSON.json")),
              documents + QStringLiteral("/Orvane-TokensJSON.json"));

    ASSERT_TRUE(QDir().mkpath(chosen));
    // saved takes a file's path and remembers the folder it is in.
    folders.saved(chosen + QStringLiteral("/mine.zip"));
    EXPECT_EQ(folders.startFolder(), chosen);
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    // A remembered folder is used only while it exists.
    EXPECT_EQ(folders.startFolder(), documents) << "the folder last saved to is gone";

    // With both folders empty, the start folder is the real home folder.
    EXPECT_EQ(SaveFolders(QString(), QString()).startFolder(), QDir::homePath());
}

TEST(SaveFolders, TheFolderLastSavedToIsRememberedOverARestart)
{
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString chosen = root.filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QString store = root.filePath(QStringLiteral("defaults.json"));
    {
        UserDefaults defaults(store);
        // Given a UserDefaults, the remembered folder is stored there, so a new SaveFolders over
        // the reloaded store starts in it.
        SaveFolders folders(QString(), home, &defaults);
        folders.saved(chosen + QStringLiteral("/mine.json"));
    }
    UserDefaults defaults(store);
    EXPECT_EQ(SaveFolders(QString(), home, &defaults).startFolder(), chosen);
}

TEST(SaveFolders, TheFormatsExtensionIsAddedWhenMissing)
{
    // The extension is compared without regard to case and only on the last name; any other
    // extension gets .json appended, and an empty name stays empty.
    const struct
    {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"/f/tokens", "/f/tokens.json"},
        {"/f/tokens.json", "/f/tokens.json"},
        {"/f/TOKENS.JSON", "/f/TOKENS.JSON"},
        {"/f/tokens.backup", "/f/tokens.backup.json"},
        {"/f/my.json.d/tokens", "/f/my.json.d/tokens.json"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveFolders::withExtension(QString::fromUtf8(c.chosen), QStringLiteral("json")),
                  QString::fromUtf8(c.saved))
            << c.chosen;
}

} // namespace
