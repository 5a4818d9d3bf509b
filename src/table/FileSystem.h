#pragma once
// The one exception for failures of the file system itself: a file that
// cannot be opened, read or written, a folder that cannot be made or listed.
// It carries the path and the system's reason; what() is "<path>: <reason>".

#include <stdexcept>
#include <string>
#include <system_error>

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

}  // namespace svx
