// Speed of the record layer: walking a worksheet-like stream of cell records
// with the typed record decoder, and parsing a shared-string table of many
// strings spread over CONTINUE pieces.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "xls/Data/XLS/Types/BofRecord.h"
#include "xls/Data/XLS/Types/SST.h"

using namespace svx;

namespace {

// Appends the low byte first, so 0x0203 goes out as 03 02. Bits above the low sixteen are dropped,
// which is why callers mask the row number themselves.
void putWord(std::vector<std::uint8_t>& v, unsigned w) {
    v.push_back(static_cast<std::uint8_t>(w & 0xFF));
    v.push_back(static_cast<std::uint8_t>(w >> 8));
}

// rows x 20 cells: NUMBER, RK and LABELSST records in turn, then EOF.
ByteString cellStream(int rows) {
    std::vector<std::uint8_t> v;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 20; ++c) {
            // Twenty columns give 7 NUMBER, 7 RK and 6 LABELSST records. With their four-byte
            // headers that is 7*18 + 7*14 + 6*14 = 308 bytes per row.
            switch (c % 3) {
            case 0:
                // The second word is the body length and must match what follows: three words plus
                // the eight bytes of the loop make 14. A wrong length would shift the start of
                // every later record.
                putWord(v, 0x0203), putWord(v, 14), putWord(v, r & 0xFFFF), putWord(v, c), putWord(v, 15);
                for (int i = 0; i < 8; ++i) v.push_back(static_cast<std::uint8_t>(i * 7 + r));
                break;
            case 1:
                putWord(v, 0x027E), putWord(v, 10), putWord(v, r & 0xFFFF), putWord(v, c), putWord(v, 15);
                // The four-byte RK value goes out low word first, giving 0x40000002.
                putWord(v, 0x0002), putWord(v, 0x4000);
                break;
            default:
                putWord(v, 0x00FD), putWord(v, 10), putWord(v, r & 0xFFFF), putWord(v, c), putWord(v, 15);
                putWord(v, r & 0xFFFF), putWord(v, 0);
                break;
            }
        }
    }
    // The end record has an empty body; both walks stop on it through bofIsEof.
    putWord(v, 0x000A), putWord(v, 0);
    return ByteString(std::move(v));
}

void BM_WalkCellRecords(benchmark::State& state) {
    const ByteString stream = cellStream(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each iteration consumes its own copy, so the stream built outside the timed loop stays
        // whole for the next one.
        ByteString rest = stream;
        std::size_t cells = 0;
        for (;;) {
            auto r = readBofRecord(std::move(rest));
            if (r.isFail()) break;
            // These names refer into r, so next has to be moved back into rest before r ends with
            // this pass. Until then rest is moved-from.
            auto& [next, rec] = r.value();
            if (std::holds_alternative<BofRecord_COL>(rec)) ++cells;
            if (bofIsEof(rec)) break;
            rest = std::move(next);
        }
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * stream.length());
    // Items come from the argument, not from the counter: 60000 rows give 1,200,000 per iteration.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * 20);
}
BENCHMARK(BM_WalkCellRecords)->Arg(60000)->Unit(benchmark::kMillisecond);

// Same stream and loop as above, but nextBofRecord advances rest itself and refills one rec kept
// across the whole walk, so the two timings compare the calling styles.
void BM_WalkCellRecordsInPlace(benchmark::State& state) {
    const ByteString stream = cellStream(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ByteString rest = stream;
        BofRecord rec;
        std::size_t cells = 0;
        for (;;) {
            if (nextBofRecord(rest, rec).isFail()) break;
            if (std::holds_alternative<BofRecord_COL>(rec)) ++cells;
            if (bofIsEof(rec)) break;
        }
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * stream.length());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * 20);
}
BENCHMARK(BM_WalkCellRecordsInPlace)->Arg(60000)->Unit(benchmark::kMillisecond);

// n distinct 8-bit strings of about 12 characters, cut into pieces of at
// most 8224 bytes the way a writer continues them.
std::vector<ByteString> sstPieces(int n) {
    // Starts with one empty piece so that back() is valid for the first byte.
    std::vector<std::vector<std::uint8_t>> pieces(1);
    const std::size_t limit = 8224;
    for (int i = 0; i < n; ++i) {
        std::string s = "Wert " + std::to_string(i) + " \xE4";
        auto put = [&](std::uint8_t b) {
            // Header bytes may be split between pieces, and a piece opened here gets no extra byte
            // in front.
            if (pieces.back().size() == limit) pieces.emplace_back();
            pieces.back().push_back(b);
        };
        put(static_cast<std::uint8_t>(s.size() & 0xFF));
        put(static_cast<std::uint8_t>(s.size() >> 8));
        put(0);
        for (char ch : s) {
            // A cut before a character starts the next piece with a fresh option byte, 0 for 8-bit
            // text. It counts towards the limit, leaving room for 8223 more bytes.
            if (pieces.back().size() == limit) pieces.push_back({0});
            pieces.back().push_back(static_cast<std::uint8_t>(ch));
        }
    }
    std::vector<ByteString> out;
    for (auto& p : pieces) out.emplace_back(std::move(p));
    return out;
}

void BM_ParseSharedStrings(benchmark::State& state) {
    const std::vector<ByteString> pieces = sstPieces(static_cast<int>(state.range(0)));
    std::int64_t bytes = 0;
    // The total includes the option bytes repeated at cuts, as the parser has to read them too.
    for (const auto& p : pieces) bytes += p.length();
    for (auto _ : state) {
        auto strings = parseSstStrings(pieces);
        benchmark::DoNotOptimize(strings.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_ParseSharedStrings)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
