/*
 * Turns the text of one HTTP request into a JSON answer. Handle applies the checks that need no
 * route, splits the target into a Route and passes both to Dispatch, which picks a handler by path
 * shape and then by method. Handlers return refusals as ordinary responses, while a StoreError
 * thrown below Dispatch travels up to Handle and becomes a 503. Calls that speak for one player
 * pass Authorize before they touch that player's name or scores; creating a player, reading the
 * top and loading profiles need no token. Requests share only the store, the settings, the clock
 * and the two limiters.
 */
#include "server/BoardsApi.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "server/Secrets.h"
#include "server/TextRules.h"

namespace boards {

using nlohmann::json;

namespace {

// The trailing space belongs to the prefix: Authorize cuts exactly this many characters off the
// header to reach the token.
constexpr const char* kBearer = "Bearer ";
// Counts non-empty pairs, known or not; a ninth one makes the whole target malformed.
constexpr size_t kMaxQueryParams = 8;

// The -1 keeps the text on one line without indentation, and false leaves non-ASCII characters as
// UTF-8 instead of escaping them.
ApiResponse Json(int status, const json& body) {
    // Invalid UTF-8 can only come from a store; it is replaced rather than thrown.
    return {status, body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

ApiResponse Error(int status, const std::string& message) {
    return Json(status, json{{"error", message}});
}

// Accepts both letter cases; -1 marks a character that is no hex digit, which Decode turns into a
// refusal.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes one path segment or query value; none for a broken escape.
std::optional<std::string> Decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 refuses it,
            // while "%41" passes.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // For "%41" this is 4 * 16 + 1 = 65, the letter A. The byte goes straight to the
            // output, so an escaped plus or percent sign is not interpreted a second time.
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(plusIsSpace && c == '+' ? ' ' : c);
        }
    }
    return out;
}

// Both board reads build their rows here, which keeps the fields of an entry the same in either
// answer.
json EntryJson(const BoardEntry& e) {
    return json{{"rank", e.rank}, {"player", e.playerId}, {"name", e.name}, {"value", e.value}};
}

// The match is exact and case-sensitive; callers answer 400 for none and choose their own default
// when the parameter is absent.
std::optional<Scope> ParseScope(const std::string& text) {
    if (text == "today") return Scope::Today;
    if (text == "alltime") return Scope::AllTime;
    return std::nullopt;
}

// The inverse of ParseScope; the two must list the same words, since answers echo the scope a
// client may send back.
const char* ScopeName(Scope scope) {
    return scope == Scope::Today ? "today" : "alltime";
}

// A JSON object body, or none.
std::optional<json> ParseObject(const std::string& body) {
    // The false makes a syntax error yield a discarded value instead of an exception. Handle
    // catches StoreError only, so a parse exception would escape it.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// A whole number from 0 to max held by a JSON value, or none (floats, booleans, strings refused).
std::optional<int64_t> WholeNumber(const json& value, int64_t max) {
    // This test comes first because is_number_integer is true for unsigned values as well.
    // Comparing as unsigned before the cast keeps a value such as 2^63 from turning negative and
    // slipping under max.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(max)) return std::nullopt;
        return static_cast<int64_t>(v);
    }
    // Parsed negative numbers arrive here and are refused by v < 0. Literals such as 5.0 or 1e3
    // are floats to the parser and reach neither branch.
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v < 0 || v > max) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

// An absent name, one that is not a string and one that breaks the rule all give none, so callers
// answer each with kNameRule.
std::optional<std::string> NameFrom(const json& body) {
    const auto it = body.find("name");
    if (it == body.end() || !it->is_string()) return std::nullopt;
    std::string name = it->get<std::string>();
    if (!TextRules::IsValidName(name)) return std::nullopt;
    return name;
}

constexpr const char* kNameRule =
    "name must be 1 to 24 characters of valid UTF-8 without control characters";

}  // namespace

// The target split into decoded path segments and query parameters.
struct BoardsApi::Route {
    // Never holds an empty segment: "/v1//players/" gives "v1" and "players".
    std::vector<std::string> segments;
    // In the order sent, with repeated keys kept.
    std::vector<std::pair<std::string, std::string>> query;

