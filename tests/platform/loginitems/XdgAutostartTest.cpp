#include "platform/loginitems/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct XdgAutostartTest : ::testing::Test
{
    QTemporaryDir configHome;
    QStringList command{QStringLiteral("/opt/Orvane App/bin/orvane-launcher")};
    XdgAutostart item{configHome.path(), command};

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
    EXPECT_EQ(item.entryPath(), configHome.path() + QStringLiteral("/autostart/orvane-launcher.desktop"));
    EXPECT_FALSE(item.isEnabled());

    EXPECT_EQ(item.setEnabled(true), std::nullopt);
    EXPECT_TRUE(QFile::exists(item.entryPath()));
    EXPECT_TRUE(item.isEnabled());
    EXPECT_TRUE(XdgAutostart(configHome.path(), command).isEnabled()); // read from the file, not remembered

    EXPECT_EQ(item.setEnabled(false), std::nullopt);
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.setEnabled(false), std::nullopt); // removing what is not there is no failure
}

TEST_F(XdgAutostartTest, TheDesktopValidatorAcceptsTheEntry)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils is installed by scripts/setup";
    // Quoting matters: a space, a dollar sign, a percent sign and a backslash in the command.
    XdgAutostart awkward(configHome.path(),
                         {QStringLiteral("/opt/My $HOME 100%/orvane-launcher"), QStringLiteral("a\\b")});
    ASSERT_EQ(awkward.setEnabled(true), std::nullopt);
    QProcess process;
    process.start(validator, {awkward.entryPath()});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString()
                                     << process.readAllStandardError().toStdString();
    EXPECT_TRUE(awkward.isEnabled());
    EXPECT_TRUE(awkward.entryText().contains(R"(Exec="/opt/My \\$HOME 100%%/orvane-launcher" "a\\\\b")"))
        << awkward.entryText().toStdString();
}

struct ReadBackRow
{
    const char* name;
    QByteArray extraLines;
    bool otherProgram;
    bool enabled;
};

class XdgAutostartReadBack : public XdgAutostartTest, public ::testing::WithParamInterface<ReadBackRow>
{
};

// What the desktop's own settings leave behind must read as what a login would do.
TEST_P(XdgAutostartReadBack, ReportsWhatALoginWouldStart)
{
    const ReadBackRow& row = GetParam();
    QByteArray text = item.entryText();
    if (row.otherProgram)
        text.replace("orvane-launcher\"", "old-launcher\"");
    writeEntry(text + row.extraLines);
    EXPECT_EQ(item.isEnabled(), row.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, XdgAutostartReadBack,
    ::testing::Values(ReadBackRow{"AsWritten", "", false, true},
                      ReadBackRow{"HiddenByTheDesktop", "Hidden=true\n", false, false},
                      ReadBackRow{"SwitchedOffInGnome", "X-GNOME-Autostart-enabled=false\n", false, false},
                      ReadBackRow{"StartsAnotherProgram", "", true, false},
                      ReadBackRow{"KeysOfAnotherGroupIgnored", "[Desktop Action x]\nHidden=true\n", false, true}),
    [](const ::testing::TestParamInfo<ReadBackRow>& info) { return std::string(info.param.name); });

TEST_F(XdgAutostartTest, AFailedWriteIsReportedNotAssumed)
{
    // A file where the folder should be: mkdir fails even for root, who ignores permissions.
    QFile blocker(configHome.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::optional<QString> error = item.setEnabled(true);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("autostart")));
    EXPECT_FALSE(item.isEnabled());
}

} // namespace
