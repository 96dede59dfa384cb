/*
 * Stores an integer and requests a flush in the same call; a key that was never written reads as
 * 0.
 */
#include "game/board/SaveDataScript.h"

#include "engine/core/Engine.h"

namespace hv {

void SaveDataScript::IntSaveData(const std::string& key, int value) {
    auto& store = Engine::Current()->prefs();
    store.SetInt(key, value);
    store.RequestFlush();
}

int SaveDataScript::IntGetSaveData(const std::string& key) { return Engine::Current()->prefs().GetInt(key, 0); }

}  // namespace hv
