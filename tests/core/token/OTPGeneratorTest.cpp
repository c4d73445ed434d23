/*
 * Tests OTPGenerator, which turns a secret, an HMAC hash, a period and a digit count into
 * time-based codes. The codes are checked against the published RFC 6238 and RFC 4226 values and,
 * over many combinations, against liboath as an independent implementation. Further cases pin the
 * step boundaries and the 32-bit counter limit, reading the clock for negative times, the errors
 * the constructor throws, and codes computed on several threads at once.
 */
#include "core/token/OTPGenerator.h"

#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>
#include <liboath/oath.h>
#include <thread>
#include <vector>

namespace {

using Algorithm = OTPGenerator::Algorithm;

// The RFC 6238 seeds are 20, 32 and 64 bytes long, one for each hash; seedFor picks among them.
const QByteArray kSeed20("12345678901234567890");
const QByteArray kSeed32("12345678901234567890123456789012");
const QByteArray kSeed64("1234567890123456789012345678901234567890123456789012345678901234");

const QByteArray& seedFor(Algorithm algorithm)
{
    // SHA-1 leaves the switch and shares the final return with any value not listed.
    switch (algorithm) {
    case Algorithm::sha256:
        return kSeed32;
    case Algorithm::sha512:
        return kSeed64;
    case Algorithm::sha1:
        break;
    }
    return kSeed20;
}

struct Rfc6238Row
{
    const char* name;
    qint64 time;
    Algorithm algorithm;
    const char* code;
    ORVANE_ROW_NAME(Rfc6238Row)
};

// RFC 6238 appendix B: 8 digits, period 30, each hash with its own seed.
constexpr Rfc6238Row kRfc6238[] = {
    {"Sha1_T59", 59, Algorithm::sha1, "94287082"},
    {"Sha256_T59", 59, Algorithm::sha256, "46119246"},
    {"Sha512_T59", 59, Algorithm::sha512, "90693936"},
    {"Sha1_T1111111109", 1111111109, Algorithm::sha1, "07081804"},
    {"Sha256_T1111111109", 1111111109, Algorithm::sha256, "68084774"},
    {"Sha512_T1111111109", 1111111109, Algorithm::sha512, "25091201"},
    {"Sha1_T1111111111", 1111111111, Algorithm::sha1, "14050471"},
    {"Sha256_T1111111111", 1111111111, Algorithm::sha256, "67062674"},
    {"Sha512_T1111111111", 1111111111, Algorithm::sha512, "99943326"},
    {"Sha1_T1234567890", 1234567890, Algorithm::sha1, "89005924"},
    {"Sha256_T1234567890", 1234567890, Algorithm::sha256, "91819424"},
    {"Sha512_T1234567890", 1234567890, Algorithm::sha512, "93441116"},
    {"Sha1_T2000000000", 2000000000, Algorithm::sha1, "69279037"},
    {"Sha256_T2000000000", 2000000000, Algorithm::sha256, "90698825"},
    {"Sha512_T2000000000", 2000000000, Algorithm::sha512, "38618901"},
    {"Sha1_T20000000000", 20000000000, Algorithm::sha1, "65353130"},
    {"Sha256_T20000000000", 20000000000, Algorithm::sha256, "77737706"},
    {"Sha512_T20000000000", 20000000000, Algorithm::sha512, "47863826"},
};

class Rfc6238 : public testing::TestWithParam<Rfc6238Row>
{
};

TEST_P(Rfc6238, GivesThePublishedCode)
{
    const auto& row = GetParam();
    const OTPGenerator generator(seedFor(row.algorithm), row.algorithm, 30, 8);
    EXPECT_EQ(generator.generate(row.time), QString::fromLatin1(row.code));
}

INSTANTIATE_TEST_SUITE_P(AppendixB, Rfc6238, testing::ValuesIn(kRfc6238),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rfc4226, AppendixDCountersAreTimeStepsOfThirtySeconds)
{
    // These are the RFC 4226 appendix D values for counters 0 to 9. With period 30 and a start of
    // 0, the time counter*30 falls at the start of step counter, so the TOTP codes must match
    // them.
    const char* const expected[] = {"755224", "287082", "359152", "969429", "338314",
                                    "254676", "287922", "162583", "399871", "520489"};
    const OTPGenerator generator(kSeed20, Algorithm::sha1, 30, 6);
    for (int counter = 0; counter < 10; ++counter)
        EXPECT_EQ(generator.generate(counter * 30), QString::fromLatin1(expected[counter])) << counter;
}

QString referenceCode(const QByteArray& secret, qint64 time, int period, int digits, Algorithm algorithm)
{
    // Through the static, oath_init runs once for all calls, while its result is checked on every
    // call.
    static const int initialised = oath_init();
    EXPECT_EQ(initialised, OATH_OK);
    // Flag 0 selects liboath's default, HMAC-SHA1.
    const int flags = algorithm == Algorithm::sha256   ? OATH_TOTP_HMAC_SHA256
                      : algorithm == Algorithm::sha512 ? OATH_TOTP_HMAC_SHA512
                                                       : 0;
    // The buffer is zero-filled and has room for up to 8 digits plus the terminator.
    char out[16] = {};
    // The 0 is the start time, so steps count from the epoch as OTPGenerator's do.
    const int rc = oath_totp_generate2(secret.constData(), size_t(secret.size()), time_t(time), unsigned(period), 0,
                                       unsigned(digits), flags, out);
    EXPECT_EQ(rc, OATH_OK);
    return QString::fromLatin1(out);
}

// Periods 30 and 60, 6 to 8 digits, every hash, odd secret lengths: the same codes as an independent implementation.
TEST(OTPGeneratorReference, MatchesLiboathAcrossPeriodsDigitsAndHashes)
{
    // The secrets are 10, 20, 64 and 100 bytes long. The 100-byte one is longer than the 64-byte
    // HMAC block of SHA-1 and SHA-256, so HMAC hashes that key first; SHA-512's block is 128
    // bytes. The times sit on both sides of step edges and include 4102444800, which is past the
    // 32-bit signed time range.
    const QByteArray secrets[] = {QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10), kSeed20, kSeed64,
                                  QByteArray(100, '\xA5')};
    const qint64 times[] = {0, 29, 30, 59, 60, 1700000000, 1700000029, 4102444800};
    // 3 hashes × 2 periods × 3 digit counts × 4 secrets × 8 times make 576 comparisons. ASSERT
    // stops at the first mismatch, and the streamed values identify it.
    for (const Algorithm algorithm : {Algorithm::sha1, Algorithm::sha256, Algorithm::sha512})
        for (const int period : {30, 60})
            for (const int digits : {6, 7, 8})
                for (const QByteArray& secret : secrets)
                    for (const qint64 time : times) {
                        const OTPGenerator generator(secret, algorithm, period, digits);
                        ASSERT_EQ(generator.generate(time), referenceCode(secret, time, period, digits, algorithm))
                            << int(algorithm) << " " << period << " " << digits << " " << time;
                    }
}

