#include "table/FileSystem.h"

#include "table/FreshMemory.h"
#include "table/Utf8.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

namespace svx {

FileSystemError::FileSystemError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}

FileSystemError::FileSystemError(std::string path, const std::error_code& ec)
    : FileSystemError(std::move(path), ec.message()) {}

}  // namespace svx

// ---- files -------------------------------------------------------------------

namespace svx {

namespace {

std::string systemReason(int err) { return std::generic_category().message(err); }

// Windows-1252 for the bytes 0x80-0x9F; the five bytes it leaves undefined
// stand for the control characters of the same code, as Windows maps them.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string decodeCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
            continue;
        }
        appendCodePoint(out, b < 0xA0 ? kCp1252High[b - 0x80] : b);
    }
    return out;
}

// CR LF -> LF in place; gives the new length.
size_t dropCrBeforeLf(char* s, size_t n) {
    const void* cr = std::memchr(s, '\r', n);
    if (!cr) return n;
    size_t out = static_cast<size_t>(static_cast<const char*>(cr) - s);
    size_t i = out;
    while (i < n) {
        // Copy the stretch up to the next CR, then decide about the CR.
        const void* next = std::memchr(s + i, '\r', n - i);
        const size_t stop = next ? static_cast<size_t>(static_cast<const char*>(next) - s) : n;
        if (stop > i) {
            std::memmove(s + out, s + i, stop - i);
            out += stop - i;
        }
        if (stop >= n) break;
        if (!(stop + 1 < n && s[stop + 1] == '\n')) s[out++] = '\r';
        i = stop + 1;
    }
    return out;
}

void dropCrBeforeLf(std::string& s) { s.resize(dropCrBeforeLf(s.data(), s.size())); }

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void refuseNulInPath(const std::string& path) {
    if (path.find('\0') != std::string::npos) throw FileSystemError(path, systemReason(EINVAL));
}

namespace {

const char* const kNotRegularFile = "not a regular file";
const char* const kCannotReserve = "the file system cannot reserve room to overwrite the file";

// Neither a regular file nor a folder: a named pipe, a device, a socket.
bool isSpecialFile(mode_t mode) { return !S_ISREG(mode) && !S_ISDIR(mode); }

// An existing entry that no written file replaces. A pipe would wait for a
// reader that may never come; a device or a socket is no file to replace.
void refuseAsOutput(const std::string& path, mode_t mode) {
    if (S_ISDIR(mode)) throw FileSystemError(path, systemReason(EISDIR));
    if (isSpecialFile(mode)) throw FileSystemError(path, kNotRegularFile);
}

// The longest name, in bytes, that the folder's file system takes for an
// entry; the common limit when the system does not say.
size_t nameLimitOf(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : size_t{NAME_MAX};
}

}  // namespace

void refuseSpecialFile(const std::string& path) {
    refuseNulInPath(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && isSpecialFile(st.st_mode)) throw FileSystemError(path, kNotRegularFile);
}

void refuseFolderOrSpecialFile(const std::string& path) {
    refuseNulInPath(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) refuseAsOutput(path, st.st_mode);
}

