#include "core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string Reason(const char* step, int error) {
    return std::string(step) + ": " + std::strerror(error);
}

// The folder part of a path ("." for a bare file name).
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes all of `bytes` to `fd`, retrying short and interrupted writes; 0 or the errno.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Renames `from` to `to` unless `to` exists; 0 or the errno (EEXIST when taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot rename without replacing: a hard link fails on an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0 ? 0 : errno;
    return errno;
}

}  // namespace

std::optional<std::string> SafeFile::Replace(const std::string& path,
                                             std::span<const std::uint8_t> bytes, unsigned mode) {
    const std::string temporary = path + ".tmp";
    const auto bits = static_cast<mode_t>(mode);
    // Never through a link, never waiting on a FIFO left at the temporary name.
    const int fd = ::open(temporary.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, bits);
    if (fd < 0) return Reason("cannot create the temporary file", errno);
    const char* step = nullptr;
    int error = 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        step = "cannot inspect the temporary file";
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        // Something else left at the temporary name: it is not ours to write into.
        ::close(fd);
        return "cannot create the temporary file: " + temporary + " is not a regular file";
    } else if (::fchmod(fd, bits) != 0) {
        // A temporary file left by an earlier run keeps its old bits through O_CREAT.
        step = "cannot set the temporary file's permissions";
        error = errno;
    } else if ((error = WriteAll(fd, bytes)) != 0) {
        step = "cannot write";
    } else if (::fsync(fd) != 0) {
        step = "cannot flush";
        error = errno;
    }
    if (::close(fd) != 0 && step == nullptr) {
        step = "cannot close";
        error = errno;
    }
    if (step == nullptr && ::rename(temporary.c_str(), path.c_str()) != 0) {
        step = "cannot replace the old file";
        error = errno;
    }
    if (step != nullptr) {
        ::unlink(temporary.c_str());
        return Reason(step, error);
    }
    // Make the rename itself durable. The new file is already in place, so a failure here (some
    // file systems cannot flush a folder) changes nothing the caller can act on.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

SafeFile::ReadResult SafeFile::Read(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer. It changes nothing for a
    // regular file, whose kind is checked on the opened file before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        // A device or socket that refuses to open is not a file of ours either.
        result.status =
            errno == ENXIO || errno == ENODEV ? ReadStatus::Failed : ReadStatus::Unreadable;
        result.error = Reason("cannot open", errno);
        return result;
    }
    struct stat info {};
    result.status = ReadStatus::Failed;
    if (::fstat(fd, &info) != 0) {
        result.status = ReadStatus::Unreadable;
        result.error = Reason("cannot inspect", errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = "not a regular file";
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        result.error = "longer than " + std::to_string(maxBytes) + " bytes";
    } else {
        // Files are replaced by rename, never rewritten in place, so the opened file keeps its
        // size.
        result.bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        result.status = ReadStatus::Ok;
        while (done < result.bytes.size()) {
            const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.status = ReadStatus::Unreadable;
                result.error = Reason("cannot read", errno);
                break;
            }
            if (n == 0) {
                result.bytes.resize(done);
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (result.status != ReadStatus::Ok) result.bytes.clear();
    return result;
}

bool SafeFile::IsUnreadable(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    if (errno == ENOENT || errno == ENXIO || errno == ENODEV) return false;
    error = Reason("cannot open", errno);
    return true;
}

std::optional<std::string> SafeFile::MoveAside(const std::string& path, std::string& error) {
    for (int n = 1; n <= 10000; ++n) {
        std::string target = path + ".damaged-" + std::to_string(n);
        const int result = RenameNoReplace(path, target);
        if (result == 0) return target;
        if (result != EEXIST) {
            error = Reason("cannot rename", result);
            return std::nullopt;
        }
    }
    error = "no free name to move it to";
    return std::nullopt;
}

bool SafeFile::Remove(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Reason("cannot remove", errno);
    return false;
}
