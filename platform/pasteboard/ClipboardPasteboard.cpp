/*
 * Puts text on the desktop clipboard and reads it back, doing nothing when the process has no
 * QGuiApplication.
 */
#include "platform/pasteboard/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* clipboard()
{
    // QGuiApplication::clipboard needs a GUI application; a plain QCoreApplication, or none,
    // yields null, which each method checks.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

void ClipboardPasteboard::clearContents()
{
    if (auto* board = clipboard())
        board->clear();
}

bool ClipboardPasteboard::setSecretString(const QString& text)
{
    auto* board = clipboard();
    if (!board)
        return false;
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(secretHintType, secretHintValue);
    board->setMimeData(data); // takes ownership
    return true;
}

QString ClipboardPasteboard::string() const
{
    auto* board = clipboard();
    return board ? board->text() : QString();
}
