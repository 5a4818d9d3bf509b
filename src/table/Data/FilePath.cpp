/*
 * Splits path texts into PathParts, edits the parts and joins them again. getPathType picks the
 * style from the text, splitPath cuts at that style's separator and lets findExtension divide the
 * last piece, and toFilePath reverses this. The edit functions take their PathParts by value and
 * return the changed copy, so calls can be nested. Apart from mkdir, which creates folders on
 * disk, the functions work on text alone.
 */
#include "table/Data/FilePath.h"

#include <filesystem>
#include <system_error>

#include "table/FileSystem.h"
#include "table/Utf8.h"

namespace svx {

namespace {

// Bytes of the character that starts at `pos`; a byte of a broken text that
// starts no character counts as one character.
size_t characterLength(const std::string& s, size_t pos) { return decodeUtf8(s, pos).len; }

// Counts characters rather than bytes, so that isValid sees a two-byte letter followed by ":" as
// two characters although it takes three bytes.
size_t characterCount(const std::string& s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); pos += characterLength(s, pos)) ++n;
    return n;
}

bool hasForbiddenCharacter(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string show(PathType t) { return t == PathType::PTWindows ? "PTWindows" : "PTLinux"; }

std::string showsPrec(int, PathType t, const std::string& rest) { return show(t) + rest; }

// Writes the items without a space after the comma, as in "[PTLinux,PTWindows]", and puts rest
// behind the bracket.
std::string showList(const std::vector<PathType>& ts, const std::string& rest) {
    std::string out = "[";
    for (size_t i = 0; i < ts.size(); ++i) {
        if (i) out += ',';
        out += show(ts[i]);
    }
    return out + "]" + rest;
}

PathType getPathType(const std::string& path) {
    if (path.empty()) return PathType::PTLinux;
    // The first character may be any character, also one of several bytes.
    const size_t second = characterLength(path, 0);
    // The size test keeps both index reads inside the text. "C:\x" passes; "C:" and "C:/x" do not
    // and come out as PTLinux.
    if (path.size() >= second + 2 && path[second] == ':' && path[second + 1] == '\\') return PathType::PTWindows;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return PathType::PTWindows;
    return PathType::PTLinux;
}

std::string pathSeparator(PathType t) { return t == PathType::PTWindows ? "\\" : "/"; }

PathParts splitPath(const std::string& path) {
    const PathType t = getPathType(path);
    const char sep = t == PathType::PTWindows ? '\\' : '/';
    std::vector<std::string> pieces = splitWith([sep](char c) { return c == sep; }, path);
    PathParts p;
    p.pp_type = t;
    // Without pieces there is no last one to take, so the result keeps its empty fields and only
    // the style is set.
    if (pieces.empty()) return p;
    // The last piece becomes the whole name for now; findExtension then cuts the extension off it.
    p.pp_name = std::move(pieces.back());
    pieces.pop_back();
    p.pp_folder = std::move(pieces);
    return findExtension(std::move(p));
}

PathParts findExtension(PathParts p) {
    if (p.pp_name.empty()) return p;
    // Searching from the end makes only the last suffix the extension: "a.tar.gz" gives "a.tar"
    // and ".gz", while ".profile" stays whole.
    const size_t dot = p.pp_name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        p.pp_extension.clear();
        return p;
    }
    p.pp_extension = p.pp_name.substr(dot);
    // The extension must be copied out before this erase drops it from the name.
    p.pp_name.erase(dot);
    return p;
}

std::string toFilePath(const PathParts& p) {
    std::vector<std::string> items = p.pp_folder;
    // Name and extension form one item, so no separator comes between them.
    items.push_back(p.pp_name + p.pp_extension);
    return implode(pathSeparator(p.pp_type), items);
}

// The new folder becomes the innermost one, directly before the name.
PathParts addFolder(const std::string& folder, PathParts p) {
    p.pp_folder.push_back(folder);
    return p;
}

PathParts setExtension(const std::string& extension, PathParts p) {
    p.pp_extension = extension;
    return p;
}

