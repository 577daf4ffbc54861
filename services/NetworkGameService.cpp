/*
 * Turns sign-in, score and profile calls into JSON requests on one HTTP client and turns the
 * answers back into results. Bodies are parsed in the client's callback, on its worker thread,
 * which then posts a closure to answers_; board handles and signed-in state are changed only from
 * those closures. Sign-in tries the account kept on disk, makes a new one when none fits or the
 * server answers 403, and ends in SignedIn, which sets the id and token later requests use. Boards
 * and profiles can be read signed out; reporting a score needs a sign-in first.
 */
#include "services/NetworkGameService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <span>

#include "core/SafeFile.h"
#include "engine/scene/Log.h"

namespace {

using nlohmann::json;

constexpr int kMaxTopCount = 100;
constexpr size_t kMaxAccountBytes = 4096;
constexpr unsigned kOwnerOnly = 0600;
constexpr size_t kPlayerIdDigits = 32;
constexpr size_t kTokenDigits = 64;
constexpr size_t kMaxNameBytes = 96;  // 24 characters of up to four bytes

// The exact length and narrow alphabet mean a value that passes can go into a request path
// unescaped and can't hold a line break, which would split the account file's lines.
bool IsLowerHex(const std::string& s, size_t digits) {
    if (s.size() != digits) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The answer's body as a JSON object, or a discarded value when it is not one.
json Parse(const engine::HttpAnswer& a) {
    // With exceptions turned off, malformed text gives a discarded value; the object test then
    // catches that as well as valid JSON of another kind, such as a bare array.
    json j = json::parse(a.body, nullptr, false);
    if (!j.is_object()) return json(json::value_t::discarded);
    return j;
}

std::string Text(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<int64_t> Number(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

std::optional<LeaderboardScore> EntryFrom(const json& e) {
    if (!e.is_object()) return std::nullopt;
    const auto value = Number(e, "value");
    const auto rank = Number(e, "rank");
    const std::string id = Text(e, "player");
    // The rank is checked while still 64 bits wide, so the cast to int below can't change it.
    if (!value || !rank || id.empty() || *rank < 1 || *rank > INT32_MAX) return std::nullopt;
    return LeaderboardScore{id, *value, std::to_string(*value), static_cast<int>(*rank)};
}

const char* ScopeText(TimeScope scope) {
    return scope == TimeScope::Today ? "today" : "alltime";
}

// Percent-escapes anything but the characters a board id is made of.
std::string Escape(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned so that those from 0x80 up index the table correctly. A slash
    // (0x2F) becomes %2F and so can't add a segment to the request path.
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '.' || c == '-' || c == '_') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A display name the server accepts: at most 24 characters; control characters dropped.
std::string ServerName(const std::string& name) {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < name.size() && count < 24;) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The first byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is
        // 14, so three. A stray 0x80 matches nothing and gives 0.
        const size_t length = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > name.size()) break;  // not UTF-8: keep what came before
        if (!(length == 1 && (c < 0x20 || c == 0x7F))) {
            out.append(name, i, length);
            ++count;
        }
        i += length;
    }
    if (out.find_first_not_of(' ') == std::string::npos) out = "Player";
    return out.substr(0, kMaxNameBytes);
}

}  // namespace

// The client is built from the member because the parameter has been moved from by then; this
// relies on serverUrl_ being declared before http_.
NetworkGameService::NetworkGameService(std::string serverUrl, std::string dataDir,
                                       std::string userName, engine::HttpClient::Timeouts timeouts)
    : serverUrl_(std::move(serverUrl)),
      dataDir_(std::move(dataDir)),
      userName_(ServerName(userName)),
      http_(std::make_unique<engine::HttpClient>(serverUrl_, timeouts)) {}

NetworkGameService::~NetworkGameService() {
    http_.reset();  // no answer is posted once the thread has stopped
    // Clearing before the reset would let the worker post one more closure that holds this object.
    answers_.Clear();
}

void NetworkGameService::Log(const std::string& line) const {
    if (debugLog_) engine::Log::Write("[NetworkGameService] " + line);
}

void NetworkGameService::Activate(bool debugLog) {
    debugLog_ = debugLog;
}

const LocalUser& NetworkGameService::User() const {
    return authenticated_ ? user_ : signedOut_;
}

