// Sector access, stream reading and stream positions on states built by hand.
#include <gtest/gtest.h>

#include "xls/Data/XLS/OLE2/OLE2.h"
#include "xls/Data/XLS/OLE2/OleStream.h"

namespace svx {
namespace {

// A file of the header and `sectors` sectors; byte k of sector n holds n.
ByteString fileOf(std::size_t sectors, std::size_t extra = 0) {
    // The header and any extra bytes are 0xEE, which no sector number used here equals, so a read
    // from the wrong offset is noticed. Sector n starts at 512 + 512 * n.
    std::vector<std::uint8_t> b(512 + 512 * sectors + extra, 0xEE);
    for (std::size_t n = 0; n < sectors; ++n) std::fill_n(b.begin() + 512 + 512 * n, 512, static_cast<std::uint8_t>(n));
    return ByteString(std::move(b));
}

// Only the sector table is replaced, and its length is not tied to the number of sectors. Some
// tests use that to make the table longer than the file.
OLE2 stateOf(std::size_t sectors, std::vector<std::int64_t> secID) {
    OLE2 ole = emptyOleOver(fileOf(sectors));
    ole.ole2_secID = SectorList(0, std::move(secID));
    return ole;
}

// Entries without a link hold the free-sector mark, so a walk that strays into one fails instead
// of ending quietly. Each from must be below n, as it is used as an index unchecked.
std::vector<std::int64_t> tableWith(std::size_t n, std::initializer_list<std::pair<std::int64_t, std::int64_t>> links) {
    std::vector<std::int64_t> t(n, freeSect);
    for (auto [from, to] : links) t[static_cast<std::size_t>(from)] = to;
    return t;
}

// Gives successful results a text of their own, so that error() is never called on one and a
// surprise success shows up as a plain mismatch.
std::string message(const auto& r) { return r.isFail() ? r.error().message() : std::string("<OK>"); }

TEST(SectorAccess, ReadsWholeSectorsOnly) {
    OLE2 ole = emptyOleOver(fileOf(2));  // 1,536 bytes
    auto s1 = sectorRead(ole, 1);
    ASSERT_TRUE(s1.isOK());
    EXPECT_EQ(s1.value(), fileOf(2).slice(1024, 512));
    // Sector 2 would start at 1536, exactly the file length. That is still a valid position, so
    // the size is blamed; sector 3 at 2048 is past the end and the position is blamed.
    EXPECT_EQ(message(sectorRead(ole, 2)),
              "sectorRead Error: failed to read sector 2 loc=1536: ole2_freadFrom: Out of bounds: size");
    EXPECT_EQ(message(sectorRead(ole, 3)),
              "sectorRead Error: failed to read sector 3 loc=2048: ole2_freadFrom: Out of bounds: position");
    // The offset is 512 + 4294967295 * 512 = 2199023255552. It has to be computed in 64 bits,
    // since in 32 bits it would wrap to 0 and read the header.
    EXPECT_EQ(message(sectorRead(ole, freeSect)),
              "sectorRead Error: failed to read sector 4294967295 loc=2199023255552: ole2_freadFrom: Out of bounds: "
              "position");

    auto fr = ole2_fread(ole, 0);
    EXPECT_EQ(fr.value().first.ole2_buffer_pos, 0);
    OLE2 atEnd = ole;
    atEnd.ole2_buffer_pos = 1536;
    // Reading nothing at the very end succeeds, while one byte from there fails.
    EXPECT_TRUE(ole2_fread(atEnd, 0).value().second.empty());
    EXPECT_EQ(message(ole2_fread(atEnd, 1)), "ole2_fread: Out of bounds: size");
    // A read from a given position also moves the stored position, to 100 + 12 = 112.
    EXPECT_EQ(ole2_freadFrom(ole, 100, 12).value().first.ole2_buffer_pos, 112);
}

TEST(SectorAccess, APartialLastSectorReadsAsZeros) {
    // Decision: a file that ends partway through its last sector is read as
    // if the missing bytes were zeros; a sector beyond the end still fails.
    OLE2 ole = emptyOleOver(fileOf(2, 100));  // sector 2 has only 100 bytes
    // The count rounds up: 1124 bytes after the header make two full sectors and one partial one.
    EXPECT_EQ(ole2_sectorCount(ole), 3);
    auto s2 = sectorRead(ole, 2);
    ASSERT_TRUE(s2.isOK());
    ASSERT_EQ(s2.value().size(), 512u);
    EXPECT_EQ(s2.value()[99], 0xEE);
    // Bytes 0 to 99 come from the file and the padding starts at 100, so the result still has the
    // full 512 bytes.
    EXPECT_EQ(s2.value()[100], 0);
    EXPECT_EQ(s2.value()[511], 0);
    EXPECT_EQ(message(sectorRead(ole, 3)),
              "sectorRead Error: failed to read sector 3 loc=2048: ole2_freadFrom: Out of bounds: position");
    EXPECT_EQ(ole2_sectorCount(emptyOleOver(fileOf(0))), 0);
    // A file shorter than the header counts as no sectors, not as a negative number.
    EXPECT_EQ(ole2_sectorCount(emptyOleOver(ByteString())), 0);
}

TEST(SectorAccess, FollowsChainsForACount) {
    // The links are 4 to 3 to 7 to the end, with 5 pointing at itself and 6 at a negative sector.
    OLE2 ole = stateOf(8, tableWith(8, {{3, 7}, {7, endOfChain}, {4, 3}, {5, 5}, {6, -1}}));
    EXPECT_TRUE(getSectorList(ole, endOfChain, 0).value().empty());
    // A count of zero or less returns before the start sector is looked at, so even 99, outside
    // the table, is accepted.
    EXPECT_TRUE(getSectorList(ole, 99, -3).value().empty());
    EXPECT_EQ(getSectorList(ole, 3, 1).value(), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(getSectorList(ole, 3, 2).value(), (std::vector<std::int64_t>{3, 7}));
    // The chain from 3 has two sectors. A chain that ends before the count is reached is an error,
    // not a shorter list.
    EXPECT_EQ(getSectorList(ole, 3, 3).error(), ErrorCause::Unknown("unexpected end of sector stream"));
    EXPECT_EQ(getSectorList(ole, endOfChain, 1).error(), ErrorCause::Unknown("unexpected end of sector stream"));
    EXPECT_EQ(message(getSectorList(ole, 5, 2)), "validateSector: Invalid data: Sector loop detected, SecID[5] = 5");
    // The failure names -1, the link stored in sector 6, because each successor is validated in
    // its turn.
    EXPECT_EQ(message(getSectorList(ole, 6, 2)),
              "validateSector: Invalid data: fatpos -1 out-of-bounds for SecID[(0,7)]");
    EXPECT_EQ(message(getSectorList(ole, 7, 2)), "unexpected end of sector stream");

    OLE2 cyc = stateOf(8, tableWith(8, {{3, 4}, {4, 3}}));
    // Neither sector points at itself, so the check of single sectors sees nothing wrong and the
    // walk goes round. Only the count stops it, which is why the limit on the count matters.
    EXPECT_EQ(getSectorList(cyc, 3, 5).value(), (std::vector<std::int64_t>{3, 4, 3, 4, 3}));
    // Decision: a count above the sectors of the file is refused before any walk.
    EXPECT_EQ(getSectorList(cyc, 3, 9).error(), ErrorCause::Unknown("sector count 9 out-of-bounds"));
    EXPECT_EQ(getSectorList(cyc, 3, 4294967295).error(),
              ErrorCause::Unknown("sector count 4294967295 out-of-bounds"));

    // The count of 2 passes the limit of two sectors, so the failure comes from the table: sector
    // 0 leads to the free-sector mark, which is outside (0,127).
    OLE2 free128 = stateOf(2, tableWith(128, {{0, freeSect}}));
    EXPECT_EQ(message(getSectorList(free128, 0, 2)),
              "validateSector: Invalid data: fatpos 4294967295 out-of-bounds for SecID[(0,127)]");
}

TEST(SectorAccess, JoinsSectorsAndLooksUpSuccessors) {
    OLE2 ole = stateOf(4, tableWith(4, {{2, 1}, {1, endOfChain}}));
    EXPECT_TRUE(readSectorStreamByIds(ole, {}).value().empty());
    // The sectors are joined in the order given and the table is not consulted: sector 2 links to
    // 1, yet 0 follows it here.
    auto joined = readSectorStreamByIds(ole, {2, 0});
    ASSERT_EQ(joined.value().size(), 1024u);
    EXPECT_EQ(joined.value()[0], 2);
    EXPECT_EQ(joined.value()[512], 0);
    // An end-of-chain mark among the ids gets its own error before any attempt to read it as a
    // sector.
    EXPECT_EQ(message(readSectorStreamByIds(ole, {2, endOfChain})),
              "readSectorStreamByIds: unexpected end of sector stream");
    EXPECT_EQ(message(readSectorStreamByIds(ole, {9})),
              "readSectorStreamByIds: sectorRead Error: failed to read sector 9 loc=5120: ole2_freadFrom: Out of "
              "bounds: position");
    EXPECT_EQ(readSectorStream(ole, 2, 2).value().size(), 1024u);

    EXPECT_EQ(ole2_nextSectorId(ole, 2).value(), 1);
    EXPECT_EQ(message(ole2_nextSectorId(ole, 4)), "!!?: Out of bounds: 4 in (0,3)");
    EXPECT_EQ(message(ole2_validate_sector(1, ole)), "<OK>");
    OLE2 shortTable = ole;
    shortTable.ole2_sSecID = SectorList(0, std::vector<std::int64_t>(16, endOfChain));
    EXPECT_EQ(message(nextShortSectorId(shortTable, 16)), "nextShortSectorId: !!?: Out of bounds: 16 in (0,15)");
    shortTable.ole2_sSAT = ByteString(std::vector<std::uint8_t>(1000, 1));
    // Bytes 960 to 1023 would be needed and only 1000 exist. The partial last piece is refused
    // here, unlike the partial last sector of a file, which is padded with zeros.
    EXPECT_EQ(message(readSSAT(shortTable, 960, 64)), "readSSAT: Out of bounds: size");
    EXPECT_EQ(readSSAT(shortTable, 64, 64).value().size(), 64u);
}

// Sets just the state, the choice of sector table and the matching sector size, so the read
// functions can be tested without ole2_sopen and its chain validation.
OLE2Stream provisional(const OLE2& ole, bool shortSectors) {
    OLE2Stream s;
    s.ole2s_ole = ole;
    s.ole2s_sfat = shortSectors;
    s.ole2s_bufsize = shortSectors ? lssector : lsector;
    return s;
}

TEST(StreamReading, KnownSizeRegularPath) {
    // The chains are 2 to 5 to the end, 3 and 4 in a circle, 1 to 6 to a free sector, and 7 to
    // itself.
    OLE2 ole = stateOf(8, tableWith(8, {{2, 5}, {5, endOfChain}, {3, 4}, {4, 3}, {6, freeSect}, {1, 6}, {7, 7}}));
    auto rs = [&](std::int64_t start, std::int64_t size) { return ole2s_readFullStream(provisional(ole, false), start, size); };
    EXPECT_TRUE(rs(endOfChain, 0).value().empty());
    // A size of zero returns before the start sector is checked.
    EXPECT_TRUE(rs(12345, 0).value().empty());
    EXPECT_EQ(message(rs(endOfChain, -1)), "ole2s_readFullStream: Expected totalCount >= 0");
    EXPECT_EQ(message(rs(endOfChain, 1)), "ole2s_readFullStream: End of Chain");
    // Whole sectors are returned, so the result can be longer than the size asked for: 1 byte
    // gives 512 and 513 bytes give 1024.
    EXPECT_EQ(rs(2, 1).value().size(), 512u);
    EXPECT_EQ(rs(2, 512).value().size(), 512u);
    EXPECT_EQ(rs(2, 513).value().size(), 1024u);
    auto two = rs(2, 1024);
    EXPECT_EQ(two.value()[0], 2);
    EXPECT_EQ(two.value()[512], 5);
    // One byte more than the two sectors hold needs a third, and the chain has none.
    EXPECT_EQ(message(rs(2, 1025)), "ole2s_readFullStream: End of Chain");
    EXPECT_EQ(message(rs(-1, 10)), "ole2s_readFullStream: Unable to read sector #-1");
    // Ten bytes would fit in sector 7 alone, but its self-link is found first and nothing is
    // returned.
    EXPECT_EQ(message(rs(7, 10)),
              "ole2s_readFullStream: validateSector: Invalid data: Sector loop detected, SecID[7] = 7");
    // 2000 bytes need four sectors. The walk goes through 1 and 6 and fails at the free-sector
    // mark that follows.
    EXPECT_EQ(message(rs(1, 2000)),
              "ole2s_readFullStream: validateSector: Invalid data: fatpos 4294967295 out-of-bounds for SecID[(0,7)]");
    // Four sectors are within the eight of the file, so the circle is read as 3, 4, 3, 4 without
    // complaint.
    auto cycle = rs(3, 2048);
    ASSERT_EQ(cycle.value().size(), 2048u);
    EXPECT_EQ(cycle.value()[1024], 3);
    EXPECT_EQ(cycle.value()[1536], 4);
    // A cycle asked to give more sectors than the file holds is refused.
    EXPECT_EQ(message(rs(3, 512 * 9)), "ole2s_readFullStream: sector chain longer than the file");
}

TEST(StreamReading, KnownSizeShortPath) {
    OLE2 ole = stateOf(2, tableWith(2, {}));
    // 4096 bytes hold 64 short sectors of 64 bytes, one for each entry of the table below.
    ole.ole2_sSAT = ByteString(std::vector<std::uint8_t>(4096, 7));
    std::vector<std::int64_t> shortTable(64, endOfChain);
    shortTable[0] = 1;
    shortTable[1] = 2;
    shortTable[2] = freeSect;
    ole.ole2_sSecID = SectorList(0, shortTable);
    ole.ole2_sSecIDCount = 64;
    auto rs = [&](std::int64_t start, std::int64_t size) { return ole2s_readFullStream(provisional(ole, true), start, size); };
    EXPECT_EQ(rs(0, 1).value().size(), 64u);
    EXPECT_EQ(rs(0, 64).value().size(), 64u);
    EXPECT_EQ(rs(0, 65).value().size(), 128u);
    EXPECT_EQ(rs(63, 64).value().size(), 64u);
    EXPECT_EQ(message(rs(64, 64)), "ole2s_readFullStream: fatpos 64 out-of-bounds for SSAT");
    // Four short sectors are asked for; 0, 1 and 2 are read and then the free-sector mark is met.
    EXPECT_EQ(message(rs(0, 64 * 4)), "ole2s_readFullStream: fatpos 4294967295 out-of-bounds for SSAT");
    EXPECT_EQ(message(rs(3, 65)), "ole2s_readFullStream: End of Chain");
    // INT64_MIN times 64 would wrap to 0 in 64-bit arithmetic and look like the start of the data,
    // so the position must be refused without relying on that product.
    for (std::int64_t negative : {std::int64_t{-1}, INT64_MIN})
        EXPECT_EQ(message(rs(negative, 10)), "ole2s_readFullStream: readSSAT: Out of bounds: position");

    // The stored count is tested apart from the table, so sector 0 is refused although the table
    // has an entry for it.
    OLE2 noCount = ole;
    noCount.ole2_sSecIDCount = 0;
    EXPECT_EQ(message(ole2s_readFullStream(provisional(noCount, true), 0, 10)),
              "ole2s_readFullStream: Error: fatpos 0 out-of-bounds for SSecID[0]\n");
    // Sector 64 gives the same message as it did with a count of 64, so this test comes before the
    // one on the count.
    EXPECT_EQ(message(ole2s_readFullStream(provisional(noCount, true), 64, 10)),
              "ole2s_readFullStream: fatpos 64 out-of-bounds for SSAT");

    // All 4096 short sectors form one chain, but the walk stops once the size is covered: 4095
    // bytes round up to 64 sectors, or 4096 bytes.
    OLE2 big = ole;
    big.ole2_sSAT = ByteString(std::vector<std::uint8_t>(64 * 4096, 1));
    std::vector<std::int64_t> t(4096, endOfChain);
    for (int i = 0; i < 4095; ++i) t[i] = i + 1;
    big.ole2_sSecID = SectorList(0, t);
    big.ole2_sSecIDCount = 4096;
    EXPECT_EQ(ole2s_readFullStream(provisional(big, true), 0, 4095).value().size(), 4096u);
}

TEST(StreamReading, ToTheEndOfTheChain) {
    OLE2 ole = stateOf(4, tableWith(4, {{3, 1}, {1, endOfChain}, {2, 2}, {0, freeSect}}));
    OLE2Stream s = provisional(ole, false);
    // Without a known size, a start at the end-of-chain mark is simply an empty stream, not a
    // failure.
    EXPECT_TRUE(ole2s_readFullStreamToEnd(s, endOfChain).value().empty());
    auto r = ole2s_readFullStreamToEnd(s, 3);
    ASSERT_EQ(r.value().size(), 1024u);
    EXPECT_EQ(r.value()[0], 3);
    EXPECT_EQ(r.value()[512], 1);
    EXPECT_EQ(message(ole2s_readFullStreamToEnd(s, -1)), "ole2s_readFullStreamToEnd: Unable to read sector #-1");
    EXPECT_EQ(message(ole2s_readFullStreamToEnd(s, 2)),
              "ole2s_readFullStreamToEnd: validateSector: Invalid data: Sector loop detected, SecID[2] = 2");
    EXPECT_EQ(message(ole2s_readFullStreamToEnd(s, freeSect)),
              "ole2s_readFullStreamToEnd: validateSector: Invalid data: fatpos 4294967295 out-of-bounds for "
              "SecID[(0,3)]");
    // Sector 0 itself can be read, but its link is a free sector. The whole call fails and the
    // bytes read so far are not returned.
    EXPECT_EQ(message(ole2s_readFullStreamToEnd(s, 0)),
              "ole2s_readFullStreamToEnd: validateSector: Invalid data: fatpos 4294967295 out-of-bounds for "
              "SecID[(0,3)]");
    // A cycle through two sectors is not followed for ever.
    OLE2 cyc = stateOf(4, tableWith(4, {{0, 1}, {1, 0}}));
    EXPECT_EQ(message(ole2s_readFullStreamToEnd(provisional(cyc, false), 0)),
              "ole2s_readFullStreamToEnd: sector chain longer than the file");
    // The table describes a proper chain of two sectors while the file holds one, so the failure
    // comes from the read and not from validation.
    OLE2 shortFile = stateOf(1, tableWith(2, {{0, 1}, {1, endOfChain}}));
    EXPECT_EQ(message(ole2s_readFullStreamToEnd(provisional(shortFile, false), 0)),
              "ole2s_readFullStreamToEnd: sectorRead Error: failed to read sector 1 loc=1024: ole2_freadFrom: Out of "
              "bounds: size");
}

TEST(StreamOpening, ChoosesSectorsByTheCutoffAndValidatesFirst) {
    OLE2 ole = stateOf(14, tableWith(14, {{0, endOfChain}, {1, 2}, {2, 1}}));
    std::vector<std::int64_t> t = ole.ole2_secID.items();
    // Links sectors 3 to 13 into one chain of eleven, 5632 bytes, enough for the sizes of 4096 and
    // 5000 below.
    for (int i = 3; i < 13; ++i) t[i] = i + 1;
    t[13] = endOfChain;
    ole.ole2_secID = SectorList(0, t);
    ole.ole2_sectorcutoff = 4096;
    ole.ole2_sSAT = ByteString(std::vector<std::uint8_t>(512, 0));
    ole.ole2_sSecID = SectorList(0, std::vector<std::int64_t>{1, endOfChain, endOfChain, endOfChain, endOfChain,
                                                              endOfChain, endOfChain, endOfChain});
    ole.ole2_sSecIDCount = 8;

    // A size equal to the cutoff already uses regular sectors; only smaller ones use short
    // sectors.
    auto regular = ole2_sopen(ole, 3, 4096);
    ASSERT_TRUE(regular.isOK()) << message(regular);
    EXPECT_FALSE(regular.value().ole2s_sfat);
    EXPECT_EQ(regular.value().ole2s_bufsize, 512);
    EXPECT_EQ(regular.value().ole2s_buf.size(), 4096u);
    EXPECT_EQ(ole2_sopen(ole, 3, 5000).value().ole2s_buf.size(), 5120u);
    auto small = ole2_sopen(ole, 0, 100);
    ASSERT_TRUE(small.isOK()) << message(small);
    EXPECT_TRUE(small.value().ole2s_sfat);
    EXPECT_EQ(small.value().ole2s_bufsize, 64);
    // 100 bytes take two short sectors, so the buffer holds 128 bytes and is not cut to the size.
    EXPECT_EQ(small.value().ole2s_buf.size(), 128u);
    EXPECT_FALSE(small.value().ole2s_eof);
    EXPECT_EQ(ole2_sopen(ole, 0, 1).value().ole2s_buf.size(), 64u);

    auto zero = ole2_sopen(ole, endOfChain, 0);
    EXPECT_TRUE(zero.value().ole2s_buf.empty());
    EXPECT_FALSE(zero.value().ole2s_sfat);
    // A negative size opens as an empty stream here, although ole2s_readFullStream refuses one.
    EXPECT_TRUE(ole2_sopen(ole, endOfChain, -1).value().ole2s_buf.empty());
    // The end-of-chain mark passes chain validation as a start, so the read reports the error. The
    // prefix tells which table was chosen.
    EXPECT_EQ(message(ole2_sopen(ole, endOfChain, 10)), "ole2_sopen(sFAT): ole2s_readFullStream: End of Chain");
    EXPECT_EQ(message(ole2_sopen(ole, endOfChain, 4096)), "ole2_sopen(FAT): ole2s_readFullStream: End of Chain");
    // Sectors 1 and 2 form a circle. The read alone would accept it, as 4096 bytes need eight
    // sectors and the file has fourteen, so validating the chain first is what refuses it. The
    // rfind at position 0 tests for a prefix.
    EXPECT_EQ(message(ole2_sopen(ole, 1, 4096)).rfind("ole2_sopen(FAT): validateSectorChain: Invalid data: loop detected: [", 0), 0u);
    // Sector 9 is valid in the regular table; failing on (0,7) shows that the short table is the
    // one checked.
    EXPECT_EQ(message(ole2_sopen(ole, 9, 100)),
              "ole2_sopen(sFAT): validateSectorChain: Invalid data: sector out of bounds (9 in array (0,7) "
              "[(0,1),(1,4294967294),(2,4294967294),(3,4294967294),(4,4294967294),(5,4294967294),(6,4294967294),(7,"
              "4294967294)])");
}

TEST(StreamPositions, ReadAndSeek) {
    OLE2Stream s;
    s.ole2s_buf = ByteString(std::vector<std::uint8_t>(512, 1));
    OLE2Stream cur = s;
    for (int i = 0; i < 4; ++i) {
        auto r = ole2_read(cur, 128);
        ASSERT_TRUE(r.isOK());
        EXPECT_EQ(r.value().second.size(), 128u);
        cur = r.value().first;
    }
    EXPECT_EQ(cur.ole2s_pos, 512);
    // The end flag is set by the read that takes the last byte, not by the next one.
    EXPECT_TRUE(cur.ole2s_eof);
    auto fifth = ole2_read(cur, 128);
    // With the end flag set, a read gives an empty result and no error, so a loop has to watch the
    // flag or the size.
    EXPECT_TRUE(fifth.value().second.empty());
    EXPECT_EQ(fifth.value().first.ole2s_pos, 512);

    OLE2Stream at450 = ole2_seek(s, 450).value();
    // 450 + 100 passes 512, and the read fails instead of returning the 62 bytes that are left.
    EXPECT_EQ(message(ole2_read(at450, 100)), "ole2_read: Out of bounds: size");
    OLE2Stream at10 = ole2_seek(s, 10).value();
    auto none = ole2_read(at10, 0);
    EXPECT_EQ(none.value().first.ole2s_pos, 10);
    EXPECT_FALSE(none.value().first.ole2s_eof);

    OLE2Stream empty;
    // A fresh empty stream has not set its end flag, so a read of one byte fails. The read of
    // nothing below sets the flag.
    EXPECT_EQ(message(ole2_read(empty, 1)), "ole2_read: Out of bounds: size");
    EXPECT_TRUE(ole2_read(empty, 0).value().first.ole2s_eof);

    EXPECT_TRUE(ole2_seek(s, 512).value().ole2s_eof);
    // Seeking back from the end clears the flag again, which makes the stream readable.
    EXPECT_FALSE(ole2_seek(ole2_seek(s, 512).value(), 0).value().ole2s_eof);
    EXPECT_EQ(message(ole2_seek(s, -1)), "ole2_seek: position out of bounds: -1 / 512");
    EXPECT_EQ(message(ole2_seek(s, 700)), "ole2_seek: position out of bounds: 700 / 512");

    auto w = ole2_readPrime<DWORD>(ole2_seek(s, 508).value());
    EXPECT_EQ(w.value().second, 0x01010101u);
    EXPECT_TRUE(w.value().first.ole2s_eof);
    // Two bytes left are too few for a DWORD. That is a different error from the next one, where
    // the stream is already at its end.
    EXPECT_EQ(message(ole2_readPrime<DWORD>(ole2_seek(s, 510).value())), "ole2_read': Unexpected end of buffer");
    EXPECT_EQ(message(ole2_readPrime<DWORD>(w.value().first)), "ole2_read' Try to read from end of file");
    // Reading as ByteString takes all that remains, 512 - 500 = 12 bytes.
    auto b = ole2_readPrime<ByteString>(ole2_seek(s, 500).value());
    EXPECT_EQ(b.value().second.size(), 12u);
    EXPECT_EQ(b.value().first.ole2s_pos, 512);  // declared size of 12 bytes
}

}  // namespace
}  // namespace svx
