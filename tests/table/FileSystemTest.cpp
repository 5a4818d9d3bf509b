#include <gtest/gtest.h>

#include "testsupport/TempDir.h"
#include "testsupport/Unprivileged.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "table/FileSystem.h"

using namespace svx;
namespace fs = std::filesystem;

namespace {

class TextFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return tmp_.path(name); }
    void putBytes(const std::string& name, const std::string& bytes) const { tmp_.put(name, bytes); }
    std::string bytesOf(const std::string& name) const { return tmp_.bytesOf(name); }
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    test::TempDir tmp_;
    const fs::path& dir_ = tmp_.dir();
};

// The reason of the FileSystemError that `run` raises for the path, or what
// happened instead.
template <class Run>
std::string reasonFor(const std::string& path, Run run) {
    try {
        run(path);
        return "no failure";
    } catch (const FileSystemError& e) {
        return e.path() == path ? e.reason() : "raised for " + e.path();
    }
}

}  // namespace

TEST_F(TextFiles, ReadDecodesUtf8OrWindows1252AndTurnsCrLfIntoLf) {
    struct Case {
        std::string bytes, text;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\n\rc\r\r\n", "a\rb\n\rc\r\n"},
        {"\xC3\xA4\xE2\x82\xAC", "\xC3\xA4\xE2\x82\xAC"},               // valid UTF-8 stays
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},                             // the byte-order mark is kept
        {"\xE4 \x80\x81\r\n", "\xC3\xA4 \xE2\x82\xAC\xC2\x81\n"},         // Windows-1252
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                               // overlong form is no UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},               // a surrogate is no UTF-8
        {"abcdefgh\x9F", "abcdefgh\xC5\xB8"},
    };
    for (const auto& c : cases) {
        putBytes("t.csv", c.bytes);
        EXPECT_EQ(readTextFile(path("t.csv")), c.text);
        EXPECT_EQ(readFileBytes(path("t.csv")), c.bytes);
    }
}

TEST_F(TextFiles, WriteGivesCrLfAndReplacesTheWholeFile) {
    putBytes("out.csv", std::string(5000, 'x'));
    writeTextFile(path("out.csv"), "a;b\n1\r\n\n");
    EXPECT_EQ(bytesOf("out.csv"), "a;b\r\n1\r\r\n\r\n");
    writeTextFile(path("out.csv"), "");
    EXPECT_EQ(bytesOf("out.csv"), "");
    EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST_F(TextFiles, LargeTextsAreWrittenWhole) {
    std::string text;
    for (int i = 0; i < 300000; ++i) text += "line " + std::to_string(i) + "\n";
    TextFileWriter w(path("big.csv"));
    w.write(text.substr(0, 12345));
    w.write(text.substr(12345));
    w.commit();
    EXPECT_EQ(readTextFile(path("big.csv")), text);
}

TEST_F(TextFiles, AnUncommittedWriteLeavesTheTargetUntouched) {
    putBytes("keep.csv", "old");
    {
        TextFileWriter w(path("keep.csv"));
        w.write(std::string(3 << 20, 'n'));  // more than one chunk reaches the temporary file
    }
    EXPECT_EQ(bytesOf("keep.csv"), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(TextFiles, FailuresCarryThePath) {
    fs::create_directories(dir_ / "folder");
    const std::vector<std::string> unreadable = {path("missing.csv"), path("folder"), path("no/such/file.csv")};
    for (const auto& p : unreadable) {
        try {
            readTextFile(p);
            ADD_FAILURE() << p;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.path(), p);
            EXPECT_FALSE(e.reason().empty());
            EXPECT_EQ(std::string(e.what()), p + ": " + e.reason());
        }
    }
    for (const auto& p : {path("folder"), path("no/such/file.csv")}) {
        try {
            writeTextFile(p, "x\n");
            ADD_FAILURE() << p;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.path(), p);
        }
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
}

TEST_F(TextFiles, AnotherUsersFileInAStickyFolderIsWrittenInPlace) {
    // A folder with the sticky bit takes new entries from anyone, but lets
    // only the owner of a file (or of the folder) put another in its place,
    // while a file open to all may be written by anyone.
    if (::geteuid() != 0) GTEST_SKIP() << "only root makes files of another user";
    fs::create_directories(dir_ / "shared");
    putBytes("shared/out.csv", "old content");
    const std::string out = path("shared/out.csv");
    ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(path("shared").c_str(), 65534, 65534), 0);
    ::chmod(out.c_str(), 0666);
    ::chmod(path("shared").c_str(), 01777);
    const std::string answer = test::runUnprivileged([&] {
        writeTextFile(out, "new\n");
        return readFileBytes(out);
    });
    EXPECT_EQ(answer, "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);  // the same file, not a new one in its place
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "shared"), {}), 1);
}

