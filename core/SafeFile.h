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
    enum class ReadStatus { Ok, Missing, Failed };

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

    // Reads the whole regular file at `path`: Missing when there is none, Failed when it cannot be
    // read or is longer than `maxBytes`.
    static ReadResult Read(const std::string& path, std::size_t maxBytes);

    // Renames the file at `path` to the first free name `path` + ".damaged-N" (N from 1), never
    // replacing an existing file. Returns the new path, or nullopt with `error` set.
    static std::optional<std::string> MoveAside(const std::string& path, std::string& error);

    // Removes the file at `path`; true when no file is left there. Sets `error` otherwise.
    static bool Remove(const std::string& path, std::string& error);
};
