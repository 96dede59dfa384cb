// Placeholder until the store's file format lands: memory only.
#include "engine/persist/PrefStore.h"

namespace hv {
PrefStore::PrefStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }
int PrefStore::GetInt(const std::string& key, int missing) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : missing;
}
float PrefStore::GetFloat(const std::string& key, float missing) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : missing;
}
std::string PrefStore::GetString(const std::string& key, const std::string& missing) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second) : missing;
}
void PrefStore::SetInt(const std::string& key, int value) { values_[key] = value; }
void PrefStore::SetFloat(const std::string& key, float value) { values_[key] = value; }
void PrefStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
void PrefStore::DeleteKey(const std::string& key) { values_.erase(key); }
void PrefStore::DeleteAll() { values_.clear(); }
bool PrefStore::Flush() { ++flushCount_; return true; }
std::filesystem::path PrefStore::filePath() const { return folder_ / "prefs.dat"; }
bool PrefStore::Load(const std::filesystem::path&) { return true; }
}  // namespace hv
