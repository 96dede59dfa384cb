#pragma once
// Integer values that must reach the disk with the frame that changed them (the storage
// stack counts): each write asks the store for its end-of-frame flush.
#include <string>

namespace hv {

struct SaveDataScript {
    static void IntSaveData(const std::string& key, int value);
    static int IntGetSaveData(const std::string& key);
};

}  // namespace hv
