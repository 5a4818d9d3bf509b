#include "Actions/BatchFiles.h"

#include <filesystem>
#include <system_error>

#include "table/Data/NumberText.h"
#include "table/FileSystem.h"
#include "table/Tools.h"

namespace svx {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The code points of a text; a byte outside a valid UTF-8 sequence stands
// for itself.
std::vector<std::uint32_t> codePointsOf(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        std::uint32_t c = 0, min = 0;
        if (b0 < 0x80) {
            len = 1, c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2, c = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3, c = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4, c = b0 & 0x07, min = 0x10000;
        }
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (b & 0x3F);
        }
        if (ok && len > 1 && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(b0);
            ++i;
        } else {
            out.push_back(c);
            i += len;
        }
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

std::string fileListRowText(const std::string& path) {
    const PathParts p = splitPath(path);
    std::vector<std::string> folders = p.pp_folder;
    folders.emplace_back();
    return p.pp_name + p.pp_extension + " (in '" + implode(pathSeparator(p.pp_type), folders) + "')";
}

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

std::vector<std::string> listFolderEntries(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(std::filesystem::path(folder), ec);
    if (ec) throw FileSystemError(folder, ec);
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) throw FileSystemError(folder, ec);
        out.push_back(it->path().filename().string());
    }
    if (ec) throw FileSystemError(folder, ec);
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
