#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// An event with any number of subscribers, raised by the ad service on the main loop.
// Subscribe returns a handle for Unsubscribe. A subscriber may subscribe or unsubscribe
// others while the event is raised: the raise goes through a snapshot.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    int SubscriberCount() const { return static_cast<int>(handlers_.size()); }
    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& [id, h] : snapshot) h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};
