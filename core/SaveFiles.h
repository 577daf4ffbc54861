#pragma once

#include <cstddef>
#include <string>

#include "core/GameData.h"
#include "core/GameOptions.h"

// The progress and options files in the persistent data folder. Saving replaces a file whole or
// not at all; a file that exists but cannot be read as its record is moved aside (never deleted
// or overwritten) and reported as Damaged, so the game starts as on a first start. Failures are
// logged as one debug line each.
class SaveFiles {
public:
    static constexpr const char* kGameDataFile = "gameData.ozu";
    static constexpr const char* kGameOptionsFile = "gameOptions.ozu";
    static constexpr std::size_t kMaxFileBytes = 4u << 20;  // far above any real record

    enum class Status {
        Loaded,   // the record was read
        Missing,  // no file: a first start
        Damaged,  // the file could not be read; it was moved to `movedTo` (empty if that failed)
    };

    template <class Record>
    struct Loaded {
        Status status = Status::Missing;
        Record record;        // when Loaded; the record's defaults otherwise
        std::string movedTo;  // when Damaged
    };

    // Works on the files in `folder` (created when missing at the first save).
    explicit SaveFiles(std::string folder);

    // Reads the progress file. Missing and Damaged both mean: start as on a first start.
    Loaded<GameData> LoadGameData() const;
    // Replaces the progress file by `data`; false (and one log line) when it could not be written.
    bool SaveGameData(const GameData& data) const;
    // Reads the options file. Missing and Damaged both mean: use the first-start options.
    Loaded<GameOptions> LoadGameOptions() const;
    // Replaces the options file by `options`; false (and one log line) on failure.
    bool SaveGameOptions(const GameOptions& options) const;
    // Removes the progress file; false (and one log line) when it is still there.
    bool DeleteGameData() const;

    std::string GameDataPath() const { return folder_ + "/" + kGameDataFile; }
    std::string GameOptionsPath() const { return folder_ + "/" + kGameOptionsFile; }

private:
    std::string folder_;
};
