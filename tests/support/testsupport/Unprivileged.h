#pragma once
// Runs a piece of a test as a user whom the rights of files and folders bind.
// Root passes every such check, and the tests run as root in CI: there the
// piece runs in a child process that has given up the powers that pass them
// (overriding the rights, searching any folder, acting as any file's owner),
// so that root is bound by the owner's rights of its own files and folders
// like any other user, whatever the umask made of them. Any other user runs
// the piece in a child of its own. The piece answers a text, which comes back
// through a pipe; an exception it raises comes back as "raised: " and its
// message.
//
// limitFileSize lets a piece meet a full disk without one, failWritesOf a
// disk that fails a write.
//
// NoNewEntries takes the right to create entries away from folders for as long
// as it lives (mode 0555).

#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace svx::test {

// Gives up the powers by which root passes the rights of files and folders.
inline bool dropRootsFileRights() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
        data[cap / 32].inheritable &= ~(1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

inline std::string runUnprivileged(const std::function<std::string()>& piece) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        if (::geteuid() == 0 && !dropRootsFileRights()) {
            out = "could not give up root's rights";
        } else {
            try {
                out = piece();
            } catch (const std::exception& e) {
                out = std::string("raised: ") + e.what();
            }
        }
        for (size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);  // no exit handlers: they belong to the parent
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "child died: " + out;
    return out;
}

// For a piece run in a child: every write that would make a file longer than
// `bytes` fails with "File too large" (EFBIG), as on a full disk, instead of
// ending the process.
inline bool limitFileSize(rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// For a piece run in a child: from then on every write(2) of exactly `count`
// bytes fails with `err` (an input or output error, say), as the system fails
// it; every other call goes through. The system itself refuses the call (a
// seccomp filter, which the child keeps to its end), so the program's code
// meets the failure where it would meet a failing disk.
inline bool failWritesOf(std::uint32_t count, int err) {
    constexpr std::uint32_t low = std::endian::native == std::endian::little ? 0 : 4;
    const auto countAt = static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t));
    const auto stmt = [](std::uint32_t code, std::uint32_t k) { return sock_filter{static_cast<std::uint16_t>(code), 0, 0, k}; };
    const auto jumpIfNot = [](std::uint32_t k, std::uint8_t skip) {
        return sock_filter{BPF_JMP | BPF_JEQ | BPF_K, 0, skip, k};
    };
    sock_filter filter[] = {
        stmt(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        jumpIfNot(__NR_write, 5),
        stmt(BPF_LD | BPF_W | BPF_ABS, countAt + low),
        jumpIfNot(count, 3),
        stmt(BPF_LD | BPF_W | BPF_ABS, countAt + 4 - low),
        jumpIfNot(0, 1),
        stmt(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(err) & SECCOMP_RET_DATA)),
        stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

// Lets every user read and write the file (the owner's right is what binds).
inline void writableByAll(const std::filesystem::path& file) { ::chmod(file.c_str(), 0666); }

class NoNewEntries {
public:
    explicit NoNewEntries(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {
        for (const auto& f : folders_) ::chmod(f.c_str(), 0555);
    }
    ~NoNewEntries() {
        for (const auto& f : folders_) ::chmod(f.c_str(), 0755);
    }
    NoNewEntries(const NoNewEntries&) = delete;
    NoNewEntries& operator=(const NoNewEntries&) = delete;

private:
    std::vector<std::filesystem::path> folders_;
};

}  // namespace svx::test
