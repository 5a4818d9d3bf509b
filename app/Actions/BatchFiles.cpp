#include "Actions/BatchFiles.h"

#include "table/Data/NumberText.h"
#include "table/Tools.h"
#include "table/Utf8.h"

namespace svx {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The code points of a text; a byte outside a valid UTF-8 sequence stands
// for itself.
std::vector<std::uint32_t> codePointsOf(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Utf8Char c = decodeUtf8(s, i);
        out.push_back(c.valid() ? c.cp : static_cast<unsigned char>(s[i]));
        i += c.len;
    }
    return out;
}

const char* const kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",   "t",  "n",
                                       "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                       "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

void appendItem(std::string& out, const std::string& item) {
    const std::vector<std::uint32_t> cs = codePointsOf(item);
    out += '"';
    for (size_t i = 0; i < cs.size(); ++i) {
        const std::uint32_t c = cs[i];
        const bool hasNext = i + 1 < cs.size();
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c >= 32 && c <= 126) {
            out += static_cast<char>(c);
        } else if (c == 127) {
            out += "\\DEL";
        } else if (c > 127) {
            out += '\\';
            out += integerText(static_cast<std::int64_t>(c));
            if (hasNext && cs[i + 1] >= '0' && cs[i + 1] <= '9') out += "\\&";
        } else {
            out += '\\';
            out += kControlNames[c];
            // "\SO" followed by "H" would read as "\SOH".
            if (c == 14 && hasNext && cs[i + 1] == 'H') out += "\\&";
        }
    }
    out += '"';
}

}  // namespace

std::string folderOfChosenFile(const PathParts& chosen) {
    std::vector<std::string> parts = chosen.pp_folder;
    parts.emplace_back(".");
    return implode(pathSeparator(chosen.pp_type), parts);
}

std::vector<std::string> tableFilesInFolder(const PathParts& chosen, const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    const std::string sep = pathSeparator(chosen.pp_type);
    for (const auto& e : entries) {
        if (e.size() < 4) continue;
        std::string tail = e.substr(e.size() - 4);
        for (char& c : tail) c = lowerAscii(c);
        if (tail != ".xls" && tail != ".csv") continue;
        std::vector<std::string> parts = chosen.pp_folder;
        parts.push_back(e);
        out.push_back(implode(sep, parts));
    }
    return out;
}

std::string listDisplayForm(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        appendItem(out, items[i]);
    }
    return out + "]";
}

std::string addCsvExtension(const std::string& path) {
    return endsWith(path, std::string(".csv")) ? path : path + ".csv";
}

}  // namespace svx
