#pragma once

// The login launcher: opens Orvane at login unless it already runs, then quits. It shares no code with Orvane;
// the two meet only at the single-instance socket's path and the program's path.
#include <QString>
#include <QStringList>

namespace OrvaneLauncher {

struct Options
{
    QString appPath;    // the Orvane program to start
    QString socketPath; // where a running Orvane answers
};

// "<runtime folder>/orvane.socket", the path Orvane listens on.
QString defaultSocketPath();
// "orvane" beside the launcher, else on the PATH.
QString defaultAppPath(const QString& launcherDir);
// --app PATH and --socket PATH override the defaults; none when the arguments make no sense.
bool parse(const QStringList& arguments, const QString& launcherDir, Options& options, QString& error);

// Whether a process accepts connections on the socket now; a file left by a crashed Orvane does not count.
bool instanceAnswers(const QString& socketPath);

// Exit codes: 0 when Orvane runs (already, or started now), 1 when it could not be started, 2 for bad arguments.
int run(const Options& options);

} // namespace OrvaneLauncher
