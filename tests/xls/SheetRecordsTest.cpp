// The direct walk of sheet records against the typed record decoder: the
// same records, the same values and the same failures, on real workbooks and
// on damaged copies of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "xls/Data/XLS/Types/SheetRecords.h"
#include "xls/Data/XLS/XlsFile.h"

namespace svx {
namespace {

namespace fs = std::filesystem;

// Holds its own copy of the record's bytes, because SheetRecord only points at them and the
// comparison runs after both walks are over.
struct Seen {
    SheetRecord::Kind kind;
    ColType cellType;
    std::int64_t row, col;
    std::string bytes;
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen seen(const SheetRecord& r) {
    // The cell type counts only for cells. Other kinds get a fixed value, so that whatever the
    // field holds there cannot cause a difference.
    return Seen{r.kind, r.kind == SheetRecord::Kind::Cell ? r.cellType : ColType::CtBlank, r.row, r.col,
                std::string(reinterpret_cast<const char*>(r.bytes), r.size)};
}

// Both walks from one position: the records seen and the outcome.
void expectSameWalk(const WorkBook& wb, std::int64_t position, const std::string& where) {
    std::vector<Seen> direct, decoded;
    // Records are stored as they arrive, so those delivered before a failure are compared too.
    Failable<Unit> a = workBookScanSheet(wb, position, [&](const SheetRecord& r) -> Failable<Unit> {
        direct.push_back(seen(r));
        return OK();
    });
    Failable<Unit> b = workBookVisitBofStream(wb, position, [&](const BofRecord& r) -> Failable<Unit> {
        decoded.push_back(seen(detail::sheetRecordOf(r)));
        return OK();
    });
    // The outcome is compared first, then the error, then the counts, which must agree before the
    // loop indexes both lists. A failed ASSERT leaves only this helper, and the caller goes on
    // with the next walk.
    ASSERT_EQ(a.isOK(), b.isOK()) << where;
    if (a.isFail()) {
        EXPECT_EQ(a.error(), b.error()) << where;
    }
    ASSERT_EQ(direct.size(), decoded.size()) << where;
    for (std::size_t i = 0; i < direct.size(); ++i) ASSERT_EQ(direct[i], decoded[i]) << where << " record " << i;
}

std::vector<fs::path> workbooks() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(std::string(SVX_TEST_DATA) + "/xls"))
        if (e.path().extension() == ".xls") out.push_back(e.path());
    for (const auto& e : fs::directory_iterator(fs::path(SVX_TEST_DATA) / "xls-corpus" / "ok"))
        out.push_back(e.path());
    // Directory iteration has no fixed order; sorting keeps the runs and their output the same.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SheetRecords, SameAsTheRecordDecoder) {
    int sheets = 0;
    for (const fs::path& p : workbooks()) {
        Failable<WorkBook> wb = xls_open(p.string(), "UTF-8");
        ASSERT_TRUE(wb.isOK()) << p;
        for (const Sheet& s : wb.value().wb_sheets) {
            expectSameWalk(wb.value(), s.sheet_filepos, p.filename().string());
            ++sheets;
        }
        // Walks that start inside records or at the end.
        for (std::int64_t pos : {std::int64_t{0}, std::int64_t{1}, std::int64_t{3}, wb.value().wb_data.length() - 3,
                                 wb.value().wb_data.length()})
            expectSameWalk(wb.value(), pos, p.filename().string() + " at " + std::to_string(pos));
    }
    // Guards against a pass with little or no test data, when the loops above would compare almost
    // nothing.
    EXPECT_GT(sheets, 100);
}

TEST(SheetRecords, SameOnDamagedStreams) {
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 rng(20261217);
    for (const char* name : {"xlwt_biff8.xls", "gnumeric_biff7.xls", "libreoffice_biff8.xls"}) {
        Failable<WorkBook> opened = xls_open(std::string(SVX_TEST_DATA) + "/xls/" + name, "UTF-8");
        ASSERT_TRUE(opened.isOK());
        const WorkBook& wb = opened.value();
        const std::vector<std::uint8_t> original(wb.wb_data.begin(), wb.wb_data.end());
        for (int round = 0; round < 100; ++round) {
            // Each round starts from the undamaged bytes, so the damage does not add up.
            std::vector<std::uint8_t> bytes = original;
            const int flips = 1 + static_cast<int>(rng() % 8);
            for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
            // Every fifth round also cuts the stream to a random shorter length, possibly zero.
            if (round % 5 == 0) bytes.resize(rng() % bytes.size());
            // Only the data is replaced. The sheet positions still come from the undamaged
            // workbook and may lie past the end of a shortened stream, a case both walks must
            // treat alike.
            WorkBook damaged = wb;
            damaged.wb_data = ByteString(std::move(bytes));
            for (const Sheet& s : wb.wb_sheets)
                expectSameWalk(damaged, s.sheet_filepos, std::string(name) + " round " + std::to_string(round));
        }
    }
}

}  // namespace
}  // namespace svx
