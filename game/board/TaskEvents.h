#pragma once
// The task event raised whenever board contents change, with the grid id. Listeners add
// their handler while shown and remove it while hidden, by the token they got.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hv {

class TaskEvents {
public:
    using Handler = std::function<void(int gridId)>;
    static std::uint64_t AddTaskProductDataUpdate(Handler h) {
        auto& l = Listeners();
        l.emplace_back(++NextToken(), std::move(h));
        return l.back().first;
    }
    static void RemoveTaskProductDataUpdate(std::uint64_t token) {
        auto& l = Listeners();
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it->first == token) {
                l.erase(it);
                return;
            }
    }
    static void TaskProductDataUpdate(int gridId) {
        auto copy = Listeners();  // a handler may remove itself
        for (auto& [token, h] : copy)
            if (h) h(gridId);
        ++RaisedCount();
    }
    static std::uint64_t& RaisedCount() {
        static std::uint64_t n = 0;
        return n;
    }

private:
    static std::vector<std::pair<std::uint64_t, Handler>>& Listeners() {
        static std::vector<std::pair<std::uint64_t, Handler>> l;
        return l;
    }
    static std::uint64_t& NextToken() {
        static std::uint64_t t = 0;
        return t;
    }
};

}  // namespace hv