TEST_F(TextFiles, ReadOnlyFilesAreNotReplaced) {
    putBytes("ro.csv", "old");
    fs::permissions(path("ro.csv"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    const std::string p = path("ro.csv");
    EXPECT_EQ(test::runUnprivileged([&] {
                  writeTextFile(p, "new");
                  return std::string("written");
              }),
              "raised: " + p + ": Permission denied");
    EXPECT_EQ(bytesOf("ro.csv"), "old");
}

TEST_F(TextFiles, WritingThroughALinkReplacesItsTarget) {
    putBytes("real.csv", "old");
    fs::create_symlink(path("real.csv"), path("link.csv"));
    writeTextFile(path("link.csv"), "new\n");
    EXPECT_TRUE(fs::is_symlink(path("link.csv")));
    EXPECT_EQ(bytesOf("real.csv"), "new\r\n");
}

TEST_F(TextFiles, TextBuffersHoldTheTextAsReadTextFileReadsIt) {
    const std::vector<std::string> contents = {"", "a\r\nb", std::string(70000, 'x') + "\r\n\xE4\r\n",
                                               "\xC3\xA4\r\r\n" + std::string(9000, 'y')};
    for (const auto& bytes : contents) {
        putBytes("b.csv", bytes);
        TextBuffer b = TextBuffer::read(path("b.csv"));
        const std::string expected = readTextFile(path("b.csv"));
        EXPECT_EQ(b.text(), expected);
        TextBuffer moved = std::move(b);
        EXPECT_EQ(moved.text(), expected);
        // Giving back the front leaves the rest readable.
        moved.releaseBefore(expected.size() / 2);
        EXPECT_EQ(moved.text().substr(expected.size() / 2), expected.substr(expected.size() / 2));
    }
    EXPECT_THROW(TextBuffer::read(path("missing")), FileSystemError);
    EXPECT_THROW(TextBuffer::read(dir_.string()), FileSystemError);
}

TEST_F(TextFiles, PipesDevicesAndSocketsAreRefusedAndNeverOpened) {
    // Opening a pipe without a reader for writing would wait for ever: should
    // that ever happen, the alarm ends the test instead.
    ::alarm(30);
    ASSERT_EQ(::mkfifo(path("pipe.csv").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path("sock.csv").size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, path("sock.csv").c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    fs::create_symlink(path("pipe.csv"), path("link.csv"));
    for (const std::string& p : {path("pipe.csv"), std::string("/dev/null"), path("sock.csv"), path("link.csv")}) {
        EXPECT_EQ(reasonFor(p, [](const std::string& q) { writeTextFile(q, "x\n"); }), "not a regular file");
        EXPECT_EQ(reasonFor(p, refuseSpecialFile), "not a regular file");
        EXPECT_EQ(reasonFor(p, refuseFolderOrSpecialFile), "not a regular file");
    }
    ::close(sock);
    ::alarm(0);
    EXPECT_EQ(entries(), 3u);  // nothing written beside them
    EXPECT_TRUE(fs::is_fifo(path("pipe.csv")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A regular file, a link to one, a folder and a missing entry pass the check.
    putBytes("real.csv", "x");
    fs::create_symlink(path("real.csv"), path("to-real.csv"));
    for (const std::string& p : {path("real.csv"), path("to-real.csv"), dir_.string(), path("missing.csv")})
        EXPECT_NO_THROW(refuseSpecialFile(p)) << p;
    // An output refuses a folder too, and a link to one, as the writer does.
    fs::create_symlink(dir_, path("to-folder"));
    for (const std::string& p : {dir_.string(), path("to-folder")}) {
        EXPECT_EQ(reasonFor(p, refuseFolderOrSpecialFile), "Is a directory") << p;
        EXPECT_EQ(reasonFor(p, [](const std::string& q) { writeTextFile(q, "x\n"); }), "Is a directory") << p;
    }
    for (const std::string& p : {path("real.csv"), path("to-real.csv"), path("missing.csv")})
        EXPECT_NO_THROW(refuseFolderOrSpecialFile(p)) << p;
}

TEST_F(TextFiles, EveryNameTheFolderTakesIsWrittenAndReplaced) {
    // The temporary file's name is cut to fit, so a target whose own name
    // fits is never refused for it, also where the cut falls inside a
    // character of several bytes.
    const auto limit = static_cast<size_t>(::pathconf(dir_.c_str(), _PC_NAME_MAX));
    std::string umlauts;
    while (umlauts.size() + 2 < limit) umlauts += "\xC3\xA4";
    const std::vector<std::string> names = {std::string(limit, 'n'), std::string(limit - 4, 'a') + ".csv",
                                            umlauts + std::string(limit - umlauts.size(), 'x'),
                                            std::string(limit - umlauts.size(), 'x') + umlauts};
    for (const auto& name : names) {
        ASSERT_EQ(name.size(), limit);
        EXPECT_NO_THROW(refuseTooLongName(path(name)));
        writeTextFile(path(name), "first\n");
        writeTextFile(path(name), "second\n");
        EXPECT_EQ(bytesOf(name), "second\r\n");
        EXPECT_EQ(entries(), 1u);
        fs::remove(path(name));
    }
    // One byte more cannot exist; in a folder still to be made the nearest
    // folder that exists tells the limit.
    const std::string tooLong(limit + 1, 'n');
    for (const std::string& p : {path(tooLong), path("new/sub/" + tooLong)})
        EXPECT_EQ(reasonFor(p, refuseTooLongName), "File name too long") << p;
    EXPECT_NO_THROW(refuseTooLongName(path("new/sub/" + names[0])));
    EXPECT_THROW(writeTextFile(path(tooLong), "x"), FileSystemError);
    EXPECT_EQ(entries(), 0u);
}

TEST_F(TextFiles, AWritableFileInAFolderThatTakesNoNewEntryIsWrittenInPlace) {
    fs::create_directories(dir_ / "locked");
    putBytes("locked/out.csv", std::string(5000, 'o'));
    putBytes("locked/ro.csv", "old");
    test::writableByAll(path("locked/out.csv"));
    ::chmod(path("locked/ro.csv").c_str(), 0444);
    const std::string out = path("locked/out.csv");
    test::NoNewEntries locked({dir_ / "locked"});
    const std::string answer = test::runUnprivileged([&] {
        std::string seen;
        writeTextFile(out, "new\n");
        seen += readFileBytes(out) + "|";
        {
            TextFileWriter w(out);
            w.write("nothing reaches the file before the first chunk");
        }
        seen += readFileBytes(out) + "|";
        {
            TextFileWriter w(out);
            w.write(std::string(3 << 20, 'n'));  // more than a chunk, then given up
        }
        seen += readFileBytes(out) + "|";
        std::string big;  // several chunks, held until the commit
        for (int i = 0; i < 300000; ++i) big += "line " + std::to_string(i) + "\n";
        {
            TextFileWriter w(out);
            w.write(big.substr(0, 12345));
            w.write(big.substr(12345));
            w.commit();
        }
        seen += readTextFile(out) == big ? "big|" : "not the big text|";
        writeTextFile(out, "again\n");
        seen += readFileBytes(out);
        for (const std::string& p : {path("locked/new.csv"), path("locked/ro.csv")}) {
            try {
                writeTextFile(p, "x");
            } catch (const FileSystemError& e) {
                seen += "|" + e.reason();
            }
        }
        return seen;
    });
    // In place the text waits for the commit: a write given up leaves the
    // old content, however much was written.
    EXPECT_EQ(answer, "new\r\n|new\r\n|new\r\n|big|again\r\n|Permission denied|Permission denied");
    EXPECT_EQ(bytesOf("locked/ro.csv"), "old");
    EXPECT_EQ(fs::status(out).permissions(), static_cast<fs::perms>(0666));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "locked"), {}), 2);
}

TEST_F(TextFiles, OnlyRegularFilesAreRead) {
    // A pipe without a writer would block a plain open; a device would be
    // read without end. Both are refused at once, as a folder is.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_directories(dir_ / "folder");
    for (const std::string& p : {path("pipe"), std::string("/dev/zero"), path("folder")}) {
        for (auto read : {+[](const std::string& q) { (void)readFileBytes(q); },
                          +[](const std::string& q) { (void)readFileBlock(q); },
                          +[](const std::string& q) { (void)TextBuffer::read(q); }}) {
            try {
                read(p);
                ADD_FAILURE() << p;
            } catch (const FileSystemError& e) {
                EXPECT_EQ(e.path(), p);
                EXPECT_EQ(e.reason(), p == path("folder") ? "Is a directory" : "not a regular file");
            }
        }
    }
}

TEST_F(TextFiles, ABlockReadStopsWhereTheHeadSaysSo) {
    const std::string bytes = "HEAD" + std::string(100000, 'x');
    putBytes("f.bin", bytes);
    std::vector<std::string> heads;
    auto lookAt = [&](bool answer) {
        return [&heads, answer](std::string_view head) {
            heads.emplace_back(head);
            return answer;
        };
    };
    FileBytes stopped = readFileBlock(path("f.bin"), 4, lookAt(false));
    EXPECT_FALSE(stopped.whole);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stopped.data()), stopped.size), "HEAD");
    FileBytes all = readFileBlock(path("f.bin"), 4, lookAt(true));
    EXPECT_TRUE(all.whole);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(all.data()), all.size), bytes);
    // A file shorter than the head is shown whole.
    putBytes("short.bin", "AB");
    FileBytes small = readFileBlock(path("short.bin"), 4, lookAt(true));
    EXPECT_EQ(heads, (std::vector<std::string>{"HEAD", "HEAD", "AB"}));
    EXPECT_EQ(small.size, 2u);
    EXPECT_EQ(readFileBlock(path("short.bin")).size, 2u);
    putBytes("empty.bin", "");
    EXPECT_EQ(readFileBlock(path("empty.bin")).size, 0u);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(TextFiles, AFileLargerThanMemoryFailsWithItsName) {
    // A sparse file of 4 TiB takes no room on disk, but no machine this runs
    // on can hold it: the read fails with a reason instead of a bare bad_alloc.
    const std::string p = tmp_.put("huge.bin", ""), reason = "not enough memory to read the file";
    fs::resize_file(p, std::uintmax_t{1} << 42);
    for (auto read : {+[](const std::string& q) { (void)readFileBytes(q); },
                      +[](const std::string& q) { (void)readFileBlock(q); },
                      +[](const std::string& q) { (void)TextBuffer::read(q); }}) {
        try {
            read(p);
            ADD_FAILURE();
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.path(), p);
            EXPECT_EQ(e.reason(), reason);
        }
    }
}
#endif

