/*
 * Builds one PAM service-file line at a time, each loading the tests' module with a single
 * argument (a status to answer, a password file, or a counter file) and ending in a newline.
 */
#include "tests/support/TestPam.h"

#include <QString>

QByteArray testPamModule()
{
    return QByteArrayLiteral(ORVANE_TEST_PAM_MODULE);
}

QByteArray pamAuthAnswering(int status)
{
    return "auth required " + testPamModule() + " status=" + QByteArray::number(status) + '\n';
}

QByteArray pamAuthAccepting(const QString& passwordFile)
{
    return "auth required " + testPamModule() + " password=" + passwordFile.toUtf8() + '\n';
}

QByteArray pamAuthCounting(const QString& counterFile)
{
    return "auth optional " + testPamModule() + " count=" + counterFile.toUtf8() + '\n';
}
