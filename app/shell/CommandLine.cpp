#include "app/shell/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CommandLine", text);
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
                                     tr("Run on a throw-away profile in <folder>: its own settings, a keychain keyed "
                                        "by a file there, no cloud account, no start at login."),
                                     tr("folder"));
    // For benchmarks and end-to-end runs; not for users.
    QCommandLineOption quitAfterFirstPaint(QStringLiteral("quit-after-first-paint"));
    quitAfterFirstPaint.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({toggle, profile, quitAfterFirstPaint});
    parser.addPositionalArgument(QStringLiteral("links"),
                                 tr("otpauth://, otpauth-migration:// or orvane:// links to open."),
                                 QStringLiteral("[links...]"));

    CommandLine line;
    const QString program = QStringLiteral("orvane");
    auto refuse = [&](const QString& why) {
        line.action = Action::refuse;
        line.text = program + QStringLiteral(": ") + why + u'\n' +
                    tr("Run 'orvane --help' to see what it understands.") + u'\n';
        return line;
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        line.action = Action::showHelp;
        // Without an application object yet, Qt cannot name the program in its usage line.
        const QString text = parser.helpText();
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
        if (folder.isEmpty())
            return refuse(tr("--profile needs a folder."));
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
    return std::nullopt;
}
