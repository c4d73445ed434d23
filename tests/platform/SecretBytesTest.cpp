// The one wipe of secret bytes that every layer uses: it leaves nothing in the holder it wipes, and never reaches
// into the bytes another holder still uses (a key shared with a live sealer, a password the caller still checks).
// Memory it lets go holds zeros: what the allocator hands back is read the moment before it goes.
#include "platform/secrets/SecretBytes.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator calls its hooks while the block is still allocated: reading it there is no use after free.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {

// The bytes of one watched block of memory as they were when the allocator was handed it back.
class ReleaseWatch
{
public:
    ReleaseWatch(const void* block, const char* bytes, size_t size) : m_bytes(bytes), m_size(size)
    {
        watching().store(this);
        m_block.store(block);
    }
    ~ReleaseWatch() { watching().store(nullptr); }
    ReleaseWatch(const ReleaseWatch&) = delete;
    ReleaseWatch& operator=(const ReleaseWatch&) = delete;

    [[nodiscard]] bool released() const { return m_released; }
    [[nodiscard]] QByteArray seen() const { return QByteArray(m_seen.data(), static_cast<qsizetype>(m_size)); }

    // Called for every block any thread lets go, before it goes; reads only the watched one, which is still ours.
    static void noteRelease(const volatile void* block)
    {
        ReleaseWatch* watch = watching().load();
        if (!watch || !block || block != watch->m_block.load())
            return;
        watch->m_block.store(nullptr);
        std::memcpy(watch->m_seen.data(), watch->m_bytes, watch->m_size);
        watch->m_released = true;
    }

    static constexpr size_t maxSize = 64;

    // Whether the blocks let go pass by noteRelease() first.
    [[nodiscard]] static bool hooked()
    {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer takes both hooks or none.
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) {}, &noteRelease) != 0;
        return installed;
#else
        return true;
#endif
    }

private:
    static std::atomic<ReleaseWatch*>& watching()
    {
        static std::atomic<ReleaseWatch*> watch{nullptr};
        return watch;
    }

    std::atomic<const void*> m_block{nullptr};
    const char* m_bytes;
    size_t m_size;
    std::array<char, maxSize> m_seen{};
    bool m_released = false;
};

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
// Without the sanitizer, this program's free() comes first and hands every block on to the C library's.
extern "C" void __libc_free(void* block);

extern "C" void free(void* block) noexcept
{
    ReleaseWatch::noteRelease(block);
    __libc_free(block);
}
#endif

namespace {

// Bytes, and a password as typed, each in a buffer of its own as one read or typed is (a literal's is read-only).
template <typename Holder> class SecretBytesWipe : public ::testing::Test
{
protected:
    static Holder secret()
    {
        if constexpr (std::is_same_v<Holder, QString>)
            return QString::fromUtf8("correct horse battery staple");
        else
            return QByteArray("correct horse battery staple");
    }
};

using Holders = ::testing::Types<QByteArray, QString>;
TYPED_TEST_SUITE(SecretBytesWipe, Holders);

TYPED_TEST(SecretBytesWipe, AWipedHolderIsEmptyAndAnotherHolderKeepsItsBytes)
{
    const TypeParam kept = TestFixture::secret();
    TypeParam secret = kept; // shares the buffer
    SecretBytes::wipe(secret);
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_EQ(kept, TestFixture::secret());

    TypeParam nothing;
    SecretBytes::wipe(nothing);
    EXPECT_TRUE(nothing.isEmpty());
}

TYPED_TEST(SecretBytesWipe, TheBytesAWipeLetsGoAreZeros)
{
    TypeParam secret = TestFixture::secret();
    const auto size = static_cast<size_t>(secret.size()) * sizeof(*secret.constData());
    ASSERT_LE(size, ReleaseWatch::maxSize);
    ASSERT_TRUE(ReleaseWatch::hooked()) << "no way to see the blocks let go";
    // The holder's own buffer, whose block starts with its header.
    const char* bytes = reinterpret_cast<const char*>(secret.constData());
    const ReleaseWatch watch(secret.data_ptr().d_ptr(), bytes, size);

    SecretBytes::wipe(secret);
    EXPECT_TRUE(secret.isEmpty());
    // A wipe that kept the block leaves it allocated, and so still readable.
    const QByteArray left = watch.released() ? watch.seen() : QByteArray(bytes, static_cast<qsizetype>(size));
    EXPECT_EQ(left, QByteArray(static_cast<qsizetype>(size), '\0'));
}

} // namespace
