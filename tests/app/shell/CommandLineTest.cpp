// The command line: options, links, usage, version and refusals.
#include "app/shell/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Action = CommandLine::Action;

namespace {

// One row per command line: the arguments and what the parse should yield. The fields after action
// have defaults, so rows that expect none of them stop early, and rows that set a later field must
// fill the earlier ones in this order: profile, quit, toggle, urls, ignored.
struct LineRow
{
    // Also the test's name, handed to gtest by the instantiation's name generator.
    const char* name;
    ORVANE_ROW_NAME(LineRow)
    QStringList arguments; // after the program's name
    Action action;
    // Left empty when the row gives no --profile; rows that set a later field pass {} here to keep
    // it empty.
    std::optional<QString> profile = std::nullopt;
    bool quit = false;
    bool toggle = false;
    QStringList urls = {};
    // Arguments that are neither options nor links, such as "notes.txt" in the
    // StrayArgumentIgnored row.
    QStringList ignored = {};
};

class CommandLineParse : public ::testing::TestWithParam<LineRow>
{
};

TEST_P(CommandLineParse, ReadsOptionsAndLinks)
{
    const LineRow& row = GetParam();
    // The program's own name comes first, as in argv, so the parse skips it rather than reading it
    // as a link or stray argument.
    const CommandLine line = CommandLine::parse(QStringList{u"/usr/bin/orvane"_s} + row.arguments);
    // The parse's text is printed on failure, so a wrong refusal shows its message.
    EXPECT_EQ(line.action, row.action) << line.text.toStdString();
    // Only a start fills in options, request and ignored; help, version and refusal rows check the
    // action alone.
    if (row.action != Action::start)
        return;
    EXPECT_EQ(line.options.profile, row.profile);
    EXPECT_EQ(line.options.quitAfterFirstPaint, row.quit);
    EXPECT_EQ(line.request.toggle, row.toggle);
    EXPECT_EQ(line.request.urls, row.urls);
    EXPECT_EQ(line.ignored, row.ignored);
}

// A TOTP link shared by several rows; it must end up in urls, not in ignored.
const QString link = u"otpauth://totp/A:b?secret=GEZDGNBV"_s;

// The Qt rows expect Qt's options and their values to pass without refusal and without landing in
// ignored, while an unknown option after one of them still refuses. A relative profile comes back
// resolved against the current folder, as QDir gives it.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineParse,
    ::testing::Values(
        LineRow{"None", {}, Action::start},
        LineRow{"ToggleAndLinks",
                {u"--toggle"_s, link, u"orvane://viewer"_s},
                Action::start,
                {},
                false,
                true,
                {link, u"orvane://viewer"_s}},
        LineRow{
            "StrayArgumentIgnored", {u"notes.txt"_s, link}, Action::start, {}, false, false, {link}, {u"notes.txt"_s}},
        LineRow{"ProfileAndQuit",
                {u"--profile"_s, u"/tmp/p"_s, u"--quit-after-first-paint"_s},
                Action::start,
                u"/tmp/p"_s,
                true},
        LineRow{"ProfileWithEquals", {u"--profile=/tmp/q"_s}, Action::start, u"/tmp/q"_s},
        LineRow{"RelativeProfileMadeAbsolute", {u"--profile"_s, u"p"_s}, Action::start, QDir(u"p"_s).absolutePath()},
        LineRow{"Help", {u"--help"_s}, Action::showHelp}, LineRow{"ShortHelp", {u"-h"_s, link}, Action::showHelp},
        LineRow{"Version", {u"--version"_s}, Action::showVersion},
        LineRow{"ShortVersion", {u"-v"_s}, Action::showVersion},
        LineRow{"UnknownOption", {u"--bogus"_s, link}, Action::refuse},
        // Qt takes its own options out of the arguments when it starts, which needs a display.
        LineRow{"QtOptionsLeftToQt",
                {u"-platform"_s, u"offscreen"_s, u"--style=fusion"_s, u"-reverse"_s, u"--qwindowtitle"_s, u"T"_s, link},
                Action::start,
                {},
                false,
                false,
                {link}},
        LineRow{"QtOptionHidesNoRefusal", {u"-style"_s, u"fusion"_s, u"--bogus"_s}, Action::refuse},
        LineRow{"QtHelpAllIsNotOffered", {u"--help-all"_s}, Action::refuse},
        LineRow{"ProfileWithoutFolder", {u"--profile"_s}, Action::refuse},
        LineRow{"EmptyProfile", {u"--profile"_s, QString()}, Action::refuse}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTexts, UsageVersionAndRefusalSayWhatTheyShould)
{
    const CommandLine help = CommandLine::parse({u"orvane"_s, u"--help"_s});
    // The usage must open with exactly this line, newline included.
    EXPECT_TRUE(help.text.startsWith(u"Usage: orvane [options] [links...]\n"_s)) << help.text.toStdString();
    for (const QString& option : {u"--toggle"_s, u"--profile <folder>"_s, u"--version"_s, u"links"_s})
        EXPECT_TRUE(help.text.contains(option)) << option.toStdString();
    // The parse accepts --quit-after-first-paint, as the ProfileAndQuit row shows, but the help
    // text must not list it.
    EXPECT_FALSE(help.text.contains(u"quit-after-first-paint"_s)) << "a benchmark switch is not for users";

    const CommandLine version = CommandLine::parse({u"orvane"_s, u"--version"_s});
    // Built from whatever name and version QCoreApplication holds while the test runs, so the text
    // follows them rather than a fixed string.
    EXPECT_EQ(version.text,
              QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');

    const CommandLine refused = CommandLine::parse({u"orvane"_s, u"--bogus"_s});
    EXPECT_TRUE(refused.text.contains(u"bogus"_s)) << refused.text.toStdString();
    // A refusal names the option it refused and points to the help.
    EXPECT_TRUE(refused.text.contains(u"orvane --help"_s)) << refused.text.toStdString();
}

} // namespace