TEST(OTPGeneratorReference, EmptySecretIsAnEmptyKeyEvenAfterAnotherKey)
{
    // The per-thread context keeps the last key; an empty secret must not inherit it.
    const QByteArray empty;
    for (const Algorithm algorithm : {Algorithm::sha1, Algorithm::sha256, Algorithm::sha512}) {
        (void)OTPGenerator(kSeed64, algorithm, 30, 6).generate(59);
        EXPECT_EQ(OTPGenerator(empty, algorithm, 30, 6).generate(59), referenceCode(empty, 59, 30, 6, algorithm));
    }
}

TEST(OTPGeneratorTime, StepBoundariesAndTheCounterRange)
{
    const OTPGenerator generator(kSeed20, Algorithm::sha1, 30, 6);
    // Times 0 and 29 share step 0. Time 30 starts step 1, whose code is RFC 4226's value for
    // counter 1.
    EXPECT_EQ(generator.generate(0), generator.generate(29));
    EXPECT_NE(generator.generate(29), generator.generate(30));
    EXPECT_EQ(generator.generate(30), QStringLiteral("287082"));

    // 4294967295 is the largest 32-bit unsigned step, and its last second is accepted. The first
    // second of step 2^32 throws, as does the largest qint64.
    const qint64 lastStep = 4294967295LL * 30;
    EXPECT_EQ(generator.generate(lastStep + 29).size(), 6);
    EXPECT_THROW((void)generator.generate(lastStep + 30), OTPGenerator::Error);
    EXPECT_THROW((void)generator.generate(std::numeric_limits<qint64>::max()), OTPGenerator::Error);
}

TEST(OTPGeneratorTime, NegativeTimeReadsTheClock)
{
    // The clock starts at 59.5 s, and any negative time reads it. 59.5 / 30 falls in step 1, which
    // gives the RFC's 8-digit SHA-1 code.
    FakeClock clock(59.5);
    const OTPGenerator generator(kSeed20, Algorithm::sha1, 30, 8);
    EXPECT_EQ(generator.generate(-1, clock), QStringLiteral("94287082"));
    // At 60.0 the clock is in step 2, the same step as passing 60; -7 shows that which negative
    // value is passed makes no difference.
    clock.advance(0.5);
    EXPECT_EQ(generator.generate(-7, clock), generator.generate(60));
}

struct InvalidRow
{
    const char* name;
    qint64 period;
    qint64 digits;
    OTPGenerator::Error error;
    ORVANE_ROW_NAME(InvalidRow)
};

// The constructor refuses a period of zero or less, and it refuses 5 and 9 digits. With both
// wrong, the period error is the one reported.
constexpr InvalidRow kInvalid[] = {
    {"PeriodZero", 0, 6, OTPGenerator::Error::invalidPeriod},
    {"PeriodNegative", -30, 6, OTPGenerator::Error::invalidPeriod},
    {"DigitsFive", 30, 5, OTPGenerator::Error::invalidDigits},
    {"DigitsNine", 30, 9, OTPGenerator::Error::invalidDigits},
    {"PeriodTestedBeforeDigits", 0, 9, OTPGenerator::Error::invalidPeriod},
};

class OTPGeneratorInvalid : public testing::TestWithParam<InvalidRow>
{
};

TEST_P(OTPGeneratorInvalid, IsRefused)
{
    try {
        // Constructing a temporary is enough, since the constructor itself throws.
        OTPGenerator(kSeed20, Algorithm::sha1, GetParam().period, GetParam().digits);
        FAIL() << "accepted";
    } catch (OTPGenerator::Error error) {
        EXPECT_EQ(error, GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OTPGeneratorInvalid, testing::ValuesIn(kInvalid),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OTPGeneratorThreads, EachThreadComputesWithItsOwnKey)
{
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    // Four threads each take one of the first four RFC rows, which mix hashes and seeds, and
    // compute that code 2000 times. Mismatches are counted in an atomic and checked on the main
    // thread after every join.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            const auto& row = kRfc6238[size_t(t) % std::size(kRfc6238)];
            const OTPGenerator generator(seedFor(row.algorithm), row.algorithm, 30, 8);
            for (int i = 0; i < 2000; ++i)
                if (generator.generate(row.time) != QString::fromLatin1(row.code))
                    ++failures;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}

} // namespace
