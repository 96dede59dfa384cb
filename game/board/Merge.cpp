#include "game/board/Merge.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

namespace {

// Equal records whose texts are equal too: a float's zero of either sign compares equal,
// yet one is written 0.0 and the other -0.0.
bool SameText(const Merge& a, const Merge& b) {
    return a == b && std::signbit(a.ThrowerEnergyRegainSpeed) == std::signbit(b.ThrowerEnergyRegainSpeed) &&
           std::signbit(a.ThrowerEnergyFillTime) == std::signbit(b.ThrowerEnergyFillTime) &&
           std::signbit(a.TimeLeft) == std::signbit(b.TimeLeft);
}
bool SameText(const SlotInfo& a, const SlotInfo& b) { return a == b; }

// A default record's text, written once for the run: the empty cells of every set hold
// one, and a board has a dozen sets.
template <class T>
bool AppendDefault(std::string& out, const T& record) {
    static const T kDefault{};
    if (!SameText(record, kDefault)) return false;
    static const std::string kText = [] {
        std::string t;
        json_detail::TextOut o(t);
        json_detail::AppendJson(o, kDefault);
        o.Finish();
        return t;
    }();
    out += kText;
    return true;
}

// The texts of a list's elements: each distinct one written once, in `text`, and where
// each element's text lies in it. An element equal to one of the last few distinct ones
// takes that one's text. Kept from one call to the next, so its room is made once.
struct Pieces {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset and size, by element
    std::size_t listSize = 0;                                // "[...]" with its commas

    template <class T>
    void Collect(const std::vector<T>& list) {
        text.clear();
        spans.clear();
        struct Written {
            const T* record = nullptr;
            std::size_t span = 0;
        };
        // A handful is enough for the board's sets: one or two kinds of empty cell and the
        // record just written. Placed round robin, so a board of distinct items costs a
        // few comparisons per record and no more.
        std::array<Written, 4> seen{};
        std::size_t next = 0;
        listSize = list.empty() ? 2 : list.size() + 1;
        for (const T& record : list) {
            const Written* hit = nullptr;
            for (const Written& w : seen)
                if (w.record && SameText(*w.record, record)) {
                    hit = &w;
                    break;
                }
            if (hit) {
                spans.push_back(spans[hit->span]);
            } else {
                const std::size_t at = text.size();
                if (!AppendDefault(text, record)) {
                    json_detail::TextOut out(text);
                    json_detail::AppendJson(out, record);
                    out.Finish();
                }
                seen[next] = {&record, spans.size()};
                next = (next + 1) % seen.size();
                spans.emplace_back(at, text.size() - at);
            }
            listSize += spans.back().second;
        }
    }
    void AppendTo(std::string& out) const {
        out += '[';
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (i) out += ',';
            out.append(text, spans[i].first, spans[i].second);
        }
        out += ']';
    }
};

}  // namespace

std::string SetItemsText(const SetItems& items) {
    try {
        thread_local Pieces merge, slot;
        merge.Collect(items.merge);
        slot.Collect(items.Slot);
        static constexpr std::string_view kMerge = "{\"merge\":", kSlot = ",\"Slot\":";
        std::string text;
        // The whole text in one block, of its exact size.
        text.reserve(kMerge.size() + merge.listSize + kSlot.size() + slot.listSize + 1);
        text += kMerge;
        merge.AppendTo(text);
        text += kSlot;
        slot.AppendTo(text);
        text += '}';
        return text;
    } catch (...) {
        return {};  // only running out of memory gets here, as with ToJsonText
    }
}

}  // namespace hv