void refuseNonFolder(const std::string& folder) {
    refuseNulInPath(folder);
    // With a trailing separator the system would look through a link, or
    // fail on a file, instead of looking at the entry itself.
    std::string entry = folder;
    while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
    struct stat lst {}, st {};
    if (::lstat(entry.c_str(), &lst) != 0) return;
    if (::stat(entry.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw FileSystemError(entry, "not a folder");
}

void refuseTooLongName(const std::string& path) {
    refuseNulInPath(path);
    // The folders that only the writing creates do not exist yet: the
    // nearest one that does tells the limit of the file system below it.
    std::string folder = folderOf(path);
    struct stat st {};
    while (::stat(folder.c_str(), &st) != 0 && errno == ENOENT) {
        std::string parent = folderOf(folder);
        if (parent == folder) break;
        folder = std::move(parent);
    }
    if (nameOf(path).size() > nameLimitOf(folder)) throw FileSystemError(path, systemReason(ENAMETOOLONG));
}

namespace {

// A regular file opened for reading, closed when it goes.
class InputFile {
public:
    explicit InputFile(const std::string& path) : path_(path) {
        refuseNulInPath(path);
        // Opened without waiting: a named pipe with no writer would block
        // the open itself. It is refused below, as every non-regular file.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd_ < 0) throw FileSystemError(path, systemReason(errno));
        struct stat st {};
        if (::fstat(fd_, &st) != 0) fail(systemReason(errno));
        if (S_ISDIR(st.st_mode)) fail(systemReason(EISDIR));
        // A device or a pipe has no end to read to, or blocks.
        if (!S_ISREG(st.st_mode)) fail(kNotRegularFile);
        size_ = static_cast<std::size_t>(st.st_size);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { ::close(fd_); }

    // The size the file had when it was opened.
    std::size_t size() const { return size_; }

    // Reads n bytes into dst; fewer only where the file ends.
    std::size_t read(void* dst, std::size_t n) {
        auto* p = static_cast<char*>(dst);
        std::size_t got = 0;
        while (got < n) {
            const ssize_t k = ::read(fd_, p + got, n - got);
            if (k < 0) {
                if (errno == EINTR) continue;
                fail(systemReason(errno));
            }
            if (k == 0) break;
            got += static_cast<std::size_t>(k);
        }
        return got;
    }

    // Appends what follows to the file's end (a file that grows while it is read).
    void readRest(std::string& out) {
        char chunk[1 << 16];
        while (const std::size_t k = read(chunk, sizeof chunk)) out.append(chunk, k);
    }

private:
    [[noreturn]] void fail(const std::string& reason) {
        ::close(fd_);
        fd_ = -1;
        throw FileSystemError(path_, reason);
    }

    const std::string& path_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

}  // namespace

FileSystemError outOfMemory(const std::string& path) {
    return FileSystemError(path, "not enough memory to read the file");
}

FileBytes readFileBlock(const std::string& path, std::size_t headSize,
                        const std::function<bool(std::string_view head)>& goOn) {
    try {
        InputFile file(path);
        const std::size_t expected = file.size();
        FileBytes out;
        std::size_t got = 0;
        std::shared_ptr<std::uint8_t[]> head;
        if (goOn) {
            // The head in a block of its own: the file's size is asked for
            // only when the rest is to be read.
            const std::size_t n = std::min(headSize, expected);
            head.reset(new std::uint8_t[std::max<std::size_t>(n, 1)]);
            got = file.read(head.get(), n);
            if (!goOn(std::string_view(reinterpret_cast<const char*>(head.get()), got))) {
                out.block = std::move(head);
                out.size = got;
                out.whole = false;
                return out;
            }
        }
        // Not zeroed first: only the bytes read are kept.
        out.block.reset(new std::uint8_t[std::max<std::size_t>(expected, 1)]);
        prepareFreshMemory(out.block.get(), expected);
        if (got > 0) std::memcpy(out.block.get(), head.get(), got);
        got += file.read(out.block.get() + got, expected - got);
        out.size = got;
        if (got < expected) return out;  // the file became shorter meanwhile
        std::string more;
        file.readRest(more);
        if (!more.empty()) {
            std::shared_ptr<std::uint8_t[]> grown(new std::uint8_t[got + more.size()]);
            std::memcpy(grown.get(), out.block.get(), got);
            std::memcpy(grown.get() + got, more.data(), more.size());
            out.block = std::move(grown);
            out.size = got + more.size();
        }
        return out;
    } catch (const std::bad_alloc&) {
        throw outOfMemory(path);
    }
}

std::string readFileBytes(const std::string& path) {
    try {
        InputFile file(path);
        std::string out(file.size(), '\0');
        out.resize(file.read(out.data(), out.size()));
        if (out.size() == file.size()) file.readRest(out);
        return out;
    } catch (const std::bad_alloc&) {
        throw outOfMemory(path);
    }
}

std::string decodeTextBytes(std::string bytes) {
    if (!isValidUtf8(bytes)) bytes = decodeCp1252(bytes);
    dropCrBeforeLf(bytes);
    return bytes;
}

std::string readTextFile(const std::string& path) { return decodeTextBytes(readFileBytes(path)); }

bool isSameFile(const std::string& a, const std::string& b) {
    refuseNulInPath(a);
    refuseNulInPath(b);
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool opensForReading(const std::string& path) {
    try {
        InputFile file(path);
        return true;
    } catch (const FileSystemError&) {
        return false;
    }
}

// ---- text buffers ------------------------------------------------------------------

TextBuffer TextBuffer::read(const std::string& path) {
    try {
        return readMapped(path);
    } catch (const std::bad_alloc&) {
        throw outOfMemory(path);
    }
}

TextBuffer TextBuffer::readMapped(const std::string& path) {
    TextBuffer b;
    InputFile file(path);
    const std::size_t size = file.size();
    if (size == 0) {
        // An empty file, or one that only grows as it is read.
        file.readRest(b.decoded_);
        b.decoded_ = decodeTextBytes(std::move(b.decoded_));
        b.text_ = b.decoded_;
        return b;
    }
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    b.mapSize_ = (size + page - 1) / page * page;
    void* m = ::mmap(nullptr, b.mapSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) {
        b.mapSize_ = 0;
        if (errno == ENOMEM) throw outOfMemory(path);
        throw FileSystemError(path, systemReason(errno));
    }
    b.map_ = static_cast<char*>(m);
    const size_t got = file.read(b.map_, size);  // b unmaps when this fails
    // A file that grew while it was read is read on to its end the plain way.
    std::string more;
    if (got == size) file.readRest(more);
    if (!more.empty()) {
        std::string bytes(b.map_, got);
        bytes += more;
        b.unmap();
        b.decoded_ = decodeTextBytes(std::move(bytes));
        b.text_ = b.decoded_;
        return b;
    }
    if (!isValidUtf8(std::string_view(b.map_, got))) {
        b.decoded_ = decodeTextBytes(std::string(b.map_, got));
        b.unmap();
        b.text_ = b.decoded_;
        return b;
    }
    b.text_ = std::string_view(b.map_, dropCrBeforeLf(b.map_, got));
    return b;
}

TextBuffer::TextBuffer(TextBuffer&& o) noexcept
    : map_(o.map_), mapSize_(o.mapSize_), released_(o.released_), decoded_(std::move(o.decoded_)) {
    text_ = map_ ? o.text_ : std::string_view(decoded_);
    o.map_ = nullptr;
    o.mapSize_ = 0;
    o.text_ = {};
}

TextBuffer& TextBuffer::operator=(TextBuffer&& o) noexcept {
    if (this != &o) {
        unmap();
        map_ = o.map_;
        mapSize_ = o.mapSize_;
        released_ = o.released_;
        decoded_ = std::move(o.decoded_);
        text_ = map_ ? o.text_ : std::string_view(decoded_);
        o.map_ = nullptr;
        o.mapSize_ = 0;
        o.text_ = {};
    }
    return *this;
}

TextBuffer::~TextBuffer() { unmap(); }

void TextBuffer::unmap() noexcept {
    if (map_) ::munmap(map_, mapSize_);
    map_ = nullptr;
    mapSize_ = 0;
    text_ = {};
}

void TextBuffer::releaseBefore(size_t offset) {
    if (!map_) return;
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t upto = std::min(offset, text_.size()) / page * page;
    if (upto <= released_) return;
    // The pages read as zeros if touched again; the text before offset is not.
    ::madvise(map_ + released_, upto - released_, MADV_DONTNEED);
    released_ = upto;
}

// ---- writing ---------------------------------------------------------------------

namespace {
constexpr size_t kWriteChunk = 1 << 20;
std::atomic<unsigned> tempCounter{0};

// The hidden temporary name "." + name + ".tmp-<pid>-<n>" for a target of
// that name, the name's part cut (at a character's start) so that the whole
// is never longer than the folder takes: a target whose name fits is never
// refused for its temporary file. O_EXCL keeps a cut name from meeting
// another file.
std::string tempNameFor(const std::string& name, unsigned n, size_t limit) {
    const std::string suffix = ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    size_t keep = name.size();
    if (1 + keep + suffix.size() > limit) {
        keep = limit > 1 + suffix.size() ? limit - 1 - suffix.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    }
    return "." + name.substr(0, keep) + suffix;
}

// Why `length` bytes cannot be written over the file open at `fd` from its
// start, as the system's error number; 0 when nothing speaks against it. No
// write may reach past the process' file-size limit, however long the file
// is already. A file system that copies on write puts overwritten data in new
// blocks, so it needs free room for all of it, while a reservation in a file
// long enough already takes nothing; which file systems do so cannot be
// told, so every one is asked for that room. One that tells nothing of its
// size (no blocks at all) is not judged by it.
int overwriteRefusal(int fd, size_t length) {
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < length)
        return EFBIG;
    struct statvfs room {};
    if (::fstatvfs(fd, &room) != 0) return errno;
    const unsigned long block = room.f_frsize != 0 ? room.f_frsize : room.f_bsize;
    if (room.f_blocks != 0 && block != 0 && room.f_bavail < (length + block - 1) / block) return ENOSPC;
    return 0;
}

}  // namespace

TextFileWriter::TextFileWriter(std::string path) : path_(std::move(path)), target_(path_) {
    refuseNulInPath(path_);
    // Replace the file a symbolic link points to, not the link.
    struct stat lst {};
    if (::lstat(path_.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(path_.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        }
    }
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists) refuseAsOutput(path_, st.st_mode);
    // A file that may not be written is not replaced either.
    if (exists && ::access(target_.c_str(), W_OK) != 0) throw FileSystemError(path_, systemReason(errno));

    const std::string folder = folderOf(target_);
    const std::string name = nameOf(target_);
    const size_t limit = nameLimitOf(folder);
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && fd_ < 0 && err == EEXIST; ++attempt) {
        temp_ = folder + "/" + tempNameFor(name, tempCounter.fetch_add(1), limit);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) err = errno;
    }
    if (fd_ < 0) {
        temp_.clear();
        if (!exists || (err != EACCES && err != EPERM)) throw FileSystemError(path_, systemReason(err));
        openInPlace();
    } else {
        if (exists) (void)::fchmod(fd_, st.st_mode & 07777);
        buffer_.reserve(kWriteChunk + 2);
    }
}

void TextFileWriter::openInPlace() {
    // The folder takes no new entry, but the file itself may be written, as a
    // plain open would write it. Opened without waiting and looked at again,
    // so that a pipe put in its place meanwhile is refused, never waited on.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw FileSystemError(path_, systemReason(errno));
    inPlace_ = true;
    buffer_.reserve(kWriteChunk + 2);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) failWith(errno);
    if (!S_ISREG(st.st_mode)) {
        discard();
        throw FileSystemError(path_, kNotRegularFile);
    }
    const int fl = ::fcntl(fd_, F_GETFL);
    if (fl < 0 || ::fcntl(fd_, F_SETFL, fl & ~O_NONBLOCK) != 0) failWith(errno);
}

TextFileWriter::~TextFileWriter() { discard(); }

void TextFileWriter::discard() noexcept {
    if (fd_ >= 0) {
        // A target overwritten in part holds neither the old text nor the new.
        if (overwriting_) (void)::ftruncate(fd_, 0);
        ::close(fd_);
        fd_ = -1;
        if (!temp_.empty()) ::unlink(temp_.c_str());
    }
}

void TextFileWriter::failWith(int err) {
    discard();
    throw FileSystemError(path_, systemReason(err));
}

void TextFileWriter::write(std::string_view text) {
    if (fd_ < 0) throw FileSystemError(path_, systemReason(EBADF));
    size_t i = 0;
    while (i < text.size()) {
        const size_t lf = text.find('\n', i);
        const size_t end = lf == std::string_view::npos ? text.size() : lf;
        buffer_.append(text.data() + i, end - i);
        if (lf != std::string_view::npos) buffer_.append("\r\n", 2);
        i = lf == std::string_view::npos ? text.size() : lf + 1;
        if (buffer_.size() < kWriteChunk) continue;
        if (inPlace_)
            hold();
        else
            flush();
    }
}

void TextFileWriter::hold() {
    // In place the whole text is held until commit, in chunks that are never
    // copied again: its length must be known before the old content is
    // touched.
    held_.push_back(std::move(buffer_));
    buffer_ = std::string();
    buffer_.reserve(kWriteChunk + 2);
}

void TextFileWriter::flush() {
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            failWith(errno);
        }
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
}

