// Writing a file in place (its folder takes no new entry) where the file
// system or the process' limits cannot give what the overwrite needs. Some
// of these answers come only from file systems that a test cannot mount (one
// that reserves no room, a full disk), so this test program answers the
// reservation of room and the question for free room itself where a test
// sets an answer: its fallocate and fstatvfs stand in front of the system's
// and hand every call on to them unchanged while no answer is set. The
// program's code cannot tell the two apart.

#include <gtest/gtest.h>

#include "testsupport/TempDir.h"
#include "testsupport/Unprivileged.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "table/FileSystem.h"

namespace {

// What the file system answers, where a test says so.
enum class Disk {
    Real,             // the system's own answers
    ReservesNothing,  // a file system that reserves no room at all
    GivesUpPartWay,   // full after half the missing room, the file made longer by that much
    FullCopyOnWrite,  // no room for new data though blocks are free, as a full btrfs disk shows
};

Disk gDisk = Disk::Real;

}  // namespace

extern "C" int fallocate(int fd, int mode, off_t offset, off_t len) {
    switch (gDisk) {
    case Disk::ReservesNothing:
        errno = EOPNOTSUPP;
        return -1;
    case Disk::GivesUpPartWay: {
        // As a file system that makes the file longer block by block as it
        // reserves them, until the disk is full.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size < offset + len)
            (void)::ftruncate(fd, st.st_size + (offset + len - st.st_size) / 2);
        errno = ENOSPC;
        return -1;
    }
    case Disk::Real:
    case Disk::FullCopyOnWrite:
        break;
    }
    return static_cast<int>(::syscall(SYS_fallocate, fd, mode, offset, len));
}

extern "C" int fstatvfs(int fd, struct statvfs* buf) noexcept {
    using Fstatvfs = int (*)(int, struct statvfs*);
    static const auto next = reinterpret_cast<Fstatvfs>(::dlsym(RTLD_NEXT, "fstatvfs"));
    const int r = next(fd, buf);
    if (r == 0 && gDisk == Disk::FullCopyOnWrite) buf->f_bavail = 0;
    return r;
}

namespace svx {
namespace {

namespace fs = std::filesystem;

std::string lines(const std::string& line, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += line;
    return s;
}
// The new table takes 2,700 bytes, the long old one 9,000.
const std::string kNewText = lines("new;row\n", 300);
const std::string kNewBytes = lines("new;row\r\n", 300);
const std::string kLongOld = lines("old;row\r\n", 1000);
const std::string kShortOld = "old;row\r\n";

// What a file holds, in a word.
std::string contentOf(const std::string& bytes, const std::string& old) {
    if (bytes == old) return "old";
    if (bytes == kNewBytes) return "new";
    return std::to_string(bytes.size()) + " bytes of neither";
}

TEST(WritingInPlace, WhatTheFileSystemCannotGiveLeavesTheOldFileAsItWas) {
    struct Case {
        std::string name;
        Disk disk;
        rlim_t limit;        // the file-size limit of the writing process
        mode_t mode;         // the target's rights, which bind the writer
        std::string old;     // the target's content
        std::string answer;  // "written", or the reason of the failure
    };
    const rlim_t none = RLIM_INFINITY;
    const std::vector<Case> cases = {
        // A file that may only be written is written as a plain open writes it.
        {"write-only", Disk::Real, none, 0222, kLongOld, "written"},
        {"no reservation", Disk::ReservesNothing, none, 0222, kLongOld,
         "the file system cannot reserve room to overwrite the file"},
        // The file made longer by the reservation is set back to its length.
        {"reservation given up part way", Disk::GivesUpPartWay, none, 0666, kShortOld, "No space left on device"},
        // The old file is long enough, so the reservation takes nothing; the
        // overwrite would need new blocks and find none.
        {"full copy-on-write disk", Disk::FullCopyOnWrite, none, 0666, kLongOld, "No space left on device"},
        // No write reaches past the limit, even inside the old file; cutting
        // the file below the limit is no write.
        {"limit a byte below the text", Disk::Real, 2699, 0666, kLongOld, "File too large"},
        {"limit of the text's length", Disk::Real, 2700, 0666, kLongOld, "written"},
        {"limit between the text and the old file", Disk::Real, 5000, 0666, kLongOld, "written"},
    };
    for (const Case& c : cases) {
        test::TempDir tmp;
        fs::create_directories(tmp.path("locked"));
        const std::string out = tmp.put("locked/out.csv", c.old);
        ::chmod(out.c_str(), c.mode);
        test::NoNewEntries locked({tmp.path("locked")});
        const std::string answer = test::runUnprivileged([&] {
            if (c.limit != none && !test::limitFileSize(c.limit)) return std::string("no limit");
            gDisk = c.disk;
            writeTextFile(out, kNewText);
            return std::string("written");
        });
        EXPECT_EQ(answer, c.answer == "written" ? c.answer : "raised: " + out + ": " + c.answer) << c.name;
        EXPECT_EQ(contentOf(tmp.bytesOf("locked/out.csv"), c.old), c.answer == "written" ? "new" : "old") << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path("locked")), {}), 1) << c.name;
    }
}

TEST(WritingInPlace, AWriteThatFailsOnceTheOverwriteHasBegunEmptiesTheTarget) {
    // The new text is held in two pieces: 2 MiB written in one go, then a
    // line of 4,322 bytes, whose write the disk fails. The target would hold
    // the new head over the old tail; it is emptied instead.
    test::TempDir tmp;
    fs::create_directories(tmp.path("locked"));
    const std::string out = tmp.put("locked/out.csv", std::string(3 << 20, 'o'));
    test::writableByAll(out);
    test::NoNewEntries locked({tmp.path("locked")});
    const std::string answer = test::runUnprivileged([&] {
        TextFileWriter w(out);
        w.write(std::string(2 << 20, 'n'));
        w.write(std::string(4320, 't') + "\n");
        if (!test::failWritesOf(4322, EIO)) return std::string("no failing disk");
        w.commit();
        return std::string("written");
    });
    EXPECT_EQ(answer, "raised: " + out + ": Input/output error");
    EXPECT_EQ(fs::file_size(out), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path("locked")), {}), 1);
}

}  // namespace
}  // namespace svx
