/*
 * Finds out who plays on this computer: a display name from the account's password entry, and a
 * random id kept in a file in the data folder. The name is looked up afresh each time, while the
 * id, once stored, is read back and reused, so scores stay with the player when the name changes.
 */
#include "services/LocalPlayer.h"

#include <pwd.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/SafeFile.h"

namespace {
constexpr size_t kIdBytes = 16;  // 128 bits
constexpr size_t kIdDigits = kIdBytes * 2;
constexpr size_t kMaxIdFile = 256;
constexpr size_t kMaxNameLength = 40;

// Draws from the operating system's random source (never the game's seeded streams, which
// repeat on purpose).
bool DrawRandom(std::array<uint8_t, kIdBytes>& out) {
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = getrandom(out.data() + got, out.size() - got, 0);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Keeps printable characters only and a sensible length.
std::string Clean(const std::string& name) {
    std::string out;
    // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 names, would
    // otherwise be negative and be dropped.
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    if (out.size() > kMaxNameLength) out.resize(kMaxNameLength);
    return out;
}
}  // namespace

std::string LocalPlayer::AccountName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        std::string gecos = found->pw_gecos ? found->pw_gecos : "";
        // The full name is the part before the first comma: "Full Name,Room 4" gives "Full Name";
        // without a comma the whole field is used.
        std::string full = Clean(gecos.substr(0, gecos.find(',')));
        if (!full.empty()) return full;
        std::string login = Clean(found->pw_name ? found->pw_name : "");
        if (!login.empty()) return login;
    }
    return "Player";
}

bool LocalPlayer::IsValidId(const std::string& id) {
    if (id.size() != kIdDigits) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<std::string> LocalPlayer::Id(const std::string& folder, std::string& error) {
    const std::string path = folder + "/" + kIdFile;
    SafeFile::ReadResult read = SafeFile::Read(path, kMaxIdFile);
    if (read.status == SafeFile::ReadStatus::Ok) {
        std::string text(read.bytes.begin(), read.bytes.end());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // A file that reads well but holds no valid id falls through, and a new id takes its
        // place.
        if (IsValidId(text)) return text;
    } else if (read.status == SafeFile::ReadStatus::Failed ||
               read.status == SafeFile::ReadStatus::Unreadable) {
        // An id that is there but cannot be read is not replaced: the scores hang on it.
        error = "cannot read the player id: " + read.error;
        return std::nullopt;
    }
    std::array<uint8_t, kIdBytes> bits{};
    if (!DrawRandom(bits)) {
        error = "cannot draw a player id from the system";
        return std::nullopt;
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (uint8_t b : bits) {
        // The high half comes first: 0xa7 becomes "a7", so 16 bytes give 32 digits.
        id += hex[b >> 4];
        id += hex[b & 0xf];
    }
    std::string line = id + "\n";
    // The id is returned only once it is stored; otherwise the next run would draw another and
    // lose these scores.
    if (auto failure =
            SafeFile::Replace(path, {reinterpret_cast<const uint8_t*>(line.data()), line.size()})) {
        error = "cannot keep the player id: " + *failure;
        return std::nullopt;
    }
    return id;
}