void TextFileWriter::commit() {
    if (fd_ < 0) throw FileSystemError(path_, systemReason(EBADF));
    if (inPlace_) {
        if (!buffer_.empty()) hold();
        size_t length = 0;
        for (const std::string& chunk : held_) length += chunk.size();
        // Each chunk goes when the next one is taken.
        size_t next = 0;
        auto refill = [&] { buffer_ = next < held_.size() ? std::move(held_[next++]) : std::string(); };
        refill();
        return overwriteInPlace(length, refill);
    }
    flush();
    if (::fsync(fd_) != 0) failWith(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp_.c_str());
        throw FileSystemError(path_, systemReason(err));
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        // The folder took the temporary file but keeps it from replacing
        // the target (a folder with the sticky bit, the target another
        // user's): the target is written in place from it instead.
        if (err == EPERM || err == EACCES) return replaceInPlaceFrom(std::exchange(temp_, std::string()));
        ::unlink(temp_.c_str());
        throw FileSystemError(path_, systemReason(err));
    }
}

void TextFileWriter::reserveInPlace(size_t length) {
    struct stat before {};
    if (::fstat(fd_, &before) != 0) failWith(errno);
    if (length == 0) return;
    if (const int err = overwriteRefusal(fd_, length)) failWith(err);
    // Reserved by the system call itself. The C library's stand-in for a file
    // system that cannot reserve reads and writes back a byte of each block:
    // that fails on a file opened for writing only and says nothing of the
    // cause, so such a file system is named as the reason instead.
    int err;
    do {
        err = ::fallocate(fd_, 0, 0, static_cast<off_t>(length)) == 0 ? 0 : errno;
    } while (err == EINTR);
    if (err == 0) return;
    // A reservation given up part way may have made the file longer; its
    // content is untouched.
    struct stat after {};
    if (::fstat(fd_, &after) == 0 && after.st_size != before.st_size) (void)::ftruncate(fd_, before.st_size);
    if (err == EOPNOTSUPP) {
        discard();
        throw FileSystemError(path_, kCannotReserve);
    }
    failWith(err);
}

