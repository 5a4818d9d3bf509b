// Writing a file in place (its folder takes no new entry) where the file
// system cannot give what the overwrite needs. Some of these answers come only
// from file systems that a test cannot mount, so this test program answers
// the reservation of room itself where a test sets an answer: its fallocate
// stands in front of the system's and hands every other call on to the
// system call unchanged. The program's code cannot tell the two apart.

#include <gtest/gtest.h>

#include "testsupport/TempDir.h"
#include "testsupport/Unprivileged.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "table/FileSystem.h"

namespace {

// What the file system answers to a reservation of room.
enum class Reservation {
    Real,            // the system's own answer
    NotSupported,    // a file system that reserves no room at all
    GivesUpPartWay,  // the disk full after half the missing room, the file made longer by that much
};

Reservation gReservation = Reservation::Real;

}  // namespace

extern "C" int fallocate(int fd, int mode, off_t offset, off_t len) {
    switch (gReservation) {
    case Reservation::NotSupported:
        errno = EOPNOTSUPP;
        return -1;
    case Reservation::GivesUpPartWay: {
        // As a file system that makes the file longer block by block as it
        // reserves them, until the disk is full.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size < offset + len)
            (void)::ftruncate(fd, st.st_size + (offset + len - st.st_size) / 2);
        errno = ENOSPC;
        return -1;
    }
    case Reservation::Real:
        break;
    }
    return static_cast<int>(::syscall(SYS_fallocate, fd, mode, offset, len));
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
        Reservation reservation;
        mode_t mode;         // the target's rights; the writer is not its owner
        std::string old;     // the target's content
        std::string answer;  // "written", or the reason of the failure
    };
    const std::vector<Case> cases = {
        // A file that may only be written is written as a plain open writes it.
        {"write-only", Reservation::Real, 0222, kLongOld, "written"},
        {"no reservation", Reservation::NotSupported, 0222, kLongOld,
         "the file system cannot reserve room to overwrite the file"},
        // The file made longer by the reservation is set back to its length.
        {"reservation given up part way", Reservation::GivesUpPartWay, 0666, kShortOld, "No space left on device"},
    };
    for (const Case& c : cases) {
        test::TempDir tmp;
        fs::create_directories(tmp.path("locked"));
        const std::string out = tmp.put("locked/out.csv", c.old);
        ::chmod(out.c_str(), c.mode);
        test::NoNewEntries locked({tmp.path("locked")});
        const std::string answer = test::runUnprivileged([&] {
            gReservation = c.reservation;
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
