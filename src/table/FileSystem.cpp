#include "table/FileSystem.h"

namespace svx {

FileSystemError::FileSystemError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}

FileSystemError::FileSystemError(std::string path, const std::error_code& ec)
    : FileSystemError(std::move(path), ec.message()) {}

}  // namespace svx
