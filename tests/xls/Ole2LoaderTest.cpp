// Opening whole compound files written from values: the header checks, the
// sector tables, the directory and streams by name, the failure texts and
// the hostile cases.
#include <gtest/gtest.h>

#include "testsupport/CfbWriter.h"
#include "xls/Data/XLS/Ole.h"

namespace svx {
namespace {

using namespace svx::cfb;

ByteString bs(const Bytes& b) { return ByteString(b); }
Failable<OLE2> open(const Bytes& b) { return ole2_open_buffer(bs(b)); }
template <class T>
std::string message(const Failable<T>& r) {
    return r.isFail() ? r.error().message() : std::string("<OK>");
}

Bytes pattern(std::size_t n, std::uint8_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
}

// The stream's bytes as the loader hands them out: whole sectors.
Bytes padded(Bytes data, std::size_t sector) {
    data.resize((data.size() + sector - 1) / sector * sector, 0);
    return data;
}

TEST(Ole2Open, ReadsShortAndRegularStreamsByName) {
    Bytes small = pattern(100, 1), large = pattern(5000, 2), cut = pattern(4096, 3), below = pattern(4095, 4);
    auto ole = open(buildCompoundFile({{"Workbook", large}, {"\x05SummaryInformation", small}, {"Cut", cut},
                                       {"Below", below}, {"Empty", {}}}));
    ASSERT_TRUE(ole.isOK()) << message(ole);
    EXPECT_EQ(ole2_fopen(ole.value(), "Workbook").value(), bs(padded(large, 512)));
    EXPECT_EQ(ole2_fopen(ole.value(), "\x05SummaryInformation").value(), bs(padded(small, 64)));
    EXPECT_EQ(ole2_fopen(ole.value(), "Cut").value(), bs(cut));
    EXPECT_EQ(ole2_fopen(ole.value(), "Below").value(), bs(padded(below, 64)));
    EXPECT_TRUE(ole2_fopen(ole.value(), "Empty").value().empty());
    EXPECT_EQ(message(ole2_fopen(ole.value(), "SummaryInformation")),
              "ole2_fopen: Item not found in OLE2 data: 'SummaryInformation'");
    EXPECT_EQ(message(ole2_getFile(ole.value(), "Book")), "Item not found in OLE2 data: 'Book'");
    EXPECT_EQ(message(ole2_getFile(emptyOle(), "Workbook")), "Item not found in OLE2 data: 'Workbook'");
    EXPECT_EQ(message(ole2_getFile(emptyOle(), "")), "Item not found in OLE2 data: ''");
    EXPECT_EQ(ole.value().ole2_buffer_pos, 0);

    // The workbook reader's own sequence gives the same state.
    auto bytes = bs(buildCompoundFile({{"Workbook", large}}));
    auto a = ole2_open_buffer(bytes);
    auto b = bind(ole2_read_header(emptyOleOver(bytes)), [](const OLE2& o) { return ole2_read_body(o); });
    ASSERT_TRUE(a.isOK() && b.isOK());
    EXPECT_EQ(a.value().ole2_secID.items(), b.value().ole2_secID.items());
    EXPECT_EQ(a.value().ole2_files->size(), b.value().ole2_files->size());
}

TEST(Ole2Open, HeaderChecksInOrder) {
    auto headerFailure = [](auto change) {
        CfbImage img;
        change(img.header);
        img.setIds(0, {kEnd});
        return message(open(img.bytes()));
    };
    EXPECT_EQ(message(open(Bytes(511, 0))), "ole2_read_header: ole2_fread: Out of bounds: size");
    EXPECT_EQ(headerFailure([](Header& h) { h.id1 = 0, h.id2 = 0, h.byteorder = 0; }),
              "ole2_read_header: Not an excel file: magic id is wrong: expected '(0x0E011CFD0, 0x0E11AB1A1)' but got "
              "'(0x0, 0x0)'");
    EXPECT_EQ(headerFailure([](Header& h) { h.id2 = 0x12345678; }),
              "ole2_read_header: Not an excel file: magic id is wrong: expected '(0x0E011CFD0, 0x0E11AB1A1)' but got "
              "'(0x0E011CFD0, 0x012345678)'");
    EXPECT_EQ(headerFailure([](Header& h) { h.byteorder = 0xFEFF, h.lsectorB = 12; }),
              "ole2_read_header: Not an exel file: byteorder is wrong: expected '0x0FFFE' but got '0x0FEFF'");
    EXPECT_EQ(headerFailure([](Header& h) { h.lsectorB = 12; }),
              "ole2_read_header: Unexpected sector size: expected '0x09' but got '0x0C'");
    EXPECT_EQ(headerFailure([](Header& h) { h.lssectorB = 7; }),
              "ole2_read_header: Unexpected sector size: expected '0x06' but got '0x07'");
    // Exactly the header passes the first step; then no table sector is in the file.
    Header h;
    h.msat[0] = 0;
    EXPECT_EQ(message(open(h.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_header: read_sectorIds: readSectorStreamByIds: sectorRead Error: "
              "failed to read sector 0 loc=512: ole2_freadFrom: Out of bounds: size");
}

// A file of `sectors` sectors: sector 0 is the table (cfat 1), sector 1 the
// directory holding a root entry; the rest are free.
CfbImage minimal(std::size_t sectors) {
    CfbImage img;
    img.header.cfat = 1;
    img.header.msat[0] = 0;
    img.header.dirstart = 1;
    std::vector<std::uint32_t> table{kFatSect, kEnd};
    img.setIds(0, table);
    img.setEntries(1, {DirEntry::named("Root Entry", 5)});
    for (std::size_t s = 2; s < sectors; ++s) img.sector(s);
    return img;
}

TEST(Ole2Open, MasterTableCountIsBoundedByTheFile) {
    EXPECT_TRUE(open(minimal(2).bytes()).isOK());
    for (std::uint32_t bad : {0u, 16777217u, 0xFFFFFFFFu, 110u}) {
        CfbImage img = minimal(2);
        img.header.cfat = bad;
        EXPECT_EQ(message(open(img.bytes())),
                  "ole2_read_header: read_MSAT: MSAT count " + std::to_string(bad) + " out-of-bounds");
    }
    // Up to 109 the count passes (the header's own entries), the file must
    // then hold each listed sector.
    CfbImage img = minimal(2);
    img.header.cfat = 109;
    EXPECT_EQ(message(open(img.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_header: read_sectorIds: readSectorStreamByIds: sectorRead Error: "
              "failed to read sector 4294967295 loc=2199023255552: ole2_freadFrom: Out of bounds: position");
    img.header.msat[1] = kEnd;
    EXPECT_EQ(message(open(img.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_header: read_sectorIds: readSectorStreamByIds: unexpected end of "
              "sector stream");
}

TEST(Ole2Open, ExtensionSectorsFillTheTableAndLoopsEnd) {
    // cfat 110: sectors 0..108 from the header, the 110th table sector (111)
    // listed in the extension sector 110; directory in sector 112.
    CfbImage img;
    img.header.cfat = 110;
    for (std::uint32_t k = 0; k < 109; ++k) img.header.msat[k] = k;
    img.header.difstart = 110;
    img.header.dirstart = 112;
    std::vector<std::uint32_t> first(128, kFree);
    for (int k = 0; k < 109; ++k) first[k] = kFatSect;
    first[110] = kDifSect;
    first[111] = kFatSect;
    first[112] = kEnd;
    img.setIds(0, first);
    for (std::size_t k = 1; k < 109; ++k) img.setIds(k, {});
    std::vector<std::uint32_t> ext{111, kFree, 5, 6};
    ext.resize(127, 0);
    ext.push_back(kEnd);
    img.setIds(110, ext);
    img.setIds(111, {42, 43}, 44);
    img.setEntries(112, {DirEntry::named("Root Entry", 5)});
    auto ole = open(img.bytes());
    ASSERT_TRUE(ole.isOK()) << message(ole);
    EXPECT_EQ(ole.value().ole2_secIDCount, 110 * 128);
    EXPECT_EQ(ole.value().ole2_secID.at(13952), 42);
    EXPECT_EQ(ole.value().ole2_secID.at(13953), 43);
    EXPECT_EQ(ole.value().ole2_secID.at(14079), 44);

    // A table sector beyond the limit of cfat.
    CfbImage over = img;
    std::vector<std::uint32_t> ext2{111, 7};
    ext2.resize(127, kFree);
    ext2.push_back(kEnd);
    over.setIds(110, ext2);
    EXPECT_EQ(message(open(over.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_body: Unable to seek to sector 7");

    // Decision: a cycle of extension sectors ends with a failure. Every
    // sector on it has a marker in entry 0, so the count limit never stops it.
    CfbImage loop = minimal(4);
    loop.header.difstart = 2;
    loop.setIds(2, {kFree}, kFree);
    loop.sector(2)[508] = 3, loop.sector(2)[509] = loop.sector(2)[510] = loop.sector(2)[511] = 0;
    loop.setIds(3, {kEnd}, kFree);
    loop.sector(3)[508] = 2, loop.sector(3)[509] = loop.sector(3)[510] = loop.sector(3)[511] = 0;
    EXPECT_EQ(message(open(loop.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_body: extension sector loop detected at sector 2");
    CfbImage self = minimal(3);
    self.header.difstart = 2;
    self.setIds(2, {kEnd}, kFree);
    self.sector(2)[508] = 2, self.sector(2)[509] = self.sector(2)[510] = self.sector(2)[511] = 0;
    EXPECT_EQ(message(open(self.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_body: extension sector loop detected at sector 2");

    // An extension chain that lists no further sector changes nothing; a
    // start of 0 reads sector 0 as an extension sector.
    CfbImage none = minimal(2);
    none.header.difstart = kFree;
    EXPECT_TRUE(open(none.bytes()).isOK());
    CfbImage zero = minimal(2);
    zero.header.difstart = 0;
    EXPECT_EQ(message(open(zero.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_body: Unable to seek to sector 4294967293");
    CfbImage beyond = minimal(2);
    beyond.header.difstart = 9;
    EXPECT_EQ(message(open(beyond.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_body: read_sectorIds: readSectorStreamByIds: sectorRead Error: "
              "failed to read sector 9 loc=5120: ole2_freadFrom: Out of bounds: position");
}

TEST(Ole2Open, ShortSectorTable) {
    CfbImage img = minimal(6);
    img.header.sfatstart = 2;
    img.header.csfat = 4;
    img.setIds(0, {kFatSect, kEnd, 3, 2});
    auto ole = open(img.bytes());
    ASSERT_TRUE(ole.isOK()) << message(ole);
    EXPECT_EQ(ole.value().ole2_sSecIDCount, 512);
    EXPECT_EQ(ole.value().ole2_sSecID.count(), 512);

    CfbImage endless = img;
    endless.header.csfat = 1000;  // Decision: bounded by the sectors of the file.
    EXPECT_EQ(message(open(endless.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_trailer: sector count 1000 out-of-bounds");
    CfbImage freeStart = img;
    freeStart.header.sfatstart = kFree;
    freeStart.header.csfat = 1;
    EXPECT_EQ(message(open(freeStart.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_trailer: validateSector: Invalid data: fatpos 4294967295 "
              "out-of-bounds for SecID[(0,127)]");
    CfbImage early = img;
    early.setIds(0, {kFatSect, kEnd, kEnd});
    EXPECT_EQ(message(open(early.bytes())),
              "ole2_read_header: read_MSAT: read_MSAT_trailer: unexpected end of sector stream");
    CfbImage noCount = img;
    noCount.header.csfat = 0;
    auto empty = open(noCount.bytes());
    EXPECT_EQ(empty.value().ole2_sSecID.count(), 0);
    EXPECT_EQ(empty.value().ole2_sSecIDCount, 0);
    auto noTable = open(minimal(2).bytes());
    EXPECT_EQ(noTable.value().ole2_sSecID.count(), 1);
    EXPECT_EQ(noTable.value().ole2_sSecIDCount, 0);
}

// A file whose directory (sector 1, and 2 when more than four entries) holds
// the given entries; sectors 3.. hold data.
Bytes withDirectory(std::vector<DirEntry> entries, std::size_t dataSectors = 4) {
    CfbImage img = minimal(3 + dataSectors);
    img.header.sectorcutoff = 0;  // every stream in regular sectors
    std::vector<std::uint32_t> table{kFatSect, entries.size() > 4 ? 2u : kEnd, kEnd};
    for (std::size_t s = 0; s < dataSectors; ++s) table.push_back(kEnd);
    img.setIds(0, table);
    img.setEntries(1, std::vector<DirEntry>(entries.begin(), entries.begin() + std::min<std::size_t>(4, entries.size())));
    if (entries.size() > 4) img.setEntries(2, std::vector<DirEntry>(entries.begin() + 4, entries.end()));
    for (std::size_t s = 0; s < dataSectors; ++s) std::fill(img.sector(3 + s).begin(), img.sector(3 + s).end(), s + 1);
    return img.bytes();
}

DirEntry stream(const std::string& name, std::uint32_t start, std::uint32_t size = 512) {
    DirEntry e = DirEntry::named(name, 2);
    e.start = start;
    e.size = size;
    return e;
}

TEST(Ole2Directory, KeepsEveryEntryByName) {
    DirEntry root = DirEntry::named("Root Entry", 5);
    root.child = 1;
    auto ole = open(withDirectory({root, stream("Workbook", 3), DirEntry{}, DirEntry{}}));
    ASSERT_TRUE(ole.isOK()) << message(ole);
    const OleFiles& files = *ole.value().ole2_files;
    EXPECT_EQ(files.size(), 3u);
    EXPECT_TRUE(files.count("Root Entry") && files.count("Workbook") && files.count(""));
    EXPECT_TRUE(ole.value().ole2_sSAT.empty());

    DirEntry longName;
    longName.type = 2;
    longName.name = std::u16string(32, u'x');
    longName.bsize = 64;
    EXPECT_TRUE(open(withDirectory({root, longName})).value().ole2_files->count(std::string(32, 'x')));

    struct Bad {
        DirEntry entry;
        std::string failure;
    };
    DirEntry size65 = DirEntry{};
    size65.bsize = 65;
    DirEntry odd = DirEntry::named("AB", 2);
    odd.bsize = 5;
    DirEntry kind3 = DirEntry::named("X", 3);
    for (const Bad& bad : {Bad{size65, "ole2_read_body: loop: Invalid PSS size"},
                           Bad{odd, "ole2_read_body: loop: utf16Decode: unexpected end"},
                           Bad{kind3, "ole2_read_body: loop: Unexpected PSS type 3"}})
        EXPECT_EQ(message(open(withDirectory({root, bad.entry}))), bad.failure);
    DirEntry oddEmpty = DirEntry{};
    oddEmpty.type = 2;
    oddEmpty.bsize = 5;
    EXPECT_TRUE(open(withDirectory({root, oddEmpty})).value().ole2_files->count(""));

    CfbImage noDir = minimal(2);
    noDir.header.dirstart = kEnd;
    EXPECT_EQ(message(open(noDir.bytes())), "ole2_read_body: loop: ole2_read: Out of bounds: size");
    CfbImage dirLoop = minimal(2);
    dirLoop.setIds(0, {kFatSect, 1});
    EXPECT_EQ(message(open(dirLoop.bytes())),
              "ole2_read_body: ole2_sopen(FAT): validateSectorChain: Invalid data: loop detected: 1 -> 1 in chain "
              "array (0,127) [(0,4294967293),(1,1)," +
                  [] {
                      std::string s;
                      for (int i = 2; i < 128; ++i) s += (i > 2 ? "," : "") + ("(" + std::to_string(i) + ",4294967295)");
                      return s;
                  }() + "]");
}

TEST(Ole2Directory, RootContainer) {
    DirEntry root = DirEntry::named("Root Entry", 5);
    root.start = 3;
    root.size = 1000;
    auto bytes = withDirectory({root});
    // chain 3 -> 4 for the container
    CfbImage img;
    auto ole = open(bytes);
    EXPECT_EQ(message(ole), "ole2_read_body: loop: unexpected end of sector stream");

    CfbImage two = minimal(7);
    two.setIds(0, {kFatSect, kEnd, kEnd, 4, kEnd, kEnd, kEnd});
    two.setEntries(1, {root});
    auto okTwo = open(two.bytes());
    ASSERT_TRUE(okTwo.isOK()) << message(okTwo);
    EXPECT_EQ(okTwo.value().ole2_sSAT.size(), 1024u);

    // Decision: the container's sector count is bounded by the file.
    DirEntry huge = root;
    huge.size = 0xFFFFFFFFu;
    EXPECT_EQ(message(open(withDirectory({huge}))), "ole2_read_body: loop: sector count 8388608 out-of-bounds");

    DirEntry zero = root;
    zero.size = 0;
    zero.start = 99;
    EXPECT_TRUE(open(withDirectory({zero})).value().ole2_sSAT.empty());
    DirEntry none = root;
    none.start = kEnd;
    auto noContainer = open(withDirectory({none}));
    EXPECT_TRUE(noContainer.value().ole2_sSAT.empty());
    EXPECT_TRUE(noContainer.value().ole2_files->count("Root Entry"));

    // Decision: with many root entries the container is read once, for the
    // last one that names a container.
    std::vector<DirEntry> roots;
    for (std::uint32_t s = 3; s < 7; ++s) {
        DirEntry r = DirEntry::named("R" + std::to_string(s), 5);
        r.start = s;
        r.size = 512;
        roots.push_back(r);
    }
    DirEntry lastNone = DirEntry::named("R9", 5);
    roots.push_back(lastNone);
    auto many = open(withDirectory(roots));
    ASSERT_TRUE(many.isOK()) << message(many);
    ASSERT_EQ(many.value().ole2_sSAT.size(), 512u);
    EXPECT_EQ(many.value().ole2_sSAT[0], 4);  // sector 6 holds the byte 4
    // An early root entry whose chain is broken no longer matters.
    roots[0].start = 99;
    EXPECT_TRUE(open(withDirectory(roots)).isOK());
    roots[3].start = 99;
    EXPECT_EQ(message(open(withDirectory(roots))),
              "ole2_read_body: loop: readSectorStreamByIds: sectorRead Error: failed to read sector 99 loc=51200: "
              "ole2_freadFrom: Out of bounds: position");
    roots[3].start = 200;
    EXPECT_EQ(message(open(withDirectory(roots))),
              "ole2_read_body: loop: validateSector: Invalid data: fatpos 200 out-of-bounds for SecID[(0,127)]");
}

TEST(Ole2Directory, NestedDuplicatesNeverReplaceTheRootStoragesOwn) {
    // root -> child "Workbook" (1) whose right sibling is storage "MBD" (2);
    // the storage holds its own "Workbook" (3), listed later.
    DirEntry root = DirEntry::named("Root Entry", 5);
    root.child = 1;
    DirEntry top = stream("Workbook", 3);
    top.right = 2;
    DirEntry storage = DirEntry::named("MBD0001", 1);
    storage.child = 3;
    DirEntry nested = stream("Workbook", 5);
    auto ole = open(withDirectory({root, top, storage, nested}));
    ASSERT_TRUE(ole.isOK()) << message(ole);
    auto wb = ole2_fopen(ole.value(), "Workbook");
    ASSERT_TRUE(wb.isOK());
    EXPECT_EQ(wb.value()[0], 1);  // sector 3
    EXPECT_EQ(ole.value().ole2_files->at("Workbook").of_start, 3);

    // Listed the other way round, the root storage's own entry still wins.
    DirEntry root2 = root;
    root2.child = 3;
    DirEntry storage2 = storage;
    storage2.child = 2;
    DirEntry top2 = top;
    top2.right = 1;
    storage2.right = kFree;
    EXPECT_EQ(ole2_fopen(open(withDirectory({root2, storage2, nested, top2})).value(), "Workbook").value()[0], 1);

    // A broken tree (a link out of range, or a cycle) falls back to the flat
    // rule: the entry read last wins.
    DirEntry broken = top;
    broken.right = 77;
    EXPECT_EQ(ole2_fopen(open(withDirectory({root, broken, storage, nested})).value(), "Workbook").value()[0], 3);
    DirEntry cyclic = top;
    cyclic.right = 1;
    EXPECT_EQ(ole2_fopen(open(withDirectory({root, cyclic, storage, nested})).value(), "Workbook").value()[0], 3);
}

TEST(Ole2Directory, NamesAreFoundWithoutRegardToCase) {
    DirEntry root = DirEntry::named("Root Entry", 5);
    root.child = 1;
    DirEntry upper = stream("WORKBOOK", 3);
    upper.right = 2;
    DirEntry book = stream("BOOK", 4);
    auto ole = open(withDirectory({root, upper, book}));
    ASSERT_TRUE(ole.isOK());
    EXPECT_EQ(ole2_fopen(ole.value(), "Workbook").value()[0], 1);
    EXPECT_EQ(ole2_fopen(ole.value(), "book").value()[0], 2);
    EXPECT_EQ(ole2_getFile(ole.value(), "Workbook").value().of_name, "WORKBOOK");
    EXPECT_EQ(message(ole2_fopen(ole.value(), "Workbook ")), "ole2_fopen: Item not found in OLE2 data: 'Workbook '");
    EXPECT_EQ(message(ole2_fopen(ole.value(), "Work")), "ole2_fopen: Item not found in OLE2 data: 'Work'");

    // An exact match comes before one that differs in case.
    DirEntry exact = stream("Workbook", 4);
    upper.right = 2;
    EXPECT_EQ(ole2_fopen(open(withDirectory({root, upper, exact})).value(), "Workbook").value()[0], 2);

    // The root storage's own "WORKBOOK" comes before an exact "Workbook"
    // nested in a sub-storage (an embedded workbook).
    DirEntry own = stream("WORKBOOK", 3);
    own.right = 2;
    DirEntry storage = DirEntry::named("MBD0001", 1);
    storage.child = 3;
    DirEntry nested = stream("Workbook", 4);
    auto embedding = open(withDirectory({root, own, storage, nested}));
    ASSERT_TRUE(embedding.isOK()) << message(embedding);
    EXPECT_EQ(ole2_fopen(embedding.value(), "Workbook").value()[0], 1);
    // Without the tree (a broken link) the exact name comes first.
    own.right = 77;
    EXPECT_EQ(ole2_fopen(open(withDirectory({root, own, storage, nested})).value(), "Workbook").value()[0], 2);
    EXPECT_EQ(foldNameCase("Äpfel_ä\x05x"), "ÄPFEL_Ä\x05X");
}

TEST(Ole2Open, AnUnpaddedLastSectorReadsAsZeros) {
    Bytes data = pattern(5000, 9);
    Bytes file = buildCompoundFile({{"Workbook", data}});
    ASSERT_EQ(file.size() % 512, 0u);
    Bytes cut(file.begin(), file.end() - 50);  // the last 120 bytes are padding
    auto ole = open(cut);
    ASSERT_TRUE(ole.isOK()) << message(ole);
    auto wb = ole2_fopen(ole.value(), "Workbook");
    ASSERT_TRUE(wb.isOK()) << message(wb);
    Bytes expected = padded(data, 512);
    EXPECT_EQ(wb.value(), bs(expected));
    // A whole sector missing still fails.
    Bytes shorter(file.begin(), file.end() - 512);
    EXPECT_TRUE(ole2_fopen(open(shorter).value(), "Workbook").isFail());
}

TEST(Ole2Open, AStreamWhoseSectorsAreOutOfOrderIsReadInChainOrder) {
    Bytes data = pattern(5000, 3);  // ten sectors
    Bytes file = buildCompoundFile({{"Workbook", data}});
    ASSERT_EQ(file.size(), 512u * 13);  // header, table, directory, stream sectors 2 to 11
    // The sector of each part of the stream, in stream order; the file's
    // last sector holds the second part.
    const std::vector<std::uint32_t> at = {2, 11, 5, 4, 3, 9, 10, 8, 7, 6};
    Bytes moved = file;
    for (std::size_t k = 0; k < at.size(); ++k) {
        std::copy_n(file.begin() + 512 * (3 + k), 512, moved.begin() + 512 * (1 + at[k]));
        putDWord(moved, 512 + 4 * at[k], k + 1 < at.size() ? at[k + 1] : kEnd);
    }
    auto ole = open(moved);
    ASSERT_TRUE(ole.isOK()) << message(ole);
    auto wb = ole2_fopen(ole.value(), "Workbook");
    ASSERT_TRUE(wb.isOK()) << message(wb);
    EXPECT_EQ(wb.value(), bs(padded(data, 512)));

    // The file's last sector cut short: the second part ends in zeros.
    Bytes cut(moved.begin(), moved.end() - 50);
    Bytes expected = padded(data, 512);
    std::fill(expected.begin() + 1024 - 50, expected.begin() + 1024, 0);
    auto fromCut = ole2_fopen(open(cut).value(), "Workbook");
    ASSERT_TRUE(fromCut.isOK()) << message(fromCut);
    EXPECT_EQ(fromCut.value(), bs(expected));
    // A chain through a sector beyond the file fails at that sector.
    putDWord(moved, 512 + 4 * at[4], 40);
    putDWord(moved, 512 + 4 * 40, kEnd);
    const std::string failure = message(ole2_fopen(open(moved).value(), "Workbook"));
    EXPECT_EQ(failure.find("ole2_fopen: ole2_sopen(FAT): ole2s_readFullStream: sectorRead Error: failed to read "
                           "sector 40 loc=20992"),
              0u)
        << failure;
}

TEST(Ole2Open, AChainEndingEarlyFailsUnderTheOpener) {
    DirEntry root = DirEntry::named("Root Entry", 5);
    auto ole = open(withDirectory({root, stream("Workbook", 3, 5000)}));
    EXPECT_EQ(message(ole2_fopen(ole.value(), "Workbook")),
              "ole2_fopen: ole2_sopen(FAT): ole2s_readFullStream: End of Chain");
}

TEST(Ole2Open, LargeFilesUseExtensionSectors) {
    // More than 109 table sectors: the master table continues in extension sectors.
    Bytes big = pattern(109 * 128 * 512 + 4096, 5);
    Bytes file = buildCompoundFile({{"Workbook", big}, {"Small", pattern(10, 1)}});
    auto ole = open(file);
    ASSERT_TRUE(ole.isOK()) << message(ole);
    EXPECT_GT(ole.value().ole2_cfat, 109);
    EXPECT_NE(ole.value().ole2_difstart, endOfChain);
    auto wb = ole2_fopen(ole.value(), "Workbook");
    ASSERT_TRUE(wb.isOK()) << message(wb);
    EXPECT_EQ(wb.value(), bs(big));
    EXPECT_EQ(ole2_fopen(ole.value(), "Small").value().size(), 64u);
}

}  // namespace
}  // namespace svx
