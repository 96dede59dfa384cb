#include "game/board/Merge.h"

#include <array>
#include <cmath>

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

// Appends "[e0,e1,...]" for the elements of `list`, copying the text of an element equal
// to one of the last few distinct ones already written.
template <class T>
void AppendList(std::string& text, const std::vector<T>& list, std::size_t roomAfter) {
    struct Written {
        const T* record = nullptr;
        std::size_t at = 0;
        std::size_t size = 0;
    };
    // A handful is enough for the board's sets: one or two kinds of empty cell and the
    // record just written. Placed round robin, so a board of distinct items costs a few
    // comparisons per record and no more.
    std::array<Written, 4> seen{};
    std::size_t next = 0;
    text += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        const T& record = list[i];
        const Written* hit = nullptr;
        for (const Written& w : seen)
            if (w.record && SameText(*w.record, record)) {
                hit = &w;
                break;
            }
        if (hit) {
            // From within the text itself: append takes care of a source inside its own
            // buffer when it has to grow.
            text.append(text, hit->at, hit->size);
            continue;
        }
        const std::size_t at = text.size();
        {
            json_detail::TextOut out(text);
            json_detail::AppendJson(out, record);
            out.Finish();
        }
        seen[next] = {&record, at, text.size() - at};
        // Room for the rest once the first record shows how long one is: the text then
        // takes one block instead of growing a step at a time.
        if (i == 0) text.reserve(text.size() + (list.size() - 1) * (text.size() - at + 1) + roomAfter);
        next = (next + 1) % seen.size();
    }
    text += ']';
}

}  // namespace

std::string SetItemsText(const SetItems& items) {
    try {
        std::string text;
        // A cell's state is {"Empty":false} at most, and a comma.
        const std::size_t slotRoom = 16 * items.Slot.size() + 16;
        text += "{\"merge\":";
        AppendList(text, items.merge, slotRoom);
        text += ",\"Slot\":";
        AppendList(text, items.Slot, 2);
        text += '}';
        return text;
    } catch (...) {
        return {};  // only running out of memory gets here, as with ToJsonText
    }
}

}  // namespace hv
