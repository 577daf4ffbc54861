#pragma once

#include <cstddef>
#include <string>

#include "core/GameData.h"
#include "core/GameOptions.h"

// The progress and options files in the persistent data folder. Saving replaces a file whole or
// not at all; a file whose content is not its record is moved aside (never deleted or
// overwritten) and reported as Damaged, so the game starts as on a first start. A file that
// cannot be read at all (no permission, an I/O error) may hold good progress: it is left in
// place, reported as Unreadable, and no save replaces it while it stays so. A temporary file
// left by a save that was cut short is removed when the file is loaded. Failures are logged
// as one debug line each.
class SaveFiles {
public:
    static constexpr const char* kGameDataFile = "gameData.ozu";
    static constexpr const char* kGameOptionsFile = "gameOptions.ozu";
    static constexpr std::size_t kMaxFileBytes = 4u << 20;  // far above any real record

    enum class Status {
        Loaded,      // the record was read
        Missing,     // no file: a first start
        Damaged,     // the content is not the record; it was moved to `movedTo` (empty if that
                     // failed)
        Unreadable,  // the file is there but cannot be read; left in place (`problem` says why)
    };

    template <class Record>
    struct Loaded {
        Status status = Status::Missing;
        Record record;        // when Loaded; the record's defaults otherwise
        std::string movedTo;  // when Damaged
        std::string problem;  // when Damaged or Unreadable
    };

    // Works on the files in `folder` (created when missing at the first save).
    explicit SaveFiles(std::string folder);

    // Reads the progress file. Missing, Damaged and Unreadable all mean: start as on a first
    // start (Unreadable: without saving over the file).
    Loaded<GameData> LoadGameData() const;
    // Replaces the progress file by `data`; false (and one log line) when it could not be
    // written, or when the file there cannot be read (it is kept).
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
