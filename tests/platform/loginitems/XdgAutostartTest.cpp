/*
 * Checks `XdgAutostart`, which writes, reads back and removes a `.desktop` login entry under
 * `<configHome>/autostart`. `setEnabled` returns `std::nullopt` on success or an error message,
 * and `isEnabled` reads the file each time. A read counts as enabled only when the entry's
 * `[Desktop Entry]` group is not hidden or switched off, it starts this command, and the program
 * exists and is executable. An entry may record an owning profile, and `setEnabled(true)` refuses
 * to overwrite an entry owned by another profile. Entries are also run through
 * `desktop-file-validate` to prove the quoting of awkward paths.
 */
#include "platform/loginitems/XdgAutostart.h"

#include "tests/support/WaitCeiling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program the entry can start: an empty executable file at `path`.
QString program(const QString& path)
{
    // Parent folders are made first so the file can be created; the open, close and permission
    // results are not checked, and the owner-execute bit is what makes the file count as runnable.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

struct XdgAutostartTest : ::testing::Test
{
    QTemporaryDir configHome;
    QTemporaryDir install;
    // Members initialise in declaration order, so both temporary folders exist before `command`
    // creates the program and `item` is built from them; the space in the folder name exercises
    // quoting.
    QStringList command{program(install.path() + QStringLiteral("/Orvane App/bin/orvane-launcher"))};
    XdgAutostart item{configHome.path(), command};

    // An `ASSERT` failing here returns only from this helper, and the calling test goes on.
    void writeEntry(const QByteArray& text) const
    {
        QDir().mkpath(configHome.path() + QStringLiteral("/autostart"));
        QFile file(item.entryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(XdgAutostartTest, WritesReadsBackAndRemovesTheEntry)
{
    // The entry file is named after the program's base name.
    EXPECT_EQ(item.entryPath(), configHome.path() + QStringLiteral("/autostart/orvane-launcher.desktop"));
    EXPECT_FALSE(item.isEnabled());

    EXPECT_EQ(item.setEnabled(true), std::nullopt);
    EXPECT_TRUE(QFile::exists(item.entryPath()));
    EXPECT_TRUE(item.isEnabled());
    // A fresh instance has no memory of the earlier call, so it proves the state lives in the
    // file.
    EXPECT_TRUE(XdgAutostart(configHome.path(), command).isEnabled()); // read from the file, not remembered

    EXPECT_EQ(item.setEnabled(false), std::nullopt);
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.setEnabled(false), std::nullopt); // removing what is not there is no failure
}

TEST_F(XdgAutostartTest, TheDesktopValidatorAcceptsTheEntry)
{
    // `desktop-file-validate` is the external checker of the entry format; its absence fails the
    // test instead of skipping it.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils is installed by scripts/setup";
    // Quoting matters: a space, a dollar sign, a percent sign and a backslash in the command.
    const QString awkwardProgram = program(install.path() + QStringLiteral("/My $HOME 100%/orvane-launcher"));
    XdgAutostart awkward(configHome.path(), {awkwardProgram, QStringLiteral("a\\b")},
                         {QStringLiteral("ORVANE_HOME=/home/jo/My Orvane")}, QStringLiteral("/home/jo/My Orvane"));
    ASSERT_EQ(awkward.setEnabled(true), std::nullopt);
    QProcess process;
    process.start(validator, {awkward.entryPath()});
    ASSERT_TRUE(process.waitForFinished(waitCeilingMs));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString()
                                     << process.readAllStandardError().toStdString();
    EXPECT_TRUE(awkward.isEnabled());
    // In the desktop entry format, a quoted argument needs `\\$` for a dollar sign, `%%` for a
    // percent sign and `\\\\` for one backslash; `arg` fills only `%1`, leaving `%%` as written.
    const QString exec =
        QStringLiteral(R"(Exec=env "ORVANE_HOME=/home/jo/My Orvane" "%1/My \\$HOME 100%%/orvane-launcher" "a\\\\b")")
            .arg(install.path());
    EXPECT_TRUE(awkward.entryText().contains(exec.toUtf8())) << awkward.entryText().toStdString();
}

enum class Program { ours, another, gone, notExecutable };

struct ReadBackRow
{
    const char* name;
    ORVANE_ROW_NAME(ReadBackRow)
    QByteArray extraLines;
    Program program;
    bool enabled;
};

class XdgAutostartReadBack : public XdgAutostartTest, public ::testing::WithParamInterface<ReadBackRow>
{
};

// What the desktop's own settings leave behind must read as what a login would do.
TEST_P(XdgAutostartReadBack, ReportsWhatALoginWouldStart)
{
    const ReadBackRow& row = GetParam();
    // Starts from the exact text `item` would write, then swaps the launcher name just before its
    // closing quote so that `Exec` names another program.
    QByteArray text = item.entryText();
    if (row.program == Program::another)
        text.replace("orvane-launcher\"", "old-launcher\"");
    // The extra lines are appended as they would be by the desktop's own settings editor.
    writeEntry(text + row.extraLines);
    if (row.program == Program::gone) {
        ASSERT_TRUE(QFile::remove(command.first()));
    } else if (row.program == Program::notExecutable) {
        ASSERT_TRUE(QFile::setPermissions(command.first(), QFile::ReadOwner | QFile::WriteOwner));
    }
    EXPECT_EQ(item.isEnabled(), row.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, XdgAutostartReadBack,
    ::testing::Values(ReadBackRow{"AsWritten", "", Program::ours, true},
                      ReadBackRow{"HiddenByTheDesktop", "Hidden=true\n", Program::ours, false},
                      ReadBackRow{"SwitchedOffInGnome", "X-GNOME-Autostart-enabled=false\n", Program::ours, false},
                      ReadBackRow{"StartsAnotherProgram", "", Program::another, false},
                      ReadBackRow{"ProgramGone", "", Program::gone, false},
                      ReadBackRow{"ProgramNotExecutable", "", Program::notExecutable, false},
                      ReadBackRow{"KeysOfAnotherGroupIgnored", "[Desktop Action x]\nHidden=true\n", Program::ours,
                                  true}),
    [](const ::testing::TestParamInfo<ReadBackRow>& info) { return std::string(info.param.name); });

TEST_F(XdgAutostartTest, AProgramThatCannotRunIsNeverWritten)
{
    // Removing the program first means the refusal must come from the executable check, before
    // anything is written.
    ASSERT_TRUE(QFile::remove(command.first()));
    const std::optional<QString> error = item.setEnabled(true);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(command.first())) << error->toStdString();
    EXPECT_FALSE(QFile::exists(item.entryPath()));
}

// One entry per user, owned by the profile that wrote it.
TEST_F(XdgAutostartTest, AnEntryOfAnotherOwnerIsNeverChanged)
{
    // Both share one autostart folder and command and differ only in their owner and environment,
    // so they compete for the same entry file.
    XdgAutostart mine(configHome.path(), command, {}, QStringLiteral("/home/jo/.config/orvane"));
    XdgAutostart theirs(configHome.path(), command, {QStringLiteral("ORVANE_HOME=/home/jo/work")},
                        QStringLiteral("/home/jo/work"));
    ASSERT_EQ(theirs.setEnabled(true), std::nullopt);
    const QByteArray before = theirs.entryText();

    // An entry owned by another profile reads as not enabled for this one.
    EXPECT_FALSE(mine.isEnabled());
    EXPECT_EQ(mine.setEnabled(false), std::nullopt) << "not started at login is what was asked";
    const std::optional<QString> refused = mine.setEnabled(true);
    ASSERT_TRUE(refused.has_value());
    // The refusal names the owning profile's folder so the user can see whose entry blocks it.
    EXPECT_TRUE(refused->contains(QStringLiteral("/home/jo/work"))) << refused->toStdString();
    QFile file(mine.entryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A refused write must leave the other owner's bytes untouched.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(theirs.isEnabled());

    // An entry from before owners were recorded is anyone's to take over.
    writeEntry(item.entryText());
    // `item` was built without an owner, so its text stands for an entry with no owner recorded,
    // which `mine` may claim.
    EXPECT_EQ(mine.setEnabled(true), std::nullopt);
    EXPECT_TRUE(mine.isEnabled());
    EXPECT_FALSE(theirs.isEnabled());
}

TEST_F(XdgAutostartTest, AFailedWriteIsReportedNotAssumed)
{
    // A file where the folder should be: mkdir fails even for root, who ignores permissions.
    QFile blocker(configHome.path() + QStringLiteral("/autostart"));
    // A plain file named `autostart` blocks creating the folder regardless of permissions.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::optional<QString> error = item.setEnabled(true);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("autostart")));
    // After the failed write nothing reads as enabled.
    EXPECT_FALSE(item.isEnabled());
}

} // namespace
