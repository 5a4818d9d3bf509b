#pragma once
// The program's own model of a file path: a path text split into its style,
// its folders, the name of its last component and that component's
// extension. The style comes from the text itself, never from the platform:
// a text is Windows style only when its second and third characters are ":"
// and a backslash, or when it begins with two backslashes. A text is cut only
// at its own style's separator. Nothing here folds letter case, resolves "."
// or "..", or converts separators.

#include <functional>
#include <string>
#include <vector>

#include "table/Tools.h"

namespace svx {

enum class PathType {
    PTLinux,
    PTWindows,
};

// "PTLinux" or "PTWindows"; the precedence is ignored.
std::string show(PathType t);
std::string showsPrec(int precedence, PathType t, const std::string& rest);
std::string showList(const std::vector<PathType>& ts, const std::string& rest);

struct PathParts {
    PathType pp_type = PathType::PTLinux;
    std::vector<std::string> pp_folder;  // outermost first; a folder may be empty
    std::string pp_name;                 // last component without its extension
    std::string pp_extension;            // with its leading ".", or empty

    friend bool operator==(const PathParts&, const PathParts&) = default;
};

// Style PTLinux, no folders, empty name and extension.
template <>
struct Default<PathParts> {
    static PathParts defaultItem() { return PathParts{}; }
};

PathType getPathType(const std::string& path);
// "/" for PTLinux, a backslash for PTWindows.
std::string pathSeparator(PathType t);

PathParts splitPath(const std::string& path);
// Moves the part of the name from its last "." on into the extension, unless
// that "." is the name's first character; an empty name is left as it is.
PathParts findExtension(PathParts p);
// The folders and then name + extension, joined with the style's separator.
std::string toFilePath(const PathParts& p);

PathParts addFolder(const std::string& folder, PathParts p);
// Replaces the extension as given (the caller includes the ".").
PathParts setExtension(const std::string& extension, PathParts p);
PathParts modifyName(const std::function<std::string(const std::string&)>& f, PathParts p);
std::string modifyPath(const std::function<PathParts(const PathParts&)>& f, const std::string& path);

// The folder part with a trailing separator; empty when there is no folder.
std::string takeDirectory(const std::string& path);
// Name and extension of the last component.
std::string takeFileName(const std::string& path);
std::string takeExtension(const std::string& path);

// How every file and folder row shows a path (the batch screen's list, the
// input-file rows, the destination-folder row): the last component, " (in '",
// the path up to and including the separator before it (as takeDirectory
// gives it), and "')". A path without folders shows "(in '')".
std::string fileListRowText(const std::string& path);

// Whether the path is acceptable as a file name: a known root (drive, two
// backslashes, or "/"), no "*" or "?", no empty or ".." folder after the
// root, and a non-empty last component.
bool isValid(const std::string& path);

// Appends a name to a folder path as its last component, in the folder's
// style: a trailing separator of the folder does not double, the folder's
// own last component keeps its dots, and the root folder "/" gives "/name".
std::string addFileToPath(const std::string& name, const std::string& folder);

// Creates the folder with every missing parent; an existing folder is no
// failure. A failure of the system (a file in the way, a missing right)
// raises FileSystemError with the path and the system's reason. The empty
// text names no folder and does nothing.
void mkdir(const std::string& folder);

}  // namespace svx
