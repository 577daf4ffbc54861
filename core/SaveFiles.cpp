/*
 * Both records go through the same two helpers, Load and Save, and differ only in the path and the
 * SaveCodec function passed in. Load turns the outcome of a read into a status, and decodes only
 * when the read gave bytes. Save receives bytes that are already encoded, or the reason they could
 * not be. No state is kept between calls beyond the folder, so each call judges the file as it is
 * then.
 */
#include "core/SaveFiles.h"

#include <filesystem>
#include <vector>

#include "core/SafeFile.h"
#include "core/SaveCodec.h"
#include "engine/scene/Log.h"

namespace {

void LogLine(const std::string& line) {
    engine::Log::Write("[SaveFiles] " + line);
}

// A read status other than Missing, Unreadable or Ok skips decoding and ends as Damaged, with the
// read's own error as the problem.
template <class Record, class Decode>
SaveFiles::Loaded<Record> Load(const std::string& path, Decode decode) {
    SaveFiles::Loaded<Record> result;
    // A save cut short (the game killed) leaves its temporary file; the file itself is whole.
    std::string stale;
    if (!SafeFile::Remove(path + ".tmp", stale))
        LogLine("Could not remove the temporary " + path + ".tmp: " + stale);
    SafeFile::ReadResult file = SafeFile::Read(path, SaveFiles::kMaxFileBytes);
    if (file.status == SafeFile::ReadStatus::Missing) return result;
    std::string problem = file.error;
    if (file.status == SafeFile::ReadStatus::Unreadable) {
        result.status = SaveFiles::Status::Unreadable;
        result.problem = problem;
        LogLine(path + " cannot be read (" + problem + "); left in place, and not saved over");
        return result;
    }
    if (file.status == SafeFile::ReadStatus::Ok) {
        auto record = decode(file.bytes);
        if (record) {
            result.status = SaveFiles::Status::Loaded;
            result.record = std::move(record).Get();
            return result;
        }
        problem = record.GetError().ToString();
    }
    result.status = SaveFiles::Status::Damaged;
    result.problem = problem;
    std::string error;
    // The status stays Damaged even if the move fails; then movedTo is left empty.
    if (auto moved = SafeFile::MoveAside(path, error)) {
        result.movedTo = *moved;
        LogLine(path + " could not be read (" + problem + "); moved aside to " + *moved);
    } else {
        LogLine(path + " could not be read (" + problem + ") nor moved aside (" + error + ")");
    }
    return result;
}

bool Save(const std::string& folder, const std::string& path,
          const nrbf::Result<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) {
        LogLine("Could not save " + path + ": " + bytes.GetError().ToString());
        return false;
    }
    std::string unreadable;
    // Asked again at every save rather than remembered from loading, so saving resumes once the
    // file can be read.
    if (SafeFile::IsUnreadable(path, unreadable)) {
        LogLine("Could not save " + path + ": the file there cannot be read (" + unreadable +
                "), so it is kept");
        return false;
    }
    std::error_code ignored;
    // The error is dropped because Replace reports whether the write itself worked; passing a code
    // also keeps a filesystem error from throwing here.
    std::filesystem::create_directories(folder, ignored);
    if (auto failure = SafeFile::Replace(path, bytes.Get())) {
        LogLine("Could not save " + path + ": " + *failure);
        return false;
    }
    return true;
}

}  // namespace

SaveFiles::SaveFiles(std::string folder) : folder_(std::move(folder)) {}

SaveFiles::Loaded<GameData> SaveFiles::LoadGameData() const {
    return Load<GameData>(GameDataPath(), SaveCodec::DecodeGameData);
}

bool SaveFiles::SaveGameData(const GameData& data) const {
    return Save(folder_, GameDataPath(), SaveCodec::EncodeGameData(data));
}

SaveFiles::Loaded<GameOptions> SaveFiles::LoadGameOptions() const {
    return Load<GameOptions>(GameOptionsPath(), SaveCodec::DecodeGameOptions);
}

bool SaveFiles::SaveGameOptions(const GameOptions& options) const {
    return Save(folder_, GameOptionsPath(), SaveCodec::EncodeGameOptions(options));
}

bool SaveFiles::DeleteGameData() const {
    std::string error;
    if (SafeFile::Remove(GameDataPath(), error)) return true;
    LogLine("Could not delete " + GameDataPath() + ": " + error);
    return false;
}
