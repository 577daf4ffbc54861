#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whole-file operations that never leave a half-written file behind and never destroy one.
class SafeFile {
public:
    enum class ReadStatus {
        Ok,
        Missing,     // nothing at the path
        Failed,      // something is there that is not a whole file of ours: not a regular
                     // file (a folder, a FIFO, a device), or longer than allowed
        Unreadable,  // a file is there but cannot be read now (no permission, an I/O
                     // error): its content may be fine and must be left alone
    };

    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::vector<std::uint8_t> bytes;  // when Ok
        std::string error;                // when Failed
    };

    // Replaces the file at `path` by `bytes` in one step: writes them to `path` + ".tmp", flushes
    // that to the disk, renames it over `path` and flushes the folder. On failure the old file is
    // left as it was, the temporary file is removed, and the reason is returned; nullopt on
    // success. `mode` is the new file's permission bits (0600 for a file holding a secret).
    static std::optional<std::string> Replace(const std::string& path,
                                              std::span<const std::uint8_t> bytes,
                                              unsigned mode = 0644);

    // Reads the whole regular file at `path`: Missing when there is none, Failed when what is
    // there is not a regular file or is longer than `maxBytes`, Unreadable when it cannot be
    // opened or read. Never blocks on what is not a regular file (a FIFO, a device): it is
    // opened without waiting and its kind checked before anything is read.
    static ReadResult Read(const std::string& path, std::size_t maxBytes);
    // Whether something is at `path` that Read would find Unreadable (a save must not
    // replace a file it could not read back); the reason in `error`.
    static bool IsUnreadable(const std::string& path, std::string& error);

    // Renames the file at `path` to the first free name `path` + ".damaged-N" (N from 1), never
    // replacing an existing file. Returns the new path, or nullopt with `error` set.
    static std::optional<std::string> MoveAside(const std::string& path, std::string& error);

    // Removes the file at `path`; true when no file is left there. Sets `error` otherwise.
    static bool Remove(const std::string& path, std::string& error);
};
