#pragma once

// The program's command line: usage and version, the start options and what this start asks of Orvane.
//
//     orvane [--toggle] [--profile FOLDER] [links...]
//
// Unknown options, missing values and a profile folder that cannot be had are refused with exit status 2, as
// command-line tools do. Qt's own options (-platform, -style, ...) are left to Qt.
#include "app/device/StartOptions.h"
#include "app/shell/LaunchRequest.h"

#include <QString>
#include <QStringList>

struct CommandLine
{
    enum class Action {
        start,       // start Orvane, or hand the request to the running one
        showHelp,    // print `text` on stdout, exit 0
        showVersion, // print `text` on stdout, exit 0
        refuse,      // print `text` on stderr, exit usageError
    };
    static constexpr int usageError = 2;

    Action action = Action::start;
    QString text;
    StartOptions options;
    LaunchRequest request;
    // Arguments that are neither an option nor a link; Orvane ignores them.
    QStringList ignored;

    // The arguments with the program's name first, as main() receives them.
    static CommandLine parse(const QStringList& arguments);

    // Creates a missing --profile folder; one that cannot be made or written to turns the start into a refusal.
    void makeProfile();

    // Prints `text` where the action says and gives the exit status; none for `start`.
    [[nodiscard]] std::optional<int> answer() const;
};
