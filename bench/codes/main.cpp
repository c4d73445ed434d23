// Codes per second of our generator against liboath's in the same run, same secrets, times and parameters.
#include "core/token/OTPGenerator.h"

#include <chrono>
#include <cstdio>
#include <liboath/oath.h>
#include <vector>

namespace {

// Codes timed per side; the warm-up runs a tenth of this, 20,000, before the clock starts.
constexpr int kRounds = 200'000;

// One algorithm as both generators name it: `flags` is the liboath selector, where 0 leaves
// liboath on its default HMAC-SHA1. The secrets are 20, 32 and 64 bytes long.
struct Case
{
    OTPGenerator::Algorithm algorithm;
    int flags;
    QByteArray secret;
};

template <typename F> double codesPerSecond(F&& body)
{
    body(kRounds / 10); // warm-up: first-use set-up stays out of the measure
    const auto start = std::chrono::steady_clock::now();
    body(kRounds);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The rate is codes over seconds: for example, 200,000 codes in 0.5 s gives 400,000 codes/s.
    return kRounds / elapsed.count();
}

} // namespace

int main()
{
    if (oath_init() != OATH_OK) {
        std::fprintf(stderr, "bench_codes: liboath did not initialise\n");
        return 1;
    }
    const std::vector<Case> cases = {
        {OTPGenerator::Algorithm::sha1, 0, QByteArray("12345678901234567890")},
        {OTPGenerator::Algorithm::sha256, OATH_TOTP_HMAC_SHA256, QByteArray("12345678901234567890123456789012")},
        {OTPGenerator::Algorithm::sha512, OATH_TOTP_HMAC_SHA512,
         QByteArray("1234567890123456789012345678901234567890123456789012345678901234")},
    };

    std::size_t sink = 0;
    const double ours = codesPerSecond([&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            // The cases are taken in turn (i % 3), so each algorithm gets a third of the rounds on
            // both sides.
            const Case& c = cases[std::size_t(i) % cases.size()];
            // Each iteration moves one 30-second period on, so every call works on a fresh time
            // step.
            sink += std::size_t(OTPGenerator(c.secret, c.algorithm, 30, 6).generate(1'700'000'000 + 30LL * i).size());
        }
    });
    const double ref = codesPerSecond([&](int rounds) {
        char out[16];
        for (int i = 0; i < rounds; ++i) {
            const Case& c = cases[std::size_t(i) % cases.size()];
            if (oath_totp_generate2(c.secret.constData(), std::size_t(c.secret.size()),
                                    time_t(1'700'000'000 + 30LL * i), 30, 0, 6, c.flags, out) == OATH_OK)
                sink += out[0] != 0 ? 6 : 0;
        }
    });
    // A zero sink means no code was produced, and the run fails before any figure is printed.
    if (sink == 0)
        return 1;
    oath_done();
    std::printf("codes: ours=%.0f ref=%.0f ratio=%.2f (codes/s, higher is better)\n", ours, ref, ours / ref);
    return 0;
}
