/*
 * Doubles each mark Qt would read in the text, so it shows as typed.
 */
#include "framework/ui/TypedText.h"

namespace TypedText {

QString forButton(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

QString forWindowTitle(QString text)
{
    return text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace TypedText