    // The first of repeated keys wins: "count=5&count=9" gives 5. The pointer refers into this
    // Route and is valid only as long as it lives; null means the key was not sent, unlike a key
    // sent with an empty value.
    const std::string* Param(const std::string& key) const {
        for (const auto& [k, v] : query)
            if (k == key) return &v;
        return nullptr;
    }
    // A "*" stands for exactly one segment of whatever content, so the handler must still check
    // that segment. The lengths are compared first, which keeps segments[i] in range.
    bool Is(std::initializer_list<const char*> shape) const {
        if (segments.size() != shape.size()) return false;
        size_t i = 0;
        for (const char* s : shape) {
            if (s[0] != '*' && segments[i] != s) return false;
            ++i;
        }
        return true;
    }

    // Splits on the raw separators first and decodes each piece afterwards, so an escaped slash,
    // ampersand or equals sign stays part of its segment or value. One broken escape refuses the
    // whole target.
    static std::optional<Route> Parse(const std::string& target) {
        if (target.empty() || target[0] != '/') return std::nullopt;
        const size_t q = target.find('?');
        // Without a '?', q is npos and substr takes the whole target as the path.
        const std::string_view path = std::string_view(target).substr(0, q);
        Route route;
        size_t start = 1;
        // For "/v1/players" (11 characters) start goes 1, 4, 12 and the loop ends. At start ==
        // size the piece is empty, which substr allows and the check below drops.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            auto segment = Decode(path.substr(start, end - start), false);
            if (!segment) return std::nullopt;
            if (!segment->empty()) route.segments.push_back(std::move(*segment));
            start = end + 1;
        }
        if (q != std::string::npos) {
            std::string_view query = std::string_view(target).substr(q + 1);
            while (!query.empty()) {
                const size_t amp = query.find('&');
                const std::string_view pair = query.substr(0, amp);
                // The rest is advanced before the empty-pair check, so the continue below still
                // makes progress on input such as "&&".
                query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
                if (pair.empty()) continue;
                if (route.query.size() >= kMaxQueryParams) return std::nullopt;
                const size_t eq = pair.find('=');
                // Without '=' the whole pair is the key and its value is empty.
                auto key = Decode(pair.substr(0, eq), true);
                auto value = Decode(
                    eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
                if (!key || !value) return std::nullopt;
                route.query.emplace_back(std::move(*key), std::move(*value));
            }
        }
        return route;
    }
};

// The limiters read settings_, not the moved-from parameter, which relies on settings_ being
// declared before them in the class. The store is held by reference and must outlive this object.
BoardsApi::BoardsApi(BoardStore& store, Settings settings, Clock clock)
    : store_(store),
      settings_(std::move(settings)),
      clock_(std::move(clock)),
      addressLimit_(settings_.perAddress),
      playerLimit_(settings_.perPlayer) {}

ApiResponse BoardsApi::Handle(const ApiRequest& request) {
    // Exactly kMaxBodyBytes still passes. Coming before the limiter, this refusal takes nothing
    // from the address's bucket.
    if (request.body.size() > kMaxBodyBytes) return Error(413, "request body too large");
    // Taken before the target is parsed, so malformed and unknown targets count against the
    // address too.
    if (!addressLimit_.Allow(request.remoteAddress, clock_.steadySeconds()))
        return Error(429, "too many requests from this address");
    const auto route = Route::Parse(request.target);
    if (!route) return Error(400, "malformed request target");
    try {
        return Dispatch(request, *route);
    } catch (const StoreError&) {
        return Error(503, "storage unavailable, try again later");
    }
}

