#pragma once
#include <functional>
#include <vector>

namespace engine::ui {

// Calls every callback of a list with the same arguments. Each is copied before its call, so
// a callback may add callbacks to the list (they run from the next time on).
template <class... Args>
void CallAll(const std::vector<std::function<void(Args...)>>& list, Args... args) {
    for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i)
        if (auto f = list[i]) f(args...);
}

}  // namespace engine::ui
