/*
 * Checks the system-clipboard pasteboard: a secret goes onto the clipboard as plain text with a
 * hint format holding "secret", reads back through string(), and clearContents() takes both away.
 */
#include "platform/pasteboard/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

TEST(ClipboardPasteboardTest, PutsTheCodeMarkedAsASecretAndClearsIt)
{
    ClipboardPasteboard board;
    ASSERT_TRUE(board.setSecretString(QStringLiteral("123456")));

    EXPECT_EQ(board.string(), QStringLiteral("123456"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("123456"));
    EXPECT_EQ(data->data(ClipboardPasteboard::secretHintType), QByteArrayLiteral("secret"));

    board.clearContents();
    EXPECT_TRUE(board.string().isEmpty());
    const QMimeData* cleared = QGuiApplication::clipboard()->mimeData();
    // After clearing, Qt may report no mime data at all, so either a null pointer or data without
    // the hint passes.
    EXPECT_TRUE(cleared == nullptr || !cleared->hasFormat(ClipboardPasteboard::secretHintType));
}

} // namespace
