// libFuzzer target for everything a client sends the boards server: the request target (path,
// escapes, query), the Authorization header and the JSON body, through the real API over an
// in-memory store. Besides "no crash", every answer must be a JSON object, every refusal must
// carry an error text, and nothing but a well-formed report may change a board.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "server/BoardsApi.h"

namespace {

using boards::BoardEntry;
using boards::Profile;
using boards::ReportOutcome;
using boards::Scope;

// A store in memory, with the same contract as the real engines.
class MemoryStore : public boards::BoardStore {
public:
    bool CreatePlayer(const std::string& id, const std::string& hash,
                      const std::string& name) override {
        return players_.emplace(id, std::make_pair(hash, name)).second;
    }
    std::optional<std::string> TokenHash(const std::string& id) override {
        const auto it = players_.find(id);
        if (it == players_.end()) return std::nullopt;
        return it->second.first;
    }
    bool SetName(const std::string& id, const std::string& name) override {
        const auto it = players_.find(id);
        if (it == players_.end()) return false;
        it->second.second = name;
        return true;
    }
    ReportOutcome ReportScore(const std::string& board, const std::string& id, int64_t value,
                              const std::string& day) override {
        ++reports;
        int64_t& all = scores_[{board, ""}][id];
        int64_t& today = scores_[{board, day}][id];
        all = std::max(all, value);
        today = std::max(today, value);
        return {all, today};
    }
    std::vector<BoardEntry> Top(const std::string& board, Scope scope, const std::string& day,
                                int count) override {
        std::vector<BoardEntry> out;
        for (const auto& [id, v] : scores_[{board, scope == Scope::AllTime ? "" : day}])
            if (static_cast<int>(out.size()) < count)
                out.push_back({id, players_[id].second, v, 1});
        return out;
    }
    std::optional<BoardEntry> Entry(const std::string& board, Scope scope, const std::string& day,
                                    const std::string& id) override {
        auto& s = scores_[{board, scope == Scope::AllTime ? "" : day}];
        const auto it = s.find(id);
        if (it == s.end()) return std::nullopt;
        return BoardEntry{id, players_[id].second, it->second, 1};
    }
    std::vector<Profile> Profiles(const std::vector<std::string>& ids) override {
        std::vector<Profile> out;
        for (const std::string& id : ids)
            if (players_.count(id)) out.push_back({id, players_[id].second});
        return out;
    }
    int reports = 0;

private:
    std::map<std::string, std::pair<std::string, std::string>> players_;
    std::map<std::pair<std::string, std::string>, std::map<std::string, int64_t>> scores_;
};

// Cuts the input at the first `sep` byte; the rest stays in `data`.
std::string Take(const uint8_t*& data, size_t& size, uint8_t sep) {
    size_t n = 0;
    while (n < size && data[n] != sep) ++n;
    std::string part(reinterpret_cast<const char*>(data), n);
    const size_t used = n < size ? n + 1 : n;
    data += used;
    size -= used;
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kMethods[] = {"GET", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"};
    if (size < 1) return 0;
    const std::string method = kMethods[data[0] % 6];
    ++data, --size;
    const std::string target = Take(data, size, '\n');
    const std::string authorization = Take(data, size, '\n');
    const std::string body(reinterpret_cast<const char*>(data), size);

    MemoryStore store;
    boards::BoardsApi api(store, {{"nerivo.highscore", "nerivo.gaterun"}, {0, 0}, {0, 0}},
                          {[] { return int64_t{1798113600}; }, [] { return 0.0; }});
    // A known player whose token is 64 times "a", so that authorized paths are reachable.
    store.CreatePlayer(std::string(32, 'a'),
                       "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb", "Ann");
    const boards::ApiResponse r = api.Handle({method, target, authorization, body, "fuzz"});
    const nlohmann::json answer = nlohmann::json::parse(r.body, nullptr, false);
    if (!answer.is_object()) std::abort();
    if (r.status >= 400 && !(answer.contains("error") && answer["error"].is_string())) std::abort();
    if (r.status < 100 || r.status > 599) std::abort();
    if (store.reports > 0 && r.status != 200) std::abort();
    return 0;
}
