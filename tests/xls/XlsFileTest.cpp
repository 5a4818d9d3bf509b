// Opening workbooks: the committed workbooks of independent writers, the
// streams a workbook needs, and the failures of opening.

#include <gtest/gtest.h>

#include "testsupport/TempDir.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "table/FileSystem.h"
#include "testsupport/BiffBuilder.h"
#include "testsupport/CfbWriter.h"
#include "xls/Data/Table/XLS.h"
#include "xls/Data/XLS/Ole.h"
#include "xls/Data/XLS/XlsFile.h"

namespace svx {
namespace {

namespace fs = std::filesystem;

const std::string dataDir = std::string(SVX_TEST_DATA) + "/xls/";

std::vector<std::uint8_t> load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file in a fresh temporary folder, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "book.xls")
        : path_(dir_.put(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {}
    const std::string& path() const { return path_; }

private:
    test::TempDir dir_;
    std::string path_;
};

// The offset of the directory entry whose name is `name`, or npos.
std::size_t findEntry(const std::vector<std::uint8_t>& file, const std::string& name) {
    std::vector<std::uint8_t> pattern;
    for (char c : name) {
        pattern.push_back(static_cast<std::uint8_t>(c));
        pattern.push_back(0);
    }
    pattern.push_back(0);
    pattern.push_back(0);
    for (std::size_t at = 512; at + 128 <= file.size(); at += 128)
        if (std::equal(pattern.begin(), pattern.end(), file.begin() + static_cast<std::ptrdiff_t>(at))) return at;
    return std::string::npos;
}

const std::string summary = std::string(1, '\x05') + "SummaryInformation";
const std::string docSummary = std::string(1, '\x05') + "DocumentSummaryInformation";

// Renames a stream by changing the last letter of its directory entry's name.
std::vector<std::uint8_t> renamed(std::vector<std::uint8_t> file, const std::string& name) {
    std::size_t at = findEntry(file, name);
    EXPECT_NE(at, std::string::npos) << name;
    file[at + 2 * (name.size() - 1)] = 'X';
    return file;
}

// Points a stream's start sector far beyond the end of the file.
std::vector<std::uint8_t> brokenStart(std::vector<std::uint8_t> file, const std::string& name) {
    std::size_t at = findEntry(file, name);
    EXPECT_NE(at, std::string::npos) << name;
    file[at + 116] = 0x00;
    file[at + 117] = 0xFF;
    file[at + 118] = 0xFF;
    file[at + 119] = 0x00;
    return file;
}

Failable<WorkBook> openBytes(const std::vector<std::uint8_t>& bytes) {
    return xls_open_buffer("UTF-8", ByteString(std::vector<std::uint8_t>(bytes)));
}

TableValue S(const std::string& s) { return TableValue::TString(s); }
TableValue R(double d) { return TableValue::TReal(d); }

// What every writer was given: see tests/data/xls/make-fixtures.sh.
TEST(XlsFixtures, EveryWriterReads) {
    struct Case {
        std::string file;
        std::size_t sheets;
        bool formulas;
        bool booleanFormulas = false;  // the writer stores TRUE and FALSE as formulas
    };
    const Case cases[] = {{"xlwt_biff8.xls", 3, true},        {"gnumeric_biff8.xls", 3, true},
                          {"gnumeric_biff7.xls", 3, true},    {"libreoffice_biff8.xls", 3, true, true},
                          {"xlsxjs_biff8.xls", 2, false},     {"xlsxjs_biff5.xls", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto r = decodeXlsIO(dataDir + c.file);
        ASSERT_TRUE(r.isOK()) << r.error().message();
        const std::vector<Table>& t = r.value();
        ASSERT_EQ(t.size(), c.sheets);
        const Table& zahlen = t[0];
        ASSERT_GE(zahlen.size(), 33u);
        EXPECT_EQ(zahlen[0][0], S("Name"));
        EXPECT_EQ(zahlen[1][1], R(3.0));
        EXPECT_EQ(zahlen[2][2], R(0.02));
        EXPECT_EQ(zahlen[3][3], R(123456.789 * 3));
        if (c.formulas) {
            EXPECT_EQ(zahlen[1][4], S("[-Formula-]"));
            EXPECT_EQ(zahlen[1][5], c.booleanFormulas ? S("[-Formula-]") : S("False"));
            EXPECT_EQ(zahlen[2][5], c.booleanFormulas ? S("[-Formula-]") : S("True"));
            // the run of numbers in one row
            EXPECT_EQ(zahlen[32][0], R(1.0));
            EXPECT_EQ(zahlen[32][5], R(-7.0));
            EXPECT_EQ(zahlen[32][9], R(536870911.0));
            EXPECT_EQ(zahlen[34][1], R(1e300));
            EXPECT_EQ(zahlen[35][0], S("Ende"));
        }
        for (const TableRow& row : zahlen) EXPECT_EQ(row.size(), zahlen[0].size());
        const Table& texte = t[1];
        ASSERT_GE(texte.size(), 300u);
        EXPECT_EQ(texte[0][0], S("Eintrag 0000 abcdefghijklmnopqrstuvwxyz"));
        EXPECT_EQ(texte[299][0], S("Eintrag 0299 abcdefghijklmnopqrstuvwxyz"));
        EXPECT_EQ(texte[299][2], R(299.0));
        if (c.sheets == 3) {
            EXPECT_EQ(t[2].size(), 6u);
            EXPECT_EQ(t[2][5][3], S("allein"));
            EXPECT_TRUE(t[2][0][0].isBlank());
        }
    }
}

TEST(XlsFixtures, NonAsciiTexts) {
    for (const char* file : {"xlwt_biff8.xls", "gnumeric_biff8.xls", "libreoffice_biff8.xls", "xlsxjs_biff8.xls"}) {
        SCOPED_TRACE(file);
        const std::vector<Table> t = decodeXlsIO(dataDir + file).value();
        EXPECT_EQ(t[0][0][3], S("Groß"));
        EXPECT_EQ(t[0][1][0], S("Zeile 1 äöü"));
        EXPECT_TRUE(t[1][7][1].text().starts_with("Größe 7 € äöü ß")) << t[1][7][1].text();
    }
    // This writer's BIFF5 replaces every character outside ASCII by "_".
    EXPECT_EQ(decodeXlsIO(dataDir + "xlsxjs_biff5.xls").value()[0][0][3], S("Gro_"));
    // This writer's BIFF7 names code page 1200 and stores UTF-16 bytes in its
    // 8-bit texts. An 8-bit text cannot be UTF-16, so 1200 reads as
    // Windows-1252: the bytes come out one character each.
    EXPECT_EQ(decodeXlsIO(dataDir + "gnumeric_biff7.xls").value()[0][0][3],
              S(std::string("G\0r\0o\0\xC3\x9F\0", 9)));
}

// Many writers leave the two summary streams out.
TEST(XlsOpen, SummaryStreamsAreOptional) {
    auto xlwt = xls_open(dataDir + "xlwt_biff8.xls", "UTF-8");
    ASSERT_TRUE(xlwt.isOK());
    EXPECT_TRUE(xlwt.value().wb_summary.empty());
    EXPECT_TRUE(xlwt.value().wb_docSummary.empty());

    const std::vector<std::uint8_t> gnumeric = load(dataDir + "gnumeric_biff8.xls");
    auto full = openBytes(gnumeric);
    ASSERT_TRUE(full.isOK());
    EXPECT_FALSE(full.value().wb_summary.empty());
    EXPECT_FALSE(full.value().wb_docSummary.empty());
    EXPECT_EQ(full.value().wb_charset, "UTF-8");
    EXPECT_TRUE(openBytes(renamed(gnumeric, summary)).isOK());
    EXPECT_TRUE(openBytes(renamed(gnumeric, docSummary)).isOK());
    EXPECT_TRUE(openBytes(renamed(renamed(gnumeric, summary), docSummary)).isOK());
}

// A summary stream that is there but cannot be read still fails.
TEST(XlsOpen, UnreadableSummaryStreamsFail) {
    const std::vector<std::uint8_t> gnumeric = load(dataDir + "gnumeric_biff8.xls");
    const std::pair<std::string, std::string> cases[] = {{summary, "SummaryInformation not found"},
                                                         {docSummary, "DocumentSummaryInformation not found"}};
    for (const auto& [name, text] : cases) {
        auto r = openBytes(brokenStart(gnumeric, name));
        ASSERT_TRUE(r.isFail()) << text;
        const ErrorCause& e = r.error();
        EXPECT_EQ(e.kind(), ErrorCause::Kind::OpenFile);
        EXPECT_EQ(e.text(), "");
        ASSERT_NE(e.inner(), nullptr);
        EXPECT_EQ(e.inner()->kind(), ErrorCause::Kind::ReadError);
        EXPECT_EQ(e.inner()->text(), text);
    }
}

TEST(XlsOpen, WorkbookOrBook) {
    auto biff7 = xls_open(dataDir + "gnumeric_biff7.xls", "x");
    ASSERT_TRUE(biff7.isOK());
    EXPECT_TRUE(biff7.value().wb_is5ver);
    // xls_open_file takes the same two values the other way round.
    auto byFile = xls_open_file("x", dataDir + "gnumeric_biff7.xls");
    ASSERT_TRUE(byFile.isOK());
    EXPECT_EQ(byFile.value().wb_charset, "x");
    EXPECT_EQ(byFile.value().wb_data, biff7.value().wb_data);
    EXPECT_EQ(showList(byFile.value().wb_sheets, ""), showList(biff7.value().wb_sheets, ""));

    auto none = openBytes(renamed(load(dataDir + "xlwt_biff8.xls"), "Workbook"));
    ASSERT_TRUE(none.isFail());
    EXPECT_EQ(none.error(),
              ErrorCause::OpenFile("", ErrorCause::ParseError("Workbook not found",
                                                              ErrorCause::StackInfo("ole2_fopen", ErrorCause::Unknown(
                                                                                                      "Item not found in OLE2 data: 'Book'")))));
}

// The root storage's own "Workbook", then its own "Book", and only then a
// stream of either name nested in a storage (as an embedded workbook is).
TEST(XlsOpen, TheRootStoragesOwnStreamComesFirst) {
    using namespace svx::test;
    auto book = [](unsigned version, const std::string& text) {
        const bool biff8 = version == 0x0600;
        const Bytes sheet = cat({bof(version, 0x10), biff8 ? label8(0, 0, text) : label5(0, 0, text), eof()});
        return workbookStream(bof(version, 5), {{"S", sheet}}, biff8);
    };
    const Bytes file = cfb::buildCompoundFile({{"Book", book(0x0500, "top Book")}, {"Workbook", book(0x0600, "top Workbook")}});
    OLE2 ole = ole2_open_buffer(ByteString(std::vector<std::uint8_t>(file))).value();
    auto firstCell = [](const OLE2& o) {
        WorkBook wb = xls_open_ole(o, "UTF-8").value();
        return ws_rows(xls_parseWorkSheet(wb, wb.wb_sheets.at(0)).value()).at(0).at(0);
    };
    auto nesting = [&](std::initializer_list<const char*> nested) {
        OLE2 o = ole;
        auto files = std::make_shared<OleFiles>(*o.ole2_files);
        for (const char* name : nested) files->at(name).of_inRoot = false;
        o.ole2_files = std::move(files);
        return o;
    };
    EXPECT_EQ(firstCell(ole), S("top Workbook"));
    EXPECT_EQ(firstCell(nesting({"Workbook"})), S("top Book"));
    EXPECT_EQ(firstCell(nesting({"Book"})), S("top Workbook"));
    EXPECT_EQ(firstCell(nesting({"Book", "Workbook"})), S("top Workbook"));
}

TEST(XlsOpen, FailuresCarryThePath) {
    TempFile text(std::vector<std::uint8_t>{'a', ';', 'b', '\n', '1', ';', '2', '\n'});
    TempFile empty(std::vector<std::uint8_t>{});
    for (const TempFile* f : {&text, &empty}) {
        auto r = decodeXlsIO(f->path());
        ASSERT_TRUE(r.isFail());
        EXPECT_EQ(r.error().kind(), ErrorCause::Kind::OpenFile);
        EXPECT_EQ(r.error().text(), "Failed to load '" + f->path() + "'");
        EXPECT_EQ(r.error().message().rfind("failed to open file: Failed to load '" + f->path() + "': ", 0), 0u)
            << r.error().message();
    }
    EXPECT_THROW(decodeXlsIO(dataDir + "no-such-file.xls"), FileSystemError);
    EXPECT_THROW(decodeXlsIO(dataDir), FileSystemError);
}

// The signature is checked once the header is read: a large file of
// another kind is not read whole, and fails as its bytes in memory fail.
TEST(XlsOpen, OnlyTheHeaderOfAFileOfAnotherKindIsRead) {
    std::vector<std::uint8_t> text;
    for (int i = 0; text.size() < (4u << 20); ++i)
        for (char c : "Zeile;" + std::to_string(i) + "\r\n") text.push_back(static_cast<std::uint8_t>(c));
    TempFile f(text, "liste.xls");
    EXPECT_EQ(ole2_readFile(f.path()).size(), 512u);
    auto r = xls_open(f.path(), "UTF-8");
    ASSERT_TRUE(r.isFail());
    const ErrorCause inMemory = openBytes(text).error();
    ASSERT_NE(inMemory.inner(), nullptr);
    EXPECT_EQ(r.error(), ErrorCause::OpenFile("Failed to load '" + f.path() + "'", *inMemory.inner()));
    EXPECT_NE(r.error().message().find("Not an excel file: magic id is wrong"), std::string::npos);
    // Neither read nor given memory: a sparse file of 4 TiB fails the same way.
    fs::resize_file(f.path(), std::uintmax_t{1} << 42);
    EXPECT_EQ(xls_open(f.path(), "UTF-8").error(), r.error());
    EXPECT_EQ(xls_open_file("UTF-8", f.path()).error(), r.error());
    // A workbook is read whole, and so is a file shorter than a header.
    EXPECT_EQ(ole2_readFile(dataDir + "xlwt_biff8.xls").size(), load(dataDir + "xlwt_biff8.xls").size());
    TempFile small(std::vector<std::uint8_t>(100, 'x'));
    EXPECT_EQ(ole2_readFile(small.path()).size(), 100u);
}

// A device or a pipe is refused when it is opened, never read from or waited on.
TEST(XlsOpen, DevicesAndPipesAreRefused) {
    test::TempDir dir;
    const std::string pipe = dir.path("pipe.xls");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& p : {pipe, std::string("/dev/zero")}) {
        try {
            (void)decodeXlsIO(p);
            ADD_FAILURE() << p;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.what(), p + ": not a regular file");
        }
    }
}

// A failing sheet fails the whole read with its own failure, without the
// "Failed to load" level of the opening.
TEST(XlsOpen, ABrokenSheetFailsTheWorkbook) {
    std::vector<std::uint8_t> file = load(dataDir + "xlwt_biff8.xls");
    const std::string entry = std::string("\x05\x00", 2) + "Texte";
    auto at = std::search(file.begin(), file.end(), entry.begin(), entry.end());
    ASSERT_NE(at, file.end());
    // The sheet entry's stream position: 6 bytes before its name's count.
    auto pos = at - 6;
    pos[0] = 0xF0;
    pos[1] = 0xFF;
    pos[2] = 0xFF;
    pos[3] = 0x00;
    TempFile f(file);
    auto r = decodeXlsIO(f.path());
    ASSERT_TRUE(r.isFail());
    EXPECT_EQ(r.error(), ErrorCause::StackInfo("workBookWithBofStream", ErrorCause::Unknown("Unexpected end of buffer")));
}

TEST(XlsTag, NamesAndExtension) {
    EXPECT_EQ(tableExtension(XLS{}), ".xls");
    EXPECT_EQ(xlsExtension, ".xls");
    EXPECT_TRUE(isTableNameValid(XLS{}, "/data/vp07/Sta_Base.xls"));
    EXPECT_TRUE(isTableNameValid(XLS{}, "C:\\Daten\\liste.xls"));
    EXPECT_FALSE(isTableNameValid(XLS{}, "/data/liste.XLS"));
    EXPECT_FALSE(isTableNameValid(XLS{}, "/data/.xls"));
    EXPECT_FALSE(isTableNameValid(XLS{}, "/data/li*ste.xls"));
    EXPECT_FALSE(isTableNameValid(XLS{}, "/da?ta/liste.xls"));
    EXPECT_FALSE(isTableNameValid(XLS{}, "/data/liste.csv"));
    EXPECT_TRUE(isTableValid(XLS{}, "/no/such/folder/liste.xls"));
}

TEST(XlsTag, WithXlsIO) {
    auto count = withXlsIOPrime(dataDir + "xlwt_biff8.xls", [](const std::vector<Table>& t) { return t.size(); });
    EXPECT_EQ(count.value(), 3u);
    auto first = withXlsIO(dataDir + "xlwt_biff8.xls", [](const std::vector<Table>& t) -> Failable<TableValue> {
        if (t.empty()) return fail("no sheet");
        return OK(t[0][0][0]);
    });
    EXPECT_EQ(first.value(), S("Name"));
    TempFile bad(std::vector<std::uint8_t>{1, 2, 3});
    bool called = false;
    auto failed = withXlsIOPrime(bad.path(), [&](const std::vector<Table>&) { return called = true; });
    EXPECT_TRUE(failed.isFail());
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace svx
