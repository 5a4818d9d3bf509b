// libFuzzer target over the .xls reader: any bytes must give an opened file
// or a failure value, never a crash, a hang or unbounded memory.
//
// It opens the bytes as a compound file and reads every stream of its
// directory by name (and the workbook streams by their usual names), then
// reads the workbook into tables as decodeXlsIO does: the global records,
// the shared strings and every sheet.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "xls/Data/Table/XLS.h"
#include "xls/Data/XLS/Ole.h"
#include "xls/Data/XLS/XlsFile.h"

namespace {

void readAll(const svx::OLE2& ole) {
    std::vector<std::string> names;
    if (ole.ole2_files)
        for (const auto& [name, file] : *ole.ole2_files) names.push_back(name);
    for (const char* usual : {"Workbook", "Book", "\x05SummaryInformation", "\x05DocumentSummaryInformation"})
        names.emplace_back(usual);
    for (const std::string& name : names) {
        auto bytes = svx::ole2_fopen(ole, name);
        if (bytes.isFail()) (void)bytes.error().message();
    }
}

void readTables(const svx::OLE2& ole) {
    auto book = svx::xls_open_ole(ole, "UTF-8");
    if (book.isFail()) {
        (void)book.error().message();
        return;
    }
    auto tables = svx::decodeXlsWorkBook(book.value());
    if (tables.isFail()) (void)tables.error().message();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    svx::ByteString bytes(std::vector<std::uint8_t>(data, data + size));
    auto ole = svx::ole2_open_buffer(bytes);
    if (ole.isFail()) {
        (void)ole.error().message();
        return 0;
    }
    readAll(ole.value());
    readTables(ole.value());
    return 0;
}
