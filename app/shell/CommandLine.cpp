/*
 * Turns the argument list into a CommandLine: Qt's own options are stripped first,
 * QCommandLineParser reads the rest, and the result carries an action, its text, start options and
 * a launch request. makeProfile() may then turn a start into a refusal, and answer() prints the
 * text and gives the exit status, so the calls go parse(), makeProfile(), answer(). A link is told
 * from a stray word only by containing "://".
 */
#include "app/shell/CommandLine.h"

#include "platform/folders/Folders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// A free function has no QObject context of its own, so it names the "CommandLine" context the
// strings are translated in.
QString tr(const char* text)
{
    return QCoreApplication::translate("CommandLine", text);
}

const QString program = QStringLiteral("orvane");

// The options QApplication and its X11 plugin take out of the arguments, with one dash or two. They are Qt's to
// read, so they are passed over here: the command line is then answered before Qt starts (which needs a display)
// just as it would be after.
const QStringList qtOptionsWithValue = {u"platform"_s,
                                        u"platformpluginpath"_s,
                                        u"platformtheme"_s,
                                        u"plugin"_s,
                                        u"qwindowgeometry"_s,
                                        u"qwindowicon"_s,
                                        u"qwindowtitle"_s,
                                        u"geometry"_s,
                                        u"title"_s,
                                        u"icon"_s,
                                        u"session"_s,
                                        u"style"_s,
                                        u"stylesheet"_s,
                                        u"display"_s,
                                        u"name"_s,
                                        u"visual"_s};
const QStringList qtFlags = {u"reverse"_s,     u"testability"_s, u"nograb"_s, u"dograb"_s,
                             u"widgetcount"_s, u"sync"_s,        u"cmap"_s};
// Given as -style=fusion and the like.
const QStringList qtOptionsWithEquals = {u"style"_s, u"stylesheet"_s, u"qmljsdebugger"_s};

// Index 0, the program name, and anything without a leading dash are kept as they are. For
// example, "-style fusion" drops both words, "--style=fusion" drops one, "--sync" is dropped and
// "--toggle" is kept for the parser.
QStringList withoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (i == 0 || !argument.startsWith(u'-')) {
            kept.append(argument);
            continue;
        }
        // One dash and two are stripped alike, so "-platform" and "--platform" give the same name.
        const QString name = argument.mid(argument.startsWith(u"--"_s) ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        // The value is the next argument, so stepping `i` skips it too; at the end of the list the
        // loop simply stops.
        if (qtOptionsWithValue.contains(name))
            ++i;
        else if (!(equals > 0 ? qtOptionsWithEquals.contains(name.left(equals)) : qtFlags.contains(name)))
            kept.append(argument);
    }
    return kept;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Orvane: a two-factor (TOTP) authenticator.\n\nOne Orvane runs per user: a later start hands its links "
           "and --toggle to the running one and exits."));
    // Qt's own help option also offers --help-all, whose Qt options only process() can print.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  tr("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption toggle(QStringLiteral("toggle"),
                                    tr("Show or hide the token drop-down of the running Orvane (bind this to a key "
                                       "where programs cannot take global keys, as on Wayland)."));
    const QCommandLineOption profile(QStringLiteral("profile"),
                                     tr("Run on a throw-away profile in <folder>, which is created when missing: its "
                                        "own settings, a keychain keyed by a file there, no cloud account, no start "
                                        "at login."),
                                     tr("folder"));
    // For benchmarks and end-to-end runs; not for users.
    QCommandLineOption quitAfterFirstPaint(QStringLiteral("quit-after-first-paint"));
    quitAfterFirstPaint.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({toggle, profile, quitAfterFirstPaint});
    parser.addPositionalArgument(QStringLiteral("links"),
                                 tr("otpauth://, otpauth-migration:// or orvane:// links to open."),
                                 QStringLiteral("[links...]"));

    CommandLine line;
    // Sets the refusal on `line` and returns a copy, so each failing branch can return it
    // directly.
    auto refuse = [&](const QString& why) {
        line.action = Action::refuse;
        line.text = program + QStringLiteral(": ") + why + u'\n' +
                    tr("Run 'orvane --help' to see what it understands.") + u'\n';
        return line;
    };
    // The parser sees only what Qt would leave, so an unknown option or a missing value becomes a
    // refusal with the parser's own message.
    if (!parser.parse(withoutQtOptions(arguments)))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        line.action = Action::showHelp;
        // Without an application object yet, Qt cannot name the program in its usage line.
        const QString text = parser.helpText();
        // Everything before the first newline of Qt's text is its usage line, which is swapped for
        // one that names the program.
        line.text =
            tr("Usage:") + u' ' + program + QStringLiteral(" [options] [links...]") + text.mid(text.indexOf(u'\n'));
        return line;
    }
    if (parser.isSet(version)) {
        line.action = Action::showVersion;
        line.text = QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n';
        return line;
    }
    if (parser.isSet(profile)) {
        const QString folder = parser.value(profile);
        // "--profile=" with nothing after it gets here; an option given no value at all is already
        // refused by the parser.
        if (folder.isEmpty())
            return refuse(tr("--profile needs a folder."));
        // A relative folder is made absolute against the current directory now, so a later change
        // of directory does not move the profile.
        line.options.profile = QDir(folder).absolutePath();
    }
    line.options.quitAfterFirstPaint = parser.isSet(quitAfterFirstPaint);
    line.request.toggle = parser.isSet(toggle);
    for (const QString& argument : parser.positionalArguments()) {
        if (argument.contains(u"://"))
            line.request.urls.append(argument);
        else
            line.ignored.append(argument);
    }
    return line;
}

void CommandLine::makeProfile()
{
    // Only a start with --profile is checked; help, version and refusals pass through unchanged.
    if (action != Action::start || !options.profile)
        return;
    const QString& folder = *options.profile;
    // The folder holds a keychain key, so it is made owner-only like every folder of a profile.
    if (Folders::ensurePrivateDir(folder) && QFileInfo(folder).isWritable())
        return;
    // A folder that cannot be made private, or is not writable, replaces the start with a refusal
    // that answer() prints to stderr.
    action = Action::refuse;
    text = program + QStringLiteral(": ") +
           tr("cannot use %1 as a profile: it is not a folder Orvane can create and write to.").arg(folder) + u'\n';
}

std::optional<int> CommandLine::answer() const
{
    switch (action) {
    case Action::start:
        return std::nullopt;
    case Action::showHelp:
    case Action::showVersion:
        QTextStream(stdout) << text;
        return 0;
    case Action::refuse:
        QTextStream(stderr) << text;
        return usageError;
    }
    // Reached only for an Action value outside the enumerators, which is treated like a start.
    return std::nullopt;
}
