#pragma once
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "services/GameService.h"

// The game service on a boards server of the studio's (nerivo-boards, docs/boards-api.md): the
// same boards for every player who uses that server. All network work happens on the HTTP
// client's own thread with time limits; answers come back through the main-loop queue, so a
// server that is down, slow or answers garbage never holds a frame: sign-in fails (the game
// shows its dialog) and reports are logged as failed.
//
// The player's id and secret token are kept in the data folder (`kAccountFile`, readable by the
// user only, with the server's address so another server gets another account); the token is
// never written to the log. A server that no longer knows the account gets a new one.
class NetworkGameService : public GameService {
public:
    static constexpr const char* kAccountFile = "boards-account.txt";

    // `serverUrl` is "http://host:port" (or https); `dataDir` holds the account file; `userName`
    // is the name the player is shown under.
    NetworkGameService(std::string serverUrl, std::string dataDir, std::string userName,
                       engine::HttpClient::Timeouts timeouts = {});
    ~NetworkGameService() override;

    void Activate(bool debugLog) override;
    void Authenticate(Done done) override;
    bool Authenticated() const override { return authenticated_; }
    const LocalUser& User() const override;
    void ReportScore(int64_t score, const std::string& boardId, Done done) override;
    void LoadScores(const std::shared_ptr<Leaderboard>& board, Done done) override;
    void LoadUsers(const std::vector<std::string>& userIds, ProfilesDone done) override;
    void ShowLeaderboardUI() override;

private:
    struct Account {
        std::string server, id, token;
    };
    void CreateAccount(Done done);
    void SignedIn(const Account& account, Done done);
    bool LoadAccount(Account& out) const;
    void SaveAccount(const Account& account) const;
    void Log(const std::string& line) const;

    std::string serverUrl_;
    std::string dataDir_;
    std::string userName_;
    bool debugLog_ = false;
    bool authenticated_ = false;
    LocalUser user_;
    LocalUser signedOut_;
    std::string token_;
    // Last: it goes first, so its thread stops before anything its answers use.
    std::unique_ptr<engine::HttpClient> http_;
};
