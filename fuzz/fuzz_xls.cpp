// libFuzzer target over the .xls reader: any bytes must give an opened file
// or a failure value, never a crash, a hang or unbounded memory.
//
// Today it opens the bytes as a compound file and reads every stream of its
// directory by name (and the workbook streams by their usual names). To fuzz
// a further layer, add its call on the opened file in `readAll`.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "xls/Data/XLS/Ole.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    svx::ByteString bytes(std::vector<std::uint8_t>(data, data + size));
    auto ole = svx::ole2_open_buffer(bytes);
    if (ole.isFail()) {
        (void)ole.error().message();
        return 0;
    }
    readAll(ole.value());
    return 0;
}