// Reads three lines: server, id, token. Any failure returns false with `out` untouched, and
// Authenticate then makes a new account.
bool NetworkGameService::LoadAccount(Account& out) const {
    const auto read = SafeFile::Read(dataDir_ + "/" + kAccountFile, kMaxAccountBytes);
    if (read.status != SafeFile::ReadStatus::Ok) return false;
    const std::string text(read.bytes.begin(), read.bytes.end());
    size_t start = 0;
    std::string lines[3];
    for (std::string& line : lines) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;
        line = text.substr(start, end - start);
        start = end + 1;
    }
    // An id and token belong to one server, so a file written for another address counts as no
    // account.
    if (lines[0] != serverUrl_ || !IsLowerHex(lines[1], kPlayerIdDigits) ||
        !IsLowerHex(lines[2], kTokenDigits))
        return false;
    out = Account{lines[0], lines[1], lines[2]};
    return true;
}

// A failed write is only logged: this session still signs in, but a later start can't load the
// account.
void NetworkGameService::SaveAccount(const Account& account) const {
    const std::string text = account.server + "\n" + account.id + "\n" + account.token + "\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (auto error =
            SafeFile::Replace(dataDir_ + "/" + kAccountFile,
                              std::span<const std::uint8_t>(bytes, text.size()), kOwnerOnly))
        engine::Log::Write("[NetworkGameService] Cannot keep the boards account: " + *error);
}

void NetworkGameService::Authenticate(Done done) {
    Account account;
    if (!LoadAccount(account)) {
        CreateAccount(std::move(done));
        return;
    }
    // Setting the name proves the token and keeps the name as the player's system has it.
    engine::HttpRequest request{"PUT", "/v1/players/" + account.id + "/name",
                                json{{"name", userName_}}.dump(), account.token};
    http_->Send(std::move(request), [this, account, done](const engine::HttpAnswer& a) {
        answers_.Post([this, account, done, a] {
            if (a.Ok()) {
                SignedIn(account, done);
            } else if (a.status == 403) {
                // Only a 403 gives up the saved account. A timeout or a server error leaves the
                // file alone, so the next attempt can still use the same id.
                Log("The server does not know this player any more; making a new one.");
                CreateAccount(done);
            } else {
                Log("Sign-in failed: " +
                    (a.status ? "status " + std::to_string(a.status) : a.error));
                done(false);
            }
        });
    });
}

void NetworkGameService::CreateAccount(Done done) {
    engine::HttpRequest request{"POST", "/v1/players", json{{"name", userName_}}.dump(), ""};
    http_->Send(std::move(request), [this, done](const engine::HttpAnswer& a) {
        // Any status but 201, or a body that isn't an object, leaves the id and token empty; the
        // hex checks below then refuse them, so one test covers these failures.
        const json j = a.status == 201 ? Parse(a) : json(json::value_t::discarded);
        Account account{serverUrl_, j.is_discarded() ? "" : Text(j, "id"),
                        j.is_discarded() ? "" : Text(j, "token")};
        answers_.Post([this, account, done, a] {
            if (!IsLowerHex(account.id, kPlayerIdDigits) ||
                !IsLowerHex(account.token, kTokenDigits)) {
                Log("Sign-in failed: " +
                    (a.status ? "unexpected answer, status " + std::to_string(a.status) : a.error));
                done(false);
                return;
            }
            SaveAccount(account);
            SignedIn(account, done);
        });
    });
}

// The state is set before the callback runs, so the callback can already report scores or read
// User().
void NetworkGameService::SignedIn(const Account& account, Done done) {
    authenticated_ = true;
    token_ = account.token;
    user_ = LocalUser{userName_, account.id, false};
    done(true);
}

void NetworkGameService::ReportScore(int64_t score, const std::string& boardId, Done done) {
    if (!authenticated_) {
        // Posted, not called, so the callback comes from the queue as it does after a real
        // request, not from inside ReportScore.
        answers_.Post([done] { done(false); });
        return;
    }
    engine::HttpRequest request{"POST", "/v1/boards/" + Escape(boardId) + "/scores",
                                json{{"player", user_.id}, {"score", score}}.dump(), token_};
    http_->Send(std::move(request), [this, done](const engine::HttpAnswer& a) {
        const json j = a.Ok() ? Parse(a) : json(json::value_t::discarded);
        // Success needs a boolean true: a missing "stored" or a number 1 counts as a failed
        // report.
        const bool stored =
            !j.is_discarded() && j.contains("stored") && j["stored"].is_boolean() && j["stored"];
        answers_.Post([done, stored] { done(stored); });
    });
}

