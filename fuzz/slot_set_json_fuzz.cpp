// A slot set's save: the JSON of its item records and cell states, read back leniently
// (missing, unknown and mistyped members are skipped). Whatever a text reads as must
// write and read back as the same slot set, because the next save writes exactly that.
// The same bytes are also taken as a slot set's field values and written first, so every
// int, float bit pattern and category value goes through the writer.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/json/JsonRecord.h"
#include "game/board/Merge.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Field by field, so that a writer and a reader that are wrong in the same way (a float
// widened with all its binary digits, say) are still caught.
bool SameMerge(const hv::Merge& a, const hv::Merge& b) {
    return a.StartThrowItem == b.StartThrowItem && a.ThrowerDestroyCheck == b.ThrowerDestroyCheck &&
           a.MainItemIndex == b.MainItemIndex && a.ThrowerIndex == b.ThrowerIndex &&
           a.ItemTypeIndex == b.ItemTypeIndex && a.MergeLevelIndex == b.MergeLevelIndex && a.GridID == b.GridID &&
           a.ThrowerCurrentLife == b.ThrowerCurrentLife && a.ThrowerTotalLife == b.ThrowerTotalLife &&
           SameBits(a.ThrowerEnergyRegainSpeed, b.ThrowerEnergyRegainSpeed) &&
           SameBits(a.ThrowerEnergyFillTime, b.ThrowerEnergyFillTime) && a.Empty == b.Empty && a.IAmLock == b.IAmLock &&
           a.IAmStore == b.IAmStore && a.IAMCoverd == b.IAMCoverd && a.counter == b.counter &&
           SameBits(a.TimeLeft, b.TimeLeft) && a.FirstTimeDataSet == b.FirstTimeDataSet &&
           a.TimerSaveCheck == b.TimerSaveCheck && a.itemcategory == b.itemcategory;
}

// Written and read again, a slot set gives the same text and the same values.
void RequireReadsBack(const hv::SetItems& items) {
    std::string text = hv::ToJsonText(items);
    hv::SetItems back;
    back.merge.resize(3);  // reading replaces vectors whole, whatever was there
    if (!hv::FromJsonText(text, back) || hv::ToJsonText(back) != text) std::abort();
    if (back.merge.size() != items.merge.size() || back.Slot.size() != items.Slot.size()) std::abort();
    for (std::size_t i = 0; i < items.merge.size(); ++i)
        if (!SameMerge(back.merge[i], items.merge[i])) std::abort();
    for (std::size_t i = 0; i < items.Slot.size(); ++i)
        if (back.Slot[i].Empty != items.Slot[i].Empty) std::abort();
}

float FloatFrom(FuzzedDataProvider& in) {
    std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // JSON has no infinities or NaNs: a timer never holds one, and one written would read
    // back as the field's start value.
    return std::isfinite(f) ? f : 0.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    hv::SetItems read;
    const std::string before = hv::ToJsonText(read);
    if (hv::FromJsonText(text, read))
        RequireReadsBack(read);
    else if (hv::ToJsonText(read) != before)
        std::abort();  // a refused text leaves the set alone

    FuzzedDataProvider in(data, size);
    hv::SetItems made;  // a few records cover every field; more would only slow each run
    while (in.remaining_bytes() > 0 && made.merge.size() < 8) {
        hv::Merge m;
        m.StartThrowItem = in.ConsumeBool();
        m.ThrowerDestroyCheck = in.ConsumeBool();
        m.MainItemIndex = in.ConsumeIntegral<int>();
        m.ThrowerIndex = in.ConsumeIntegral<int>();
        m.ItemTypeIndex = in.ConsumeIntegral<int>();
        m.MergeLevelIndex = in.ConsumeIntegral<int>();
        m.GridID = in.ConsumeIntegral<int>();
        m.ThrowerCurrentLife = in.ConsumeIntegral<int>();
        m.ThrowerTotalLife = in.ConsumeIntegral<int>();
        m.ThrowerEnergyRegainSpeed = FloatFrom(in);
        m.ThrowerEnergyFillTime = FloatFrom(in);
        m.Empty = in.ConsumeBool();
        m.IAmLock = in.ConsumeBool();
        m.IAmStore = in.ConsumeBool();
        m.IAMCoverd = in.ConsumeBool();
        m.counter = in.ConsumeIntegral<int>();
        m.TimeLeft = FloatFrom(in);
        m.FirstTimeDataSet = in.ConsumeBool();
        m.TimerSaveCheck = in.ConsumeBool();
        m.itemcategory = static_cast<hv::ItemsCategory>(in.ConsumeIntegral<std::int32_t>());
        made.merge.push_back(m);
        made.Slot.push_back({in.ConsumeBool()});
    }
    RequireReadsBack(made);
    return 0;
}
