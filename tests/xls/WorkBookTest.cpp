// The workbook globals: the record walk and the fold of the global records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/BiffBuilder.h"
#include "testsupport/Hex.h"
#include "xls/Data/XLS/Types/WorkBook.h"

namespace svx {
namespace {

using namespace svx::test;

ByteString bytes(const Bytes& b) { return ByteString(std::vector<std::uint8_t>(b)); }

// Nothing is parsed here: the workbook only holds the stream and the caller's values. Tests that
// need sheets, fonts or strings must go through fold.
WorkBook fresh(const Bytes& stream) {
    return emptyWorkbook("UTF-8", textBytes("sum"), textBytes("doc"), bytes(stream));
}

Failable<WorkBook> fold(const Bytes& stream) { return xls_parseWorkBook(fresh(stream)); }

// The walk wraps each failure in its own name, so the tests compare the label as well as the
// cause.
const ErrorCause endOfBuffer =
    ErrorCause::StackInfo("workBookWithBofStream", ErrorCause::Unknown("Unexpected end of buffer"));

// Skips the length byte and the option byte in front of a BIFF8 sheet name. What remains is
// readable only for names stored with 8-bit characters.
std::string sheetNameText(const Sheet& s) { return std::string(s.sheet_name.view().substr(2)); }

TEST(EmptyWorkbook, HoldsTheCallersValues) {
    WorkBook wb = fresh({1, 2, 3});
    EXPECT_EQ(wb.wb_filepos, 0);
    EXPECT_EQ(wb.wb_data.size(), 3u);
    EXPECT_FALSE(wb.wb_is5ver);
    EXPECT_EQ(wb.wb_codepage, 0);
    EXPECT_EQ(wb.wb_charset, "UTF-8");
    EXPECT_TRUE(wb.wb_sheets.empty());
    EXPECT_TRUE(wb.wb_sst.sst_strings.empty());
    EXPECT_EQ(wb.wb_summary.view(), "sum");
    EXPECT_EQ(wb.wb_docSummary.view(), "doc");
}

TEST(ParseWorkBook, FoldsTheGlobalRecords) {
    Bytes window(18, 0);
    window[10] = 0xFF;
    window[11] = 0xFF;  // active tab 0xFFFF
    // Both formats carry the number 164, so the later one must replace the earlier and leave a
    // single entry, "b".
    Bytes fmt1 = {164, 0, 'a'}, fmt2 = {164, 0, 'b'};
    const Bytes globals = cat({bof(0x0600, 5), codepage(1200), record(0x0022, {1, 0}), record(0x003D, window),
                               record(0x0031, Bytes(16, 0)), record(0x0231, Bytes(16, 0)), xf8(), xf8(),
                               record(0x041E, fmt1), record(0x041E, fmt2)});
    // The globals above contain neither sheet entries nor an EOF record; workbookStream supplies
    // them, as the two sheets found by the fold show.
    const Bytes stream =
        workbookStream(globals, {{"A", cat({bof(0x0600, 0x10), eof()})}, {"B", cat({bof(0x0600, 0x10), eof()})}});
    auto r = fold(stream);
    ASSERT_TRUE(r.isOK()) << r.error().message();
    const WorkBook& wb = r.value();
    EXPECT_FALSE(wb.wb_is5ver);
    EXPECT_EQ(wb.wb_bookType, 5);
    EXPECT_TRUE(wb.wb_is1904);
    EXPECT_EQ(wb.wb_codepage, 1200);
    // The tab index is read as unsigned: 0xFFFF gives 65535, not -1.
    EXPECT_EQ(wb.wb_activeSheetIdx, 65535);
    ASSERT_EQ(wb.wb_sheets.size(), 2u);
    EXPECT_EQ(sheetNameText(wb.wb_sheets[0]), "A");
    EXPECT_EQ(sheetNameText(wb.wb_sheets[1]), "B");
    // One font came from record 0x0031 and the other from 0x0231; both types add to the same list.
    EXPECT_EQ(wb.wb_fonts.size(), 2u);
    EXPECT_EQ(wb.wb_xfs.size(), 2u);
    ASSERT_EQ(wb.wb_formats.size(), 1u);
    EXPECT_EQ(wb.wb_formats.at(164).view(), "b");
    EXPECT_EQ(wb.wb_data.size(), stream.size());
    EXPECT_EQ(wb.wb_summary.view(), "sum");
}

TEST(ParseWorkBook, XfLayoutFollowsTheVersion) {
    EXPECT_TRUE(fold(cat({bof(0x0600, 5), xf8(), eof()})).isOK());
    EXPECT_TRUE(fold(cat({bof(0x0500, 5), xf5(), eof()})).value().wb_is5ver);
    // One byte short of the 20 that an XF body has in BIFF8; the next check is one short of the 16
    // in BIFF5. The 16 zero bytes further down would therefore suffice for BIFF5 and fail only
    // because the larger layout applies.
    EXPECT_EQ(fold(cat({bof(0x0600, 5), record(0x00E0, Bytes(19, 0)), eof()})).error(), endOfBuffer);
    EXPECT_EQ(fold(cat({bof(0x0500, 5), record(0x00E0, Bytes(15, 0)), eof()})).error(), endOfBuffer);
    // Before any BOF the BIFF8 layout is used.
    EXPECT_EQ(fold(cat({record(0x00E0, Bytes(16, 0)), eof()})).error(), endOfBuffer);
}

TEST(ParseWorkBook, SharedStringsAcrossContinueRecords) {
    std::vector<std::string> strings;
    for (int i = 0; i < 400; ++i) strings.push_back("String number " + std::to_string(i) + " with some more text");
    // Small records so that strings are cut inside their characters too.
    auto r = fold(cat({bof(0x0600, 5), sst8(strings, 1000), eof()}));
    ASSERT_TRUE(r.isOK());
    EXPECT_EQ(r.value().wb_sst.sst_strings, strings);
    // The raw pieces are used up once the strings have been parsed from them.
    EXPECT_TRUE(r.value().wb_sst.sst_buffer.empty());
    EXPECT_EQ(r.value().wb_sst.sst_numofstr, 400);

    // A CONTINUE after another record is not part of the table.
    Bytes sst = sst8({"ab"});
    // A complete string of its own: count 2, option byte 0, then "cd". Since "ab" ends exactly
    // where the SST record ends, this piece starts with a new string and not with an option byte
    // for the rest of an old one.
    Bytes cont = record(0x003C, {2, 0, 0, 'c', 'd'});
    EXPECT_EQ(fold(cat({bof(0x0600, 5), sst, cont, eof()})).value().wb_sst.sst_strings,
              (std::vector<std::string>{"ab", "cd"}));
    // The record in between ends the run, so the same CONTINUE no longer adds "cd".
    EXPECT_EQ(fold(cat({bof(0x0600, 5), sst, record(0x00FF, {8, 0}), cont, eof()})).value().wb_sst.sst_strings,
              (std::vector<std::string>{"ab"}));
    // With no SST before it, a CONTINUE adds nothing and is not an error.
    EXPECT_TRUE(fold(cat({cont, bof(0x0600, 5), eof()})).value().wb_sst.sst_strings.empty());
    EXPECT_TRUE(fold(cat({bof(0x0600, 5), eof()})).value().wb_sst.sst_strings.empty());
}

TEST(ParseWorkBook, BrokenStreamsFail) {
    EXPECT_EQ(fold({}).error(), endOfBuffer);
    // Running out of bytes between two records is a failure too: a walk succeeds only by reaching
    // an EOF record.
    EXPECT_EQ(fold(bof(0x0600, 5)).error(), endOfBuffer);
    // Only the two type bytes of a record header are there; its length is missing.
    EXPECT_EQ(fold(cat({bof(0x0600, 5), {0x0A, 0x00}})).error(), endOfBuffer);
    // A record whose length runs past the stream.
    EXPECT_EQ(fold(cat({bof(0x0600, 5), {0x0A, 0x00, 0x10, 0x00, 1}})).error(), endOfBuffer);
}

// An encrypted workbook fails instead of giving cells from scrambled bytes.
TEST(ParseWorkBook, EncryptedWorkbooksFail) {
    Bytes filepass = record(0x002F, {1, 0, 1, 0, 1, 0});
    // The records after FILEPASS are well formed, so the failure can come only from FILEPASS
    // itself.
    auto r = fold(cat({bof(0x0600, 5), filepass, codepage(1200), eof()}));
    ASSERT_TRUE(r.isFail());
    EXPECT_EQ(r.error(), ErrorCause::StackInfo("workBookWithBofStream",
                                               ErrorCause::Unknown("Encrypted workbook (FILEPASS) is not supported")));
}

TEST(BofStream, WalksToTheFirstEof) {
    // The NUMBER record and the second EOF lie behind the first EOF and must not show up in the
    // walk from position 0.
    const Bytes stream = cat({bof(0x0600, 5), codepage(1252), eof(), number(0, 0, 1.0), eof()});
    WorkBook wb = fresh(stream);
    auto records = workBookGetBofStream(wb, 0);
    ASSERT_TRUE(records.isOK());
    ASSERT_EQ(records.value().size(), 3u);
    EXPECT_TRUE(std::holds_alternative<BofRecord_BOF>(records.value()[0]));
    EXPECT_TRUE(bofIsEof(records.value()[2]));

    // The fold sees the EOF record too.
    auto count = workBookWithBofStream(wb, 0, 0, [](const BofRecord&, int n) { return OK(n + 1); });
    EXPECT_EQ(count.value(), 3);
    // The CODEPAGE record takes 4 + 2 bytes and the EOF record 4, so adding 10 to the BOF size
    // lands on the NUMBER record. From there the walk sees NUMBER and EOF, hence 2.
    auto second = workBookWithBofStream(wb, static_cast<std::int64_t>(bof(0x0600, 5).size() + 10), 0,
                                        [](const BofRecord&, int n) { return OK(n + 1); });
    EXPECT_EQ(second.value(), 2);

    // A failing step ends the walk under the walk's label.
    auto stop = workBookWithBofStream(wb, 0, 0, [](const BofRecord&, int n) -> Failable<int> {
        // The count is 1 when the second record arrives, so the step fails in the middle of the
        // walk.
        if (n == 1) return fail("stop");
        return OK(n + 1);
    });
    EXPECT_EQ(stop.error(), ErrorCause::StackInfo("workBookWithBofStream", ErrorCause::Unknown("stop")));

    auto beyond = workBookGetBofStream(wb, static_cast<std::int64_t>(stream.size()));
    // Two labels, because workBookGetBofStream collects its records through workBookWithBofStream
    // and adds its own name to the failure.
    EXPECT_EQ(beyond.error(), ErrorCause::StackInfo("workBookGetBofStream", endOfBuffer));

    // Only a walk that begins at a BOF record steps over nested substreams;
    // one that begins elsewhere ends at the first EOF, whatever BOF records
    // come before it.
    const Bytes loose = cat({codepage(1252), bof(0x0600, 0x10), eof(), number(0, 0, 1.0), eof()});
    // CODEPAGE, BOF and the first EOF make 3. With a BOF put in front, the inner BOF and EOF are
    // stepped over and BOF, CODEPAGE, NUMBER and the last EOF make 4.
    EXPECT_EQ(workBookGetBofStream(fresh(loose), 0).value().size(), 3u);
    EXPECT_EQ(workBookGetBofStream(fresh(cat({bof(0x0600, 0x10), loose})), 0).value().size(), 4u);

    auto firstByte = withWorkBookDataPrime(wb, 1, takeByte());
    // The BOF type 0x0809 is stored low byte first, so the byte at position 1 is 0x08.
    EXPECT_EQ(firstByte.value(), 0x08);
    EXPECT_EQ(withWorkBookData(wb, 4, [](const ByteString& b) { return b.size(); }), stream.size() - 4);
}

TEST(BofStream, SheetRecords) {
    const Bytes stream = workbookStream(bof(0x0600, 5), {{"A", cat({bof(0x0600, 0x10), number(0, 0, 1.0), eof()})},
                                                         {"B", cat({bof(0x0600, 0x10), eof()})}});
    WorkBook wb = fold(stream).value();
    auto sheets = xls_get_sheet_bof_records(wb);
    ASSERT_TRUE(sheets.isOK());
    ASSERT_EQ(sheets.value().size(), 2u);
    EXPECT_EQ(sheets.value()[0].size(), 3u);
    EXPECT_EQ(sheets.value()[1].size(), 2u);

    // The sheet list is filled by the fold. On a workbook that has not been folded the call
    // succeeds with no sheets, even though the stream contains two.
    EXPECT_TRUE(xls_get_sheet_bof_records(fresh(stream)).value().empty());

    WorkBook broken = wb;
    // Only the second sheet's position is moved to the end of the stream. One unreadable sheet
    // fails the whole call, and the records of the good first sheet are not returned.
    broken.wb_sheets[1].sheet_filepos = static_cast<std::int64_t>(stream.size());
    EXPECT_EQ(xls_get_sheet_bof_records(broken).error(),
              ErrorCause::StackInfo("xls_get_sheet_bof_records", ErrorCause::StackInfo("workBookGetBofStream", endOfBuffer)));
}

}  // namespace
}  // namespace svx