// Asks for the top list and, when signed in, then for the player's own entry. The board is left
// alone until the outcome is known; its list and own score are then set together or cleared
// together. The captured shared pointer keeps it alive until then.
void NetworkGameService::LoadScores(const std::shared_ptr<Leaderboard>& board, Done done) {
    // The handle is read here, on the main loop, and filled there again when the answer comes.
    const std::string id = board->id;
    const TimeScope scope = board->timeScope;
    const RankRange range = board->range;
    // The request counts from the top, so it must reach the end of the range: from 11 with a count
    // of 10 asks for 20. From 96 the same count is cut to 100.
    const int last = std::clamp(range.from + range.count - 1, 1, kMaxTopCount);
    const std::string scopeText = ScopeText(scope);
    const std::string base = "/v1/boards/" + Escape(id);
    const auto fail = [this, board, done] {
        answers_.Post([board, done] {
            board->scores.clear();
            board->localUserScore.reset();
            done(false);
        });
    };
    // Copied here because the callbacks run on the worker thread, which must not read members the
    // main loop may change.
    const bool own = authenticated_;
    const std::string me = user_.id;
    const std::string token = token_;
    http_->Send(
        {"GET", base + "/top?scope=" + scopeText + "&count=" + std::to_string(last), "", ""},
        [=, this](const engine::HttpAnswer& a) {
            const json j = a.Ok() ? Parse(a) : json(json::value_t::discarded);
            if (j.is_discarded() || !j.contains("entries") || !j["entries"].is_array()) {
                fail();
                return;
            }
            std::vector<LeaderboardScore> scores;
            for (const json& e : j["entries"]) {
                auto entry = EntryFrom(e);
                // Ranks before the range are dropped, 1 to 10 when it starts at 11; a malformed
                // entry is skipped without failing the rest.
                if (entry && entry->rank >= range.from &&
                    static_cast<int>(scores.size()) < range.count)
                    scores.push_back(std::move(*entry));
            }
            const auto deliver = [=, this](std::optional<LeaderboardScore> mine) {
                answers_.Post([board, done, scores, mine] {
                    board->scores = scores;
                    board->localUserScore = mine;
                    done(true);
                });
            };
            if (!own) {
                deliver(std::nullopt);
                return;
            }
            // The caller is on the worker thread here: the next request is queued behind it.
            http_->Send({"GET", base + "/entries/" + me + "?scope=" + scopeText, "", token},
                        [=](const engine::HttpAnswer& b) {
                            const json k = b.Ok() ? Parse(b) : json(json::value_t::discarded);
                            // The key must be there, but its value may be null: EntryFrom then
                            // gives no score, and the load still succeeds.
                            if (k.is_discarded() || !k.contains("entry")) {
                                fail();
                                return;
                            }
                            deliver(EntryFrom(k["entry"]));
                        });
        });
}

// The callback runs on failure too, with an empty list, so a caller can't tell a failed request
// from one that found no one.
void NetworkGameService::LoadUsers(const std::vector<std::string>& userIds, ProfilesDone done) {
    json ids = json::array();
    for (const std::string& id : userIds)
        if (IsLowerHex(id, kPlayerIdDigits)) ids.push_back(id);
    http_->Send({"POST", "/v1/profiles", json{{"ids", ids}}.dump(), ""},
                [this, done](const engine::HttpAnswer& a) {
                    std::vector<UserProfile> profiles;
                    const json j = a.Ok() ? Parse(a) : json(json::value_t::discarded);
                    if (!j.is_discarded() && j.contains("profiles") && j["profiles"].is_array()) {
                        for (const json& p : j["profiles"]) {
                            if (!p.is_object()) continue;
                            const std::string id = Text(p, "id");
                            if (!id.empty()) profiles.push_back({id, Text(p, "name")});
                        }
                    }
                    answers_.Post([done, profiles] { done(profiles); });
                });
}

void NetworkGameService::ShowLeaderboardUI() {
    if (leaderboardScreen_) leaderboardScreen_();
}
