/*
 * Keeps players as Redis hashes and boards as sorted sets, one for all time and one per day. Each
 * operation takes a Lease, which borrows a pooled connection, queues commands with Append and
 * reads their answers in the same order with Next. Writes that belong together run in MULTI/EXEC
 * or a script, and independent reads are pipelined to save round trips. The pool (idle_, open_) is
 * shared by the request threads under mutex_, and threads wait on available_ when all connections
 * are out. Failures surface as StoreError.
 */
#include "server/RedisBoardStore.h"

#include <hiredis/hiredis.h>

#include <cmath>
#include <memory>
#include <utility>

namespace boards {

namespace {

constexpr int kConnectTimeoutSeconds = 2;
constexpr int kCommandTimeoutSeconds = 5;

// The braces are a Redis Cluster hash tag: only the text inside them picks the slot.
std::string PlayerKey(const std::string& id) {
    return "nb:player:{" + id + "}";
}

// Both keys of a board carry the same hash tag and so share a slot, which a transaction over the
// two needs in a cluster. The day is ignored for all time.
std::string BoardKey(const std::string& board, Scope scope, const std::string& day) {
    return scope == Scope::AllTime ? "nb:board:{" + board + "}:all"
                                   : "nb:board:{" + board + "}:day:" + day;
}

struct ReplyDeleter {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// Redis sends sorted-set scores as text of a double; whole numbers up to 2^53 survive that
// exactly. A missing score counts as 0.
int64_t ScoreOf(const redisReply* r) {
    if (r == nullptr || r->type != REDIS_REPLY_STRING) return 0;
    return std::llround(std::strtod(r->str, nullptr));
}

}  // namespace

// Holds one connection of the pool for a group of commands. A failure marks it broken, and a
// broken connection is closed instead of going back to the pool.
class RedisBoardStore::Lease {
public:
    // If Acquire throws, no Lease exists and its destructor does not run; Acquire has by then
    // given back its place in the pool.
    explicit Lease(RedisBoardStore& store) : store_(store), context_(store.Acquire()) {}
    // Only healthy_ decides whether the connection is reused, so each Append needs its Next before
    // the Lease ends. An unread answer would be taken by the next borrower as its own.
    ~Lease() { store_.Release(context_, healthy_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    // Queues one command made of separate arguments.
    void Append(std::initializer_list<std::string> args) {
        // Passing lengths beside the pointers makes arguments binary-safe: spaces or quotes in a
        // name cannot split the command. hiredis copies the arguments into its output buffer, so
        // the pointers need to last only for this call.
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        if (redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(),
                                   lengths.data()) != REDIS_OK)
            Fail();
        ++pending_;
    }
    // The answer to the oldest queued command; throws StoreError on a connection failure or an
    // error answer.
    Reply Next() {
        void* raw = nullptr;
        // Counted down before the read, so that 0 below means this was the last answer due.
        --pending_;
        if (redisGetReply(context_, &raw) != REDIS_OK || raw == nullptr) Fail();
        Reply reply(static_cast<redisReply*>(raw));
        if (reply->type == REDIS_REPLY_ERROR) {
            const std::string message = reply->str;
            // The rest of the pipeline is still to be read; the connection is unsafe to reuse.
            healthy_ = pending_ == 0;
            throw StoreError("redis: " + message);
        }
        return reply;
    }
    Reply Command(std::initializer_list<std::string> args) {
        Append(args);
        return Next();
    }

private:
    // Takes the message from the context, which is still open here; the Lease's destructor closes
    // it later.
    [[noreturn]] void Fail() {
        healthy_ = false;
        throw StoreError(std::string("redis: ") +
                         (context_->errstr[0] ? context_->errstr : "connection lost"));
    }

    RedisBoardStore& store_;
    redisContext* context_;
    bool healthy_ = true;
    int pending_ = 0;
};

// A pool size of 0 becomes 1, since Acquire would otherwise wait forever. Connecting here reports
// an unreachable server at construction rather than at the first request.
RedisBoardStore::RedisBoardStore(std::string host, int port, size_t poolSize)
    : host_(std::move(host)), port_(port), poolSize_(poolSize == 0 ? 1 : poolSize) {
    Lease lease(*this);
    Reply info = lease.Command({"INFO", "server"});
    const std::string text(info->str ? info->str : "", info->len);
    const auto at = text.find("redis_version:");
    if (at != std::string::npos) {
        int major = 0, minor = 0;
        // The 14 is the length of "redis_version:". ZADD with GT, which ReportScore uses, came
        // with 6.2: "6.0.9" is refused and "7.0.1" passes. An answer without a readable version is
        // let through.
        if (std::sscanf(text.c_str() + at + 14, "%d.%d", &major, &minor) == 2 &&
            (major < 6 || (major == 6 && minor < 2)))
            throw StoreError("redis " + std::to_string(major) + "." + std::to_string(minor) +
                             " is too old: 6.2 or later is needed");
    }
}

// Frees idle connections only, so every Lease must have ended before the store is destroyed.
RedisBoardStore::~RedisBoardStore() {
    for (redisContext* c : idle_) redisFree(c);
}

redisContext* RedisBoardStore::Connect() const {
    const timeval connectTimeout{kConnectTimeoutSeconds, 0};
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, connectTimeout);
    if (c == nullptr || c->err) {
        // The message is copied before redisFree, because errstr lives inside the context.
        const std::string message = c ? c->errstr : "out of memory";
        redisFree(c);
        throw StoreError("cannot reach redis at " + host_ + ":" + std::to_string(port_) + ": " +
                         message);
    }
    // Bounds the wait for an answer; a timeout makes redisGetReply fail, and the Lease then closes
    // the connection.
    const timeval commandTimeout{kCommandTimeoutSeconds, 0};
    redisSetTimeout(c, commandTimeout);
    return c;
}

redisContext* RedisBoardStore::Acquire() {
    std::unique_lock lock(mutex_);
    // open_ counts idle, borrowed and still connecting connections together, so the pool cannot
    // grow past poolSize_.
    available_.wait(lock, [&] { return !idle_.empty() || open_ < poolSize_; });
    if (!idle_.empty()) {
        redisContext* c = idle_.back();
        idle_.pop_back();
        return c;
    }
    // The place is reserved under the lock and the connection made outside it, so a slow connect
    // does not block threads that return or take other connections.
    ++open_;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        // Gives the reserved place back and wakes one waiter, which may then try to connect
        // itself.
        lock.lock();
        --open_;
        available_.notify_one();
        throw;
    }
}

// A healthy connection stays counted in open_, a broken one gives up its place. Either way one
// waiting thread can go on.
void RedisBoardStore::Release(redisContext* context, bool healthy) {
    std::lock_guard lock(mutex_);
    if (healthy) {
        idle_.push_back(context);
    } else {
        redisFree(context);
        --open_;
    }
    available_.notify_one();
}

bool RedisBoardStore::CreatePlayer(const std::string& id, const std::string& tokenHash,
                                   const std::string& name) {
    Lease lease(*this);
    const std::string key = PlayerKey(id);
    lease.Append({"MULTI"});
    // HSETNX writes only absent fields, so a taken id keeps its token and name. The first EXEC
    // result is 1 only when this call stored the token.
    lease.Append({"HSETNX", key, "token", tokenHash});
    lease.Append({"HSETNX", key, "name", name});
    lease.Append({"EXEC"});
    // Skips the answers to MULTI and the two queued commands; the results themselves come with
    // EXEC.
    for (int i = 0; i < 3; ++i) lease.Next();
    Reply exec = lease.Next();
    if (exec->type != REDIS_REPLY_ARRAY || exec->elements < 1) throw StoreError("redis: no EXEC");
    return exec->element[0]->integer == 1;
}

std::optional<std::string> RedisBoardStore::TokenHash(const std::string& id) {
    Lease lease(*this);
    Reply r = lease.Command({"HGET", PlayerKey(id), "token"});
    // Redis answers nil for an unknown player, which is not a string.
    if (r->type != REDIS_REPLY_STRING) return std::nullopt;
    return std::string(r->str, r->len);
}

bool RedisBoardStore::SetName(const std::string& id, const std::string& name) {
    Lease lease(*this);
    const std::string key = PlayerKey(id);
    // Only a player that exists is renamed: a script keeps the check and the write together.
    Reply r = lease.Command({"EVAL",
                             "if redis.call('EXISTS', KEYS[1]) == 1 then "
                             "redis.call('HSET', KEYS[1], 'name', ARGV[1]) return 1 end return 0",
                             "1", key, name});
    return r->type == REDIS_REPLY_INTEGER && r->integer == 1;
}

ReportOutcome RedisBoardStore::ReportScore(const std::string& board, const std::string& playerId,
                                           int64_t value, const std::string& day) {
    Lease lease(*this);
    const std::string all = BoardKey(board, Scope::AllTime, day);
    const std::string today = BoardKey(board, Scope::Today, day);
    const std::string score = std::to_string(value);
    lease.Append({"MULTI"});
    // GT updates a member only when the new score is higher and still adds a new one: 300 against
    // a stored 500 changes nothing.
    lease.Append({"ZADD", all, "GT", score, playerId});
    lease.Append({"ZADD", today, "GT", score, playerId});
    // Each report restarts the expiry, so a day's board disappears kDayKeySeconds after its last
    // report.
    lease.Append({"EXPIRE", today, std::to_string(kDayKeySeconds)});
    lease.Append({"ZSCORE", all, playerId});
    lease.Append({"ZSCORE", today, playerId});
    lease.Append({"EXEC"});
    // Six answers precede EXEC: one for MULTI and five for the queued commands.
    for (int i = 0; i < 6; ++i) lease.Next();
    Reply exec = lease.Next();
    if (exec->type != REDIS_REPLY_ARRAY || exec->elements != 5)
        throw StoreError("redis: the report's transaction was not run");
    // The EXEC results follow the queue order: two ZADD, EXPIRE, then the two ZSCORE at 3 and 4.
    return ReportOutcome{ScoreOf(exec->element[3]), ScoreOf(exec->element[4])};
}

std::vector<BoardEntry> RedisBoardStore::Top(const std::string& board, Scope scope,
                                             const std::string& day, int count) {
    std::vector<BoardEntry> entries;
    if (count <= 0) return entries;
    Lease lease(*this);
    // The end index is inclusive, hence count - 1. Equal scores come in descending member order,
    // the tie order BoardStore asks for.
    Reply r = lease.Command(
        {"ZREVRANGE", BoardKey(board, scope, day), "0", std::to_string(count - 1), "WITHSCORES"});
    if (r->type != REDIS_REPLY_ARRAY) return entries;
    // WITHSCORES returns a flat list of member, score, member, score, so each entry takes two
    // elements.
    for (size_t i = 0; i + 1 < r->elements; i += 2) {
        BoardEntry e{std::string(r->element[i]->str, r->element[i]->len), "",
                     ScoreOf(r->element[i + 1]), 0};
        // Values 50, 40, 40, 30 get ranks 1, 2, 2, 4: a tie copies the rank before it, any other
        // entry takes its position.
        e.rank = (!entries.empty() && entries.back().value == e.value)
                     ? entries.back().rank
                     : static_cast<int64_t>(entries.size()) + 1;
        entries.push_back(std::move(e));
    }
    // All names are requested in one batch; the second loop must read exactly as many answers, in
    // the same order. A missing name leaves the field empty.
    for (const BoardEntry& e : entries) lease.Append({"HGET", PlayerKey(e.playerId), "name"});
    for (BoardEntry& e : entries) {
        Reply name = lease.Next();
        if (name->type == REDIS_REPLY_STRING) e.name.assign(name->str, name->len);
    }
    return entries;
}

std::optional<BoardEntry> RedisBoardStore::Entry(const std::string& board, Scope scope,
                                                 const std::string& day,
                                                 const std::string& playerId) {
    Lease lease(*this);
    const std::string key = BoardKey(board, scope, day);
    Reply score = lease.Command({"ZSCORE", key, playerId});
    if (score->type != REDIS_REPLY_STRING) return std::nullopt;
    BoardEntry e{playerId, "", ScoreOf(score.get()), 0};
    // "(" makes the lower bound exclusive: the count of strictly higher values.
    std::string above = std::to_string(e.value);
    above.insert(above.begin(), '(');
    // With scores 50, 40, 40, 30 and a value of 40, one score lies above, so the rank is 2, the
    // same as Top gives.
    lease.Append({"ZCOUNT", key, above, "+inf"});
    lease.Append({"HGET", PlayerKey(playerId), "name"});
    Reply higher = lease.Next();
    Reply name = lease.Next();
    e.rank = higher->integer + 1;
    if (name->type == REDIS_REPLY_STRING) e.name.assign(name->str, name->len);
    return e;
}

std::vector<Profile> RedisBoardStore::Profiles(const std::vector<std::string>& ids) {
    std::vector<Profile> profiles;
    if (ids.empty()) return profiles;
    Lease lease(*this);
    // Answers carry no id, so the two loops must run over the list in the same order. Unknown ids
    // are skipped, and a repeated id gives a repeated profile.
    for (const std::string& id : ids) lease.Append({"HGET", PlayerKey(id), "name"});
    for (const std::string& id : ids) {
        Reply name = lease.Next();
        if (name->type == REDIS_REPLY_STRING)
            profiles.push_back({id, std::string(name->str, name->len)});
    }
    return profiles;
}

}  // namespace boards
