// Any bytes through the record layer: every record decodes or fails with a
// value, the shared-string parse ends, and nothing reads outside its bytes
// (the tests run under the address and undefined-behaviour sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "xls/Data/XLS/Types/BofRecord.h"
#include "xls/Data/XLS/Types/XF.h"
#include "testsupport/Hex.h"

namespace svx {
namespace {

// Random records with ids mostly of the kinds the decoder knows, lengths
// that often lie, and payloads of random bytes.
ByteString randomStream(std::mt19937& rng) {
    static const std::uint16_t ids[] = {0x000A, 0x0022, 0x003C, 0x003D, 0x0042, 0x0085, 0x00BD, 0x00BE, 0x00E0,
                                        0x00FC, 0x00FD, 0x0201, 0x0203, 0x0204, 0x0205, 0x0208, 0x0031, 0x0231,
                                        0x027E, 0x0006, 0x0406, 0x041E, 0x0809, 0x002F, 0x00D6, 0x1234};
    std::vector<std::uint8_t> v;
    const int records = std::uniform_int_distribution<int>(0, 40)(rng);
    for (int i = 0; i < records; ++i) {
        const std::uint16_t id = ids[std::uniform_int_distribution<std::size_t>(0, std::size(ids) - 1)(rng)];
        const int len = std::uniform_int_distribution<int>(0, 40)(rng);
        const bool lie = std::uniform_int_distribution<int>(0, 9)(rng) == 0;
        const int stated = lie ? std::uniform_int_distribution<int>(0, 65535)(rng) : len;
        v.push_back(id & 0xFF), v.push_back(id >> 8);
        v.push_back(stated & 0xFF), v.push_back(static_cast<std::uint8_t>(stated >> 8));
        for (int k = 0; k < len; ++k) v.push_back(static_cast<std::uint8_t>(rng()));
    }
    const int tail = std::uniform_int_distribution<int>(0, 5)(rng);
    for (int k = 0; k < tail; ++k) v.push_back(static_cast<std::uint8_t>(rng()));
    return ByteString(std::move(v));
}

TEST(HostileBytes, RecordWalksEndWithARecordOrAFailure) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 3000; ++round) {
        const ByteString stream = randomStream(rng);
        ByteString rest = stream;
        BofRecord r;
        std::size_t steps = 0;
        while (!rest.empty()) {
            const std::size_t before = rest.size();
            auto x = nextBofRecord(rest, r);
            if (x.isFail()) {
                EXPECT_EQ(x.error().message(), "Unexpected end of buffer");
                EXPECT_EQ(rest.size(), before);  // left as it was
                break;
            }
            ASSERT_EQ(before - rest.size(), static_cast<std::size_t>(byteCount(r)));
            ASSERT_LT(++steps, 100000u);
            // Every record has a text; decoded payloads are safe to use.
            EXPECT_FALSE(show(r).empty());
            if (auto* m = std::get_if<BofRecord_MULRK>(&r)) {
                EXPECT_LE(mulRkEntries(*m).size() * 6, m->rest.size());
            }
            if (auto* xf = std::get_if<BofRecord_XF>(&r)) {
                (void)readXf8(xf->payload);
                (void)readXf5(xf->payload);
            }
        }
        // The same stream through the value-returning decoder.
        auto one = readBofRecord(stream);
        if (one.isOK()) {
            EXPECT_LE(one.value().first.size() + 4, stream.size());
        }
    }
}

TEST(HostileBytes, SharedStringParseEndsOnAnyPieces) {
    std::mt19937 rng(777);
    for (int round = 0; round < 3000; ++round) {
        std::vector<ByteString> pieces;
        const int n = std::uniform_int_distribution<int>(0, 6)(rng);
        for (int p = 0; p < n; ++p) {
            std::vector<std::uint8_t> b(std::uniform_int_distribution<std::size_t>(0, 64)(rng));
            for (auto& x : b) x = static_cast<std::uint8_t>(rng());
            // Small counts now and then, so that strings complete.
            if (b.size() > 3 && rng() % 2) b[1] = 0, b[0] &= 0x0F;
            pieces.emplace_back(std::move(b));
        }
        const auto strings = parseSstStrings(pieces);
        std::size_t total = 0;
        for (const auto& p : pieces) total += p.size();
        EXPECT_LE(strings.size() * 3, total);  // every string took at least its header
    }
    // Counts and sizes at their limits on a few bytes.
    EXPECT_TRUE(parseSstStrings({test::hex("FF FF 0D FF FF FF FF FF FF 41")}).empty());
    EXPECT_TRUE(parseSstStrings({test::hex("FF FF 01"), test::hex(""), test::hex("01")}).empty());
}

}  // namespace
}  // namespace svx