void TextFileWriter::overwriteInPlace(size_t length, const std::function<void()>& refill) {
    reserveInPlace(length);
    overwriting_ = true;
    size_t written = 0;
    while (!buffer_.empty()) {
        written += buffer_.size();
        flush();
        refill();
    }
    if (::ftruncate(fd_, static_cast<off_t>(written)) != 0) failWith(errno);
    if (::fsync(fd_) != 0) failWith(errno);
    overwriting_ = false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw FileSystemError(path_, systemReason(errno));
}

void TextFileWriter::replaceInPlaceFrom(const std::string& temp) {
    struct Remove {
        const std::string& path;
        ~Remove() { ::unlink(path.c_str()); }
    } remove{temp};
    openInPlace();
    InputFile written(temp);
    // The text is read back a chunk at a time, never held whole.
    auto refill = [&] {
        buffer_.resize(kWriteChunk);
        buffer_.resize(written.read(buffer_.data(), kWriteChunk));
    };
    refill();
    overwriteInPlace(written.size(), refill);
}

void writeTextFile(const std::string& path, std::string_view text) {
    TextFileWriter w(path);
    w.write(text);
    w.commit();
}

}  // namespace svx

// ---- looking at the file system ---------------------------------------------

namespace svx {

bool isExistingFile(const std::string& path) {
    // The system would look only up to a NUL, at another file.
    if (path.find('\0') != std::string::npos) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::vector<std::string> listFolderEntries(const std::string& folder) {
    refuseNulInPath(folder);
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

}  // namespace svx