// The path is matched before the method, so a known path with the wrong method gives 405 and an
// unknown path 404.
ApiResponse BoardsApi::Dispatch(const ApiRequest& request, const Route& route) {
    const std::string& m = request.method;
    const auto only = [&](const char* method) { return m == method; };
    // Answers without asking the store, so it says that requests are being served, not that
    // storage works.
    if (route.Is({"health"})) {
        if (!only("GET")) return Error(405, "use GET");
        return Json(200, json{{"status", "ok"}});
    }
    if (route.Is({"v1", "players"})) {
        if (!only("POST")) return Error(405, "use POST");
        return CreatePlayer(request);
    }
    if (route.Is({"v1", "players", "*", "name"})) {
        if (!only("PUT")) return Error(405, "use PUT");
        return RenamePlayer(request, route.segments[2]);
    }
    if (route.Is({"v1", "profiles"})) {
        if (!only("POST")) return Error(405, "use POST");
        return LoadProfiles(request);
    }
    // The board id is checked once for all board routes, ahead of method, token and body. A known
    // board with an unmatched tail falls through to the final 404.
    if (route.segments.size() >= 3 && route.segments[0] == "v1" && route.segments[1] == "boards") {
        const std::string& board = route.segments[2];
        if (!IsKnownBoard(board)) return Error(404, "unknown board");
        if (route.Is({"v1", "boards", "*", "scores"})) {
            if (!only("POST")) return Error(405, "use POST");
            return ReportScore(request, board);
        }
        if (route.Is({"v1", "boards", "*", "top"})) {
            if (!only("GET")) return Error(405, "use GET");
            return TopOfBoard(route, board);
        }
        if (route.Is({"v1", "boards", "*", "entries", "*"})) {
            if (!only("GET")) return Error(405, "use GET");
            return EntryOfPlayer(request, route, board, route.segments[4]);
        }
    }
    return Error(404, "no such resource");
}

ApiResponse BoardsApi::CreatePlayer(const ApiRequest& request) {
    const auto body = ParseObject(request.body);
    if (!body) return Error(400, "body must be a JSON object");
    const auto name = NameFrom(*body);
    if (!name) return Error(400, kNameRule);
    // The plain token leaves only in the 201 answer below; the store receives its hash, so the
    // token cannot be read back later. Both attempts use the same token and differ only in the id.
    const std::string token = Secrets::NewToken();
    const std::string hash = Secrets::HashToken(token);
    // A clash of 128 random bits does not happen; a second draw keeps it impossible.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string id = Secrets::NewPlayerId();
        if (store_.CreatePlayer(id, hash, *name))
            return Json(201, json{{"id", id}, {"token", token}, {"name", *name}});
    }
    return Error(503, "could not create a player, try again");
}

// None means the caller may go on. The checks run from cheap to costly: the form of id and header,
// then the player's limit, then the store.
std::optional<ApiResponse> BoardsApi::Authorize(const ApiRequest& request, const std::string& id) {
    if (!TextRules::IsLowerHex(id, TextRules::kPlayerIdHexDigits))
        return Error(400, "player id must be 32 lowercase hex digits");
    const std::string& header = request.authorization;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (header.rfind(kBearer, 0) != 0) return Error(401, "missing bearer token");
    const std::string token = header.substr(std::char_traits<char>::length(kBearer));
    if (!TextRules::IsLowerHex(token, TextRules::kTokenHexDigits))
        return Error(401, "malformed token");
    // Only well-formed ids get this far and become keys of the limiter. Over the limit, the call
    // is refused without a store read.
    if (!playerLimit_.Allow(id, clock_.steadySeconds()))
        return Error(429, "too many requests for this player");
    const auto stored = store_.TokenHash(id);
    // An unknown player and a wrong token get the same answer, so ids cannot be probed.
    if (!stored || !Secrets::ConstantTimeEquals(*stored, Secrets::HashToken(token)))
        return Error(403, "token does not belong to this player");
    return std::nullopt;
}

ApiResponse BoardsApi::RenamePlayer(const ApiRequest& request, const std::string& id) {
    if (auto refusal = Authorize(request, id)) return *refusal;
    const auto body = ParseObject(request.body);
    if (!body) return Error(400, "body must be a JSON object");
    const auto name = NameFrom(*body);
    if (!name) return Error(400, kNameRule);
    // Authorize found the player a moment ago, so false means the id is unknown by now; the answer
    // is the one Authorize gives for an unknown id.
    if (!store_.SetName(id, *name)) return Error(403, "token does not belong to this player");
    return Json(200, json{{"id", id}, {"name", *name}});
}

ApiResponse BoardsApi::ReportScore(const ApiRequest& request, const std::string& board) {
    // The player id is in the body here, not in the path, so the body has to be parsed before
    // Authorize can run. The score is judged only after the token.
    const auto body = ParseObject(request.body);
    if (!body) return Error(400, "body must be a JSON object");
    const auto player = body->find("player");
    if (player == body->end() || !player->is_string()) return Error(400, "player is required");
    const std::string id = player->get<std::string>();
    if (auto refusal = Authorize(request, id)) return *refusal;
    const auto score = body->find("score");
    const auto value = score == body->end() ? std::nullopt : WholeNumber(*score, kMaxScore);
    if (!value) return Error(400, "score must be a whole number from 0 to 1000000000");
    // Read once, so the day written and the day answered agree even when midnight passes during
    // the call.
    const std::string day = Today();
    // The outcome holds the bests after the report: sending 300 against a best of 500 answers 500.
    const ReportOutcome outcome = store_.ReportScore(board, id, *value, day);
    return Json(200, json{{"stored", true},
                          {"board", board},
                          {"day", day},
                          {"best", outcome.allTimeBest},
                          {"todayBest", outcome.todayBest}});
}

