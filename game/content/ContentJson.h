#pragma once
// The typed reading of content JSON. Every read checks the value's type and range before
// taking it, records a ContentError naming the JSON path on any mismatch, and leaves the
// target at its start value; so one bad field gives one error and the rest still loads.
// Objects also report members that no reader asked for, which catches misspelt field
// names (the game's own spellings are unusual enough that this matters).
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/ContentDocument.h"
#include "game/content/ContentLoader.h"

namespace hv::content_json {

using json = Value;

// Errors of one file.
class FileErrors {
public:
    FileErrors(std::string file, std::vector<ContentError>& sink) : file_(std::move(file)), sink_(&sink) {}
    void Add(const std::string& path, std::string rule) const;
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<ContentError>* sink_;
};

// A JSON pointer, built up as the reader descends.
std::string Child(const std::string& path, std::string_view key);
std::string Child(const std::string& path, std::size_t index);

inline constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Free-standing reads of one value at `path`.
bool ReadBool(const FileErrors& e, const json& v, const std::string& path, bool& out);
bool ReadInt(const FileErrors& e, const json& v, const std::string& path, int& out, std::int64_t lo = kIntMin,
             std::int64_t hi = kIntMax);
bool ReadFloat(const FileErrors& e, const json& v, const std::string& path, float& out, double lo = -1e9,
               double hi = 1e9);
bool ReadString(const FileErrors& e, const json& v, const std::string& path, std::string& out, bool allowEmpty = true);
// The checks of those reads without a message, for a caller that writes the path of a
// refused value only then: true (and `out` set) when the value is taken.
bool TakeBool(const json& v, bool& out);
bool TakeInt(const json& v, int& out, std::int64_t lo, std::int64_t hi);
bool TakeFloat(const json& v, float& out, double lo, double hi);
bool TakeString(const json& v, std::string& out, bool allowEmpty);
// The same reads of element `index` of the array at `path`, the element's path written
// out only when it is refused.
bool ReadIntAt(const FileErrors& e, const json& v, const std::string& path, std::size_t index, int& out,
               std::int64_t lo = kIntMin, std::int64_t hi = kIntMax);
bool ReadFloatAt(const FileErrors& e, const json& v, const std::string& path, std::size_t index, float& out,
                 double lo = -1e9, double hi = 1e9);
bool TakeEnumValue(const json& v, std::span<const std::string_view> names, int& out);
// An enumeration written as its integer value or its member name.
bool ReadEnumValue(const FileErrors& e, const json& v, const std::string& path, std::span<const std::string_view> names,
                   int& out);

enum class Need { Optional, Required };

// One JSON object being read. Missing required members and members never asked for are
// reported when the reader finishes (destructor).
class ObjectReader {
public:
    // Reports an error (and reads nothing) when `v` is not an object.
    ObjectReader(const FileErrors& e, const json& v, std::string path);
    // The object at `parent`'s member `key` (or at element `index` of that member). Its
    // path is written out only when a message needs it, since most objects have no fault;
    // `parent` must outlive this reader (it is the enclosing one).
    ObjectReader(const FileErrors& e, const json& v, const ObjectReader& parent, std::string_view key);
    ObjectReader(const FileErrors& e, const json& v, const ObjectReader& parent, std::string_view key,
                 std::size_t index);
    ~ObjectReader();
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    bool ok() const { return object_ != nullptr; }
    const std::string& path() const;
    const FileErrors& errors() const { return *errors_; }

    // The member, or null when absent (an error when required).
    const json* Get(std::string_view key, Need need);
    std::string PathOf(std::string_view key) const { return Child(path(), key); }

    bool Bool(std::string_view key, bool& out, Need need = Need::Optional);
    bool Int(std::string_view key, int& out, std::int64_t lo = kIntMin, std::int64_t hi = kIntMax,
             Need need = Need::Optional);
    bool Float(std::string_view key, float& out, double lo = -1e9, double hi = 1e9, Need need = Need::Optional);
    bool String(std::string_view key, std::string& out, Need need = Need::Optional, bool allowEmpty = true);
    template <class E>
    bool Enum(std::string_view key, E& out, std::span<const std::string_view> names, Need need = Need::Optional) {
        const json* v = Get(key, need);
        int value = 0;
        if (!v || !(TakeEnumValue(*v, names, value) || ReadEnumValue(*errors_, *v, PathOf(key), names, value)))
            return false;
        out = static_cast<E>(value);
        return true;
    }
    // The member as an array, or null (with an error when it is present but not an array).
    const json* Array(std::string_view key, Need need = Need::Optional);
    bool IntArray(std::string_view key, std::vector<int>& out, std::int64_t lo = kIntMin, std::int64_t hi = kIntMax,
                  Need need = Need::Optional);
    bool StringArray(std::string_view key, std::vector<std::string>& out, Need need = Need::Optional);

private:
    void Open(const json& v);
    bool Asked(std::size_t i) const { return i < 64 ? (askedBits_ >> i) & 1u : askedMore_[i - 64]; }

    const FileErrors* errors_;
    const json* object_ = nullptr;
    // The path, or how to write it: the parent's path, the member's key, the index.
    mutable std::string path_;
    mutable const ObjectReader* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool indexed_ = false;
    // Members asked for, in the object's order: the first 64 in a word, any more beside.
    std::uint64_t askedBits_ = 0;
    std::vector<bool> askedMore_;
};

}  // namespace hv::content_json
