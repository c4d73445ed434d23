#pragma once

// Service lines for the tests' private PAM folders, through the tests' own module: it answers without starting a
// process (see pam/TestPamModule.cpp for why no test may check a password through a child).
#include <QByteArray>
#include <QString>

// The module's path, for a service line of one's own.
QByteArray testPamModule();

// An "auth" line that answers PAM's status `status` without asking for the password.
QByteArray pamAuthAnswering(int status);
// An "auth" line that accepts exactly the bytes of the file at `passwordFile`.
QByteArray pamAuthAccepting(const QString& passwordFile);
// An "auth optional" line that adds a line to `counterFile` for each check and decides nothing.
QByteArray pamAuthCounting(const QString& counterFile);
