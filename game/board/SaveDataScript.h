#pragma once
// Integer values that must reach the disk at once (the storage stack counts).
#include <string>

namespace hv {

struct SaveDataScript {
    static void IntSaveData(const std::string& key, int value);
    static int IntGetSaveData(const std::string& key);
};

}  // namespace hv
