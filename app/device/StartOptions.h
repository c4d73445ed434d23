#pragma once

// Start options that run Orvane on a throw-away profile, for benchmarks and end-to-end runs:
//
//     orvane --profile /tmp/p               every file under /tmp/p: defaults, a keychain keyed by a file, no cloud
//                                           account, and its own single-instance socket
//     orvane --profile /tmp/p --quit-after-first-paint   exits once the token list has painted
//
// Without --profile the device comes from the process environment, as for every user start. The command line
// (app/shell/CommandLine) fills them in.
#include "platform/folders/DeviceEnvironment.h"

#include <QString>
#include <optional>

struct StartOptions
{
    std::optional<QString> profile;
    bool quitAfterFirstPaint = false;

    [[nodiscard]] DeviceEnvironment environment() const;
    // The profile's own socket, so a run on a profile never reaches the user's running Orvane.
    [[nodiscard]] QString socketPath(const QString& userSocket) const;
};
