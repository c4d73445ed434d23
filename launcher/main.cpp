/*
 * Runs the login launcher: bad arguments print the usage line to stderr and exit with 2, otherwise
 * run's 0 or 1 becomes the exit code.
 */
#include "launcher/OrvaneLauncher.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    OrvaneLauncher::Options options;
    QString error;
    if (!OrvaneLauncher::parse(QCoreApplication::arguments(), QCoreApplication::applicationDirPath(), options, error)) {
        QTextStream(stderr) << error << '\n';
        return 2;
    }
    return OrvaneLauncher::run(options);
}
