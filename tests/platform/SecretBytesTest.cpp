// The one wipe of secret bytes that every layer uses: it leaves nothing in the holder it wipes, and never reaches
// into the bytes another holder still uses (a key shared with a live sealer, a password the caller still checks).
#include "platform/secrets/SecretBytes.h"

#include <gtest/gtest.h>

TEST(SecretBytes, AWipedHolderIsEmptyAndAnotherHolderKeepsItsBytes)
{
    const QByteArray kept("correct horse battery staple");
    QByteArray secret = kept; // shares the buffer
    SecretBytes::wipe(secret);
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_EQ(kept, QByteArray("correct horse battery staple"));

    QByteArray nothing;
    SecretBytes::wipe(nothing);
    EXPECT_TRUE(nothing.isEmpty());
}