ApiResponse BoardsApi::TopOfBoard(const Route& route, const std::string& board) {
    const std::string* scopeText = route.Param("scope");
    // An absent scope means all time, while a present but unknown one is refused.
    const auto scope = scopeText ? ParseScope(*scopeText) : std::optional<Scope>(Scope::AllTime);
    if (!scope) return Error(400, "scope must be today or alltime");
    int count = kDefaultTopCount;
    if (const std::string* countText = route.Param("count")) {
        // Parsing the text as JSON lets WholeNumber judge it like a score: "10" passes, "10.0" and
        // "abc" do not.
        const json parsed = json::parse(*countText, nullptr, false);
        const auto n = parsed.is_discarded() ? std::nullopt : WholeNumber(parsed, kMaxTopCount);
        // WholeNumber lets 0 through, so the lower bound is checked here.
        if (!n || *n < 1) return Error(400, "count must be a whole number from 1 to 100");
        count = static_cast<int>(*n);
    }
    const std::string day = Today();
    json entries = json::array();
    for (const BoardEntry& e : store_.Top(board, *scope, day, count))
        entries.push_back(EntryJson(e));
    return Json(200, json{{"board", board},
                          {"scope", ScopeName(*scope)},
                          {"day", day},
                          {"entries", std::move(entries)}});
}

ApiResponse BoardsApi::EntryOfPlayer(const ApiRequest& request, const Route& route,
                                     const std::string& board, const std::string& id) {
    // The id comes from the path, and the token must belong to it: this route shows players only
    // their own entry.
    if (auto refusal = Authorize(request, id)) return *refusal;
    const std::string* scopeText = route.Param("scope");
    const auto scope = scopeText ? ParseScope(*scopeText) : std::optional<Scope>(Scope::AllTime);
    if (!scope) return Error(400, "scope must be today or alltime");
    // A player without a score in the scope is no error: the answer is 200 with a null entry.
    const auto entry = store_.Entry(board, *scope, Today(), id);
    return Json(200, json{{"board", board},
                          {"scope", ScopeName(*scope)},
                          {"entry", entry ? EntryJson(*entry) : json(nullptr)}});
}

ApiResponse BoardsApi::LoadProfiles(const ApiRequest& request) {
    const auto body = ParseObject(request.body);
    if (!body) return Error(400, "body must be a JSON object");
    const auto ids = body->find("ids");
    // The size is checked before the loop, which bounds both the validation and the store query.
    if (ids == body->end() || !ids->is_array() || ids->size() > kMaxProfileIds)
        return Error(400, "ids must be an array of at most 100 player ids");
    std::vector<std::string> list;
    for (const json& id : *ids) {
        // is_string must come first, because get_ref throws on another type. One bad id refuses
        // the whole request.
        if (!id.is_string() ||
            !TextRules::IsLowerHex(id.get_ref<const std::string&>(), TextRules::kPlayerIdHexDigits))
            return Error(400, "player id must be 32 lowercase hex digits");
        list.push_back(id.get<std::string>());
    }
    json profiles = json::array();
    // The store leaves out unknown ids, so the answer can be shorter than the request; clients
    // must match by id, not by position.
    for (const Profile& p : store_.Profiles(list))
        profiles.push_back(json{{"id", p.id}, {"name", p.name}});
    return Json(200, json{{"profiles", std::move(profiles)}});
}

bool BoardsApi::IsKnownBoard(const std::string& board) const {
    return std::find(settings_.boardIds.begin(), settings_.boardIds.end(), board) !=
           settings_.boardIds.end();
}

// Uses the wall clock; the steady clock has an arbitrary origin and serves the limiters only.
std::string BoardsApi::Today() const {
    return TextRules::UtcDay(clock_.unixSeconds());
}

}  // namespace boards