// f sees the name without its extension, which stays as it was.
PathParts modifyName(const std::function<std::string(const std::string&)>& f, PathParts p) {
    p.pp_name = f(p.pp_name);
    return p;
}

// f may also change pp_type, in which case the path is joined with the other separator.
std::string modifyPath(const std::function<PathParts(const PathParts&)>& f, const std::string& path) {
    return toFilePath(f(splitPath(path)));
}

std::string takeDirectory(const std::string& path) {
    PathParts p = splitPath(path);
    if (p.pp_folder.empty()) return std::string();
    std::vector<std::string> items = std::move(p.pp_folder);
    // An empty last item makes the join end in a separator: the folders "a" and "b" give "a/b/".
    items.emplace_back();
    return implode(pathSeparator(p.pp_type), items);
}

std::string takeFileName(const std::string& path) {
    PathParts p = splitPath(path);
    return p.pp_name + p.pp_extension;
}

std::string takeExtension(const std::string& path) { return splitPath(path).pp_extension; }

std::string fileListRowText(const std::string& path) {
    return takeFileName(path) + " (in '" + takeDirectory(path) + "')";
}

// Works out how many leading folders belong to the root, then checks the others more strictly. The
// root needs this exception because its pieces may be empty, which is refused further in.
bool isValid(const std::string& path) {
    const PathParts p = splitPath(path);
    const auto& f = p.pp_folder;
    size_t rootSize = 0;
    if (p.pp_type == PathType::PTWindows && !f.empty() && characterCount(f[0]) == 2 && f[0].back() == ':') {
        // A drive: the first of its two characters must be a letter.
        if (f[0].size() != 2 || !isDriveLetter(f[0][0])) return false;
        // The drive, such as "C:", is a single piece.
        rootSize = 1;
    } else if (p.pp_type == PathType::PTWindows && f.size() >= 2 && f[0].empty() && f[1].empty()) {
        // The two leading backslashes leave two empty pieces before the first real folder.
        rootSize = 2;
    } else if (p.pp_type == PathType::PTLinux && !f.empty() && f[0].empty()) {
        // The leading "/" leaves one empty piece. A relative path keeps rootSize 0, so its first
        // folder is checked too.
        rootSize = 1;
    }
    for (size_t i = 0; i < f.size(); ++i) {
        // This applies to root pieces as well, unlike the next test.
        if (hasForbiddenCharacter(f[i])) return false;
        if (i >= rootSize && (f[i].empty() || f[i] == "..")) return false;
    }
    if (p.pp_name.empty()) return false;
    return !hasForbiddenCharacter(p.pp_name) && !hasForbiddenCharacter(p.pp_extension);
}

std::string addFileToPath(const std::string& name, const std::string& folder) {
    const PathParts p = splitPath(folder);
    std::vector<std::string> items = p.pp_folder;
    // A folder's last component may contain a dot, so what splitPath separated is put together
    // again: adding "x" to "a/b.c" gives "a/b.c/x".
    const std::string last = p.pp_name + p.pp_extension;
    if (!last.empty()) {
        items.push_back(last);
    } else if (items.empty() && !folder.empty()) {
        // The folder is the root itself ("/"): its one piece is the empty
        // root folder, which must stay so that the result is not relative.
        items.emplace_back();
    }
    // The name is appended unsplit. With an empty folder text it is the only item, so the result
    // is the bare name.
    items.push_back(name);
    return implode(pathSeparator(p.pp_type), items);
}

void mkdir(const std::string& folder) {
    if (folder.empty()) return;
    // Must come before the system calls, which take a NUL as the end of the path.
    refuseNulInPath(folder);
    std::error_code ec;
    // The error_code overload reports a system failure through ec, so that it can be raised as
    // FileSystemError together with the folder.
    std::filesystem::create_directories(std::filesystem::path(folder), ec);
    if (ec) throw FileSystemError(folder, ec);
    // A file of that name is in the way although no error was reported.
    if (!std::filesystem::is_directory(std::filesystem::path(folder), ec))
        throw FileSystemError(folder, ec ? ec : std::make_error_code(std::errc::not_a_directory));
}

}  // namespace svx