// ---- looking at the file system ---------------------------------------------

TEST(FileSystemLook, AnExistingFileIsAnyEntryButAFolder) {
    test::TempDir tmp;
    const std::string file = tmp.put("a.csv", "x");
    fs::create_directory(tmp.dir() / "sub");
    fs::create_symlink(file, tmp.dir() / "toFile");
    fs::create_symlink(tmp.dir() / "sub", tmp.dir() / "toFolder");
    fs::create_symlink(tmp.dir() / "gone", tmp.dir() / "dangling");
    struct Case {
        std::string path;
        bool exists;
    };
    const std::vector<Case> cases = {
        {file, true},
        {"/dev/null", true},  // not a folder, so it counts
        {tmp.path("toFile"), true},
        {tmp.path("missing.csv"), false},
        {tmp.path("sub"), false},
        {tmp.dir().string(), false},
        {tmp.path("toFolder"), false},
        {tmp.path("dangling"), false},
        {"", false},
        {file + "/below", false},                        // a file used as a folder
        {file + std::string(1, '\0') + "junk", false},  // cut at the NUL it would name a file
    };
    for (const auto& c : cases) EXPECT_EQ(isExistingFile(c.path), c.exists) << c.path;
}

TEST(FileSystemLook, FolderListingHoldsFilesAndFoldersButNotTheDotEntries) {
    test::TempDir tmp;
    tmp.put("a.xls", "x");
    tmp.put("B.XLS", "x");
    fs::create_directory(tmp.dir() / "f.csv");
    auto entries = listFolderEntries(tmp.dir().string() + "/.");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"B.XLS", "a.xls", "f.csv"}));
    EXPECT_TRUE(listFolderEntries(tmp.path("f.csv")).empty());
    for (const std::string& bad : {tmp.path("missing"), tmp.path("a.xls")}) {
        try {
            listFolderEntries(bad);
            ADD_FAILURE() << bad;
        } catch (const FileSystemError& e) {
            EXPECT_EQ(e.path(), bad);
        }
    }
}
