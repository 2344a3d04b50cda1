/*
 * Draws sixteen random bytes, stamps the version and variant bits into them and spells them as
 * upper-case hex.
 */
#include "engine/core/guid.h"

#include <array>
#include <cstdint>
#include <random>
#include <sys/random.h>

namespace {

std::array<uint8_t, 16> randomBytes()
{
    std::array<uint8_t, 16> bytes{};
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked, so each round goes on where the last one
    // stopped.
    while (got < bytes.size()) {
        ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    if (got < bytes.size()) {
        // getrandom is always there on Linux 3.17+; this only guards a broken sandbox.
        static thread_local std::mt19937_64 fallback{std::random_device{}()};
        for (auto& b : bytes)
            b = uint8_t(fallback());
    }
    // RFC 4122 version 4, variant 1.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);
    return bytes;
}

}

std::string GenerateGUID(bool Formated)
{
    static const char hex[] = "0123456789ABCDEF";
    const auto bytes = randomBytes();
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes go before bytes 4, 6, 8 and 10; 32 digits and 4 dashes make the 36 characters
        // reserved above.
        if (Formated && (i == 4 || i == 6 || i == 8 || i == 10))
            out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0F];
    }
    return out;
}
