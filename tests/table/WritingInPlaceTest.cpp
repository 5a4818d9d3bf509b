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
    Real,           // the system's own answer
    NotSupported,   // a file system that reserves no room at all
};

Reservation gReservation = Reservation::Real;

}  // namespace

extern "C" int fallocate(int fd, int mode, off_t offset, off_t len) {
    switch (gReservation) {
    case Reservation::NotSupported:
        errno = EOPNOTSUPP;
        return -1;
    case Reservation::Real:
        break;
    }
    return static_cast<int>(::syscall(SYS_fallocate, fd, mode, offset, len));
}

namespace svx {
namespace {

namespace fs = std::filesystem;

// The old table is nine times as long as the new one.
std::string lines(const std::string& line, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += line;
    return s;
}
const std::string kOld = lines("old;row\r\n", 1000);
const std::string kNewText = lines("new;row\n", 300);
const std::string kNewBytes = lines("new;row\r\n", 300);

// What a file holds, in a word.
std::string contentOf(const std::string& bytes) {
    if (bytes == kOld) return "old";
    if (bytes == kNewBytes) return "new";
    return std::to_string(bytes.size()) + " bytes of neither";
}

TEST(WritingInPlace, WhatTheFileSystemCannotGiveLeavesTheOldFileAsItWas) {
    struct Case {
        std::string name;
        Reservation reservation;
        mode_t mode;         // the target's rights; the writer is not its owner
        std::string answer;  // "written", or the reason of the failure
    };
    const std::vector<Case> cases = {
        // A file that may only be written is written as a plain open writes it.
        {"write-only", Reservation::Real, 0222, "written"},
        {"no reservation", Reservation::NotSupported, 0222,
         "the file system cannot reserve room to overwrite the file"},
    };
    for (const Case& c : cases) {
        test::TempDir tmp;
        fs::create_directories(tmp.path("locked"));
        const std::string out = tmp.put("locked/out.csv", kOld);
        ::chmod(out.c_str(), c.mode);
        test::NoNewEntries locked({tmp.path("locked")});
        const std::string answer = test::runUnprivileged([&] {
            gReservation = c.reservation;
            writeTextFile(out, kNewText);
            return std::string("written");
        });
        EXPECT_EQ(answer, c.answer == "written" ? c.answer : "raised: " + out + ": " + c.answer) << c.name;
        EXPECT_EQ(contentOf(tmp.bytesOf("locked/out.csv")), c.answer == "written" ? "new" : "old") << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path("locked")), {}), 1) << c.name;
    }
}

}  // namespace
}  // namespace svx
