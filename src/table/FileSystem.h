#pragma once
// The one exception for failures of the file system itself: a file that
// cannot be opened, read or written, a folder that cannot be made or listed.
// It carries the path and the system's reason; what() is "<path>: <reason>".

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace svx {

class FileSystemError : public std::runtime_error {
public:
    FileSystemError(std::string path, std::string reason);
    // The reason taken from a system error code.
    FileSystemError(std::string path, const std::error_code& ec);

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// Every operation below refuses a path that holds a NUL character with
// FileSystemError ("Invalid argument"), as a file that cannot be opened: the
// system would read such a path only up to the NUL and so name another file.
void refuseNulInPath(const std::string& path);

// Raises FileSystemError(path, "not a regular file") when an entry exists at
// the path (a symbolic link followed) that is neither a regular file nor a
// folder: a named pipe, a device or a socket, which no output may replace.
// A missing entry, a folder and an entry that cannot be looked at pass.
void refuseSpecialFile(const std::string& path);

// Raises FileSystemError when an entry exists at the path (a symbolic link
// followed) that TextFileWriter refuses to replace, with the writer's reason:
// a folder ("Is a directory"), or a named pipe, a device or a socket ("not a
// regular file"). An action with several outputs looks at each before it
// writes the first. A missing entry, a regular file and an entry that cannot
// be looked at pass.
void refuseFolderOrSpecialFile(const std::string& path);

// Raises FileSystemError(folder, "not a folder") when an entry exists at the
// folder path that is no folder once symbolic links are followed: a file, a
// pipe, a link to nowhere. Such an entry keeps the folder from being made
// (mkdir fails on it), so an action can refuse before it writes anything. A
// missing entry, a folder, a link to a folder and an entry that cannot be
// looked at pass. Trailing separators are not part of the name looked at or
// named.
void refuseNonFolder(const std::string& folder);

// Raises FileSystemError(path, "File name too long") when the path's last
// component has more bytes than the file system takes in its folder (or, for
// a folder still to be made, in the nearest one on the path that exists).
void refuseTooLongName(const std::string& path);

// The failure of a file whose content does not fit in memory:
// "<path>: not enough memory to read the file".
FileSystemError outOfMemory(const std::string& path);

// ---- files -------------------------------------------------------------------
// Text files are UTF-8 without a byte-order mark on disk, every line end
// written as CR LF (the files go to and come from Windows tools).

// The bytes of a whole file in a block of memory of their own, which a
// reader can take over (the block is shared, so views cut from it may keep
// it alive).
struct FileBytes {
    std::shared_ptr<std::uint8_t[]> block;
    std::size_t size = 0;
    // False when the caller's look at the head ended the read early: then
    // only the head is here.
    bool whole = true;

    const std::uint8_t* data() const { return block.get(); }
};

// Reads a regular file whole. Only regular files are read: a folder, a
// device or a named pipe is refused at once (a pipe is never waited on, a
// device never read without end). FileSystemError with the path when the
// file cannot be opened or read, is no regular file, or does not fit in
// memory.
//
// With a `headSize` and `goOn`, the first headSize bytes (all of a shorter
// file) are read first and shown to goOn; when it answers false the read
// stops there, so a large file that is plainly of the wrong kind is not read
// whole first.
FileBytes readFileBlock(const std::string& path, std::size_t headSize = 0,
                        const std::function<bool(std::string_view head)>& goOn = {});

// The whole content of a file as readFileBlock reads it.
std::string readFileBytes(const std::string& path);

// The text of a text file's bytes: valid UTF-8 is taken as it is, anything
// else is decoded as Windows-1252 (files from Windows machines), so decoding
// never fails; then every CR LF becomes LF. A byte-order mark is kept.
std::string decodeTextBytes(std::string bytes);

// readFileBytes, then decodeTextBytes.
std::string readTextFile(const std::string& path);

// Whether both paths lead to one existing file (symbolic links followed).
bool isSameFile(const std::string& a, const std::string& b);
// Whether readFileBlock opens the file: it exists, may be read and is a
// regular file. Nothing is read.
bool opensForReading(const std::string& path);

// The text of a text file (read as readTextFile reads it) in memory of its
// own, which can be given back to the system from the front while the text
// is consumed, so that a large file and what is built from it need not be
// held in full at the same time.
class TextBuffer {
public:
    // FileSystemError as readFileBlock.
    static TextBuffer read(const std::string& path);

    TextBuffer() = default;
    TextBuffer(TextBuffer&& o) noexcept;
    TextBuffer& operator=(TextBuffer&& o) noexcept;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer();

    std::string_view text() const { return text_; }
    // The text before `offset` is not used again: its memory may go back.
    void releaseBefore(size_t offset);

private:
    static TextBuffer readMapped(const std::string& path);
    void unmap() noexcept;

    char* map_ = nullptr;  // an anonymous mapping, or null when the text is in `decoded_`
    size_t mapSize_ = 0;
    size_t released_ = 0;
    std::string decoded_;
    std::string_view text_;
};

// Writes a text file, every LF as CR LF, the text UTF-8 as given. The text
// goes to a hidden temporary file in the target's folder (its name never
// longer than the folder takes for the target's own), which replaces the
// target only when everything is written, so a failed write never leaves a
// half-written file behind. A missing folder is not created. A target that
// exists and is no regular file (a pipe, a device, a socket) is refused as
// "not a regular file" and never opened, a folder as "Is a directory".
//
// When the folder refuses the temporary file (no right to create entries
// there) or its taking the target's place (the sticky bit, the target another
// user's) but the target exists and may be written, the target is written in
// place. The whole text is known first (held in memory until commit, or the
// complete temporary file). Before a byte of the old content is overwritten
// the writer refuses, the target keeping its old content and length and the
// failure naming it with the reason:
//   - a text longer than the process' file-size limit ("File too large");
//   - less free room on the file system than the text is long ("No space
//     left on device"): a file system that copies on write needs new blocks
//     even to overwrite. Every file system is asked, also one that would
//     overwrite in place and need none;
//   - a reservation of room for the whole text in the target that fails (the
//     disk or the quota full), or a file system that reserves no room at all
//     ("the file system cannot reserve room to overwrite the file").
// Only then is the old content overwritten and the file cut to the new
// length. A failure after that (an input or output error, the room taken
// meanwhile by another writer, a copy-on-write file system that needs more
// than the text for its own records) costs the old content: the target would
// hold the head of the new text over the tail of the old one, so it is
// emptied, and the failure is raised. A process killed while overwriting
// leaves it in that mix.
// Failures raise FileSystemError with the target path.
class TextFileWriter {
public:
    explicit TextFileWriter(std::string path);
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;
    // Without commit the temporary file is removed and the target is untouched.
    ~TextFileWriter();

    void write(std::string_view text);
    // Puts the written text in place of the target.
    void commit();

private:
    void openInPlace();
    void replaceInPlaceFrom(const std::string& temp);
    // Reserves `length` bytes in the target written in place, or refuses
    // with the target unchanged.
    void reserveInPlace(size_t length);
    // Reserves `length`, then writes the buffer over the target's content,
    // `refill` giving the next bytes until it leaves the buffer empty, and
    // cuts the target to what was written.
    void overwriteInPlace(size_t length, const std::function<void()>& refill);
    void hold();
    void flush();
    [[noreturn]] void failWith(int err);
    void discard() noexcept;

    std::string path_;    // as the caller gave it
    std::string target_;  // the file that is replaced (a symbolic link followed)
    std::string temp_;    // empty when the target is written in place
    int fd_ = -1;
    bool inPlace_ = false;      // fd_ is the target itself
    bool overwriting_ = false;  // in place: the old content is being overwritten
    std::string buffer_;
    std::vector<std::string> held_;  // in place: the text written so far, until commit
};

void writeTextFile(const std::string& path, std::string_view text);

// ---- looking at the file system ---------------------------------------------

// Whether an entry exists at the path and is not a folder (a symbolic link is
// followed to what it names). Unlike the operations above it never raises: a
// path that cannot be examined counts as absent, the empty path and a path
// holding a NUL among them.
bool isExistingFile(const std::string& path);

// The entry names of a folder in the order the file system gives them,
// without "." and "..". FileSystemError with the folder's path when it cannot
// be listed.
std::vector<std::string> listFolderEntries(const std::string& folder);

}  // namespace svx
