#include "game/content/ContentJson.h"

#include <algorithm>
#include <cmath>

namespace hv::content_json {

namespace {
// Integers are tested before numbers because is_number() is true for them too.
std::string TypeName(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "an unknown value";
}
}  // namespace

// The root's path is the empty string, which would be invisible in a report, so it is shown as
// "/". The method can be const because the list is reached through a pointer.
void FileErrors::Add(const std::string& path, std::string rule) const {
    sink_->push_back(ContentError{file_, path.empty() ? std::string("/") : path, std::move(rule)});
}

// Escapes the key as JSON Pointer requires, so a slash inside a key is not taken for a level:
// "a/b~c" becomes "a~1b~0c". Working character by character keeps the "~" of an added "~1" from
// being escaped again.
std::string Child(const std::string& path, std::string_view key) {
    std::string out = path;
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// The checks of each read, without its message: readers of objects take a value this
// way and build the member's path only when it is refused, because a path is a string
// and most reads succeed.
bool TakeBool(const json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.boolean();
    return true;
}

// Writes to out only on success. The bounds are inclusive and are checked in the value's own
// 64-bit or double form, before it is narrowed to int.
bool TakeInt(const json& v, int& out, std::int64_t lo, std::int64_t hi) {
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.unsigned_value();
        // The lower bound is compared only when positive. Cast to unsigned, a lo of -1 would
        // become the largest 64-bit value and refuse nearly everything, while an unsigned value
        // cannot be below a negative bound anyway.
        if (u > static_cast<std::uint64_t>(hi) || (lo > 0 && u < static_cast<std::uint64_t>(lo))) return false;
        out = static_cast<int>(u);
        return true;
    }
    // is_number_integer() is true for unsigned values too, but those have already returned above,
    // so the signed field is the one in use.
    if (v.is_number_integer()) {
        const std::int64_t i = v.integer_value();
        if (i < lo || i > hi) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        // 3.0 is accepted (hand-edited files and some tools write whole numbers that way); 3.5 is not.
        const double d = v.number();
        if (std::isfinite(d) && std::floor(d) == d && d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return false;
}

// Accepts integers as well as fractions. The range is compared as a double, before the value is
// rounded to float.
bool TakeFloat(const json& v, float& out, double lo, double hi) {
    if (!v.is_number()) return false;
    const double d = v.number();
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = static_cast<float>(d);
    return true;
}

bool TakeString(const json& v, std::string& out, bool allowEmpty) {
    if (!v.is_string() || (!allowEmpty && v.text().empty())) return false;
    out = v.text();
    return true;
}

bool ReadBool(const FileErrors& e, const json& v, const std::string& path, bool& out) {
    if (TakeBool(v, out)) return true;
    e.Add(path, "must be true or false, found " + TypeName(v));
    return false;
}

// The value is checked again by TakeInt, so this works both as a stand-alone read and as the
// reporting step after an earlier refusal.
bool ReadInt(const FileErrors& e, const json& v, const std::string& path, int& out, std::int64_t lo, std::int64_t hi) {
    if (TakeInt(v, out, lo, hi)) return true;
    const std::string range = " from " + std::to_string(lo) + " to " + std::to_string(hi);
    // An integer that was refused can only be out of range, so naming its type would not help. For
    // 3.5 or a text, the type found is added.
    if (v.is_number_integer())
        e.Add(path, "must be a whole number" + range);
    else
        e.Add(path, "must be a whole number" + range + ", found " + TypeName(v));
    return false;
}

bool ReadFloat(const FileErrors& e, const json& v, const std::string& path, float& out, double lo, double hi) {
    if (TakeFloat(v, out, lo, hi)) return true;
    if (!v.is_number())
        e.Add(path, "must be a number, found " + TypeName(v));
    else
        e.Add(path, "must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return false;
}

bool ReadString(const FileErrors& e, const json& v, const std::string& path, std::string& out, bool allowEmpty) {
    if (TakeString(v, out, allowEmpty)) return true;
    if (!v.is_string())
        e.Add(path, "must be a text, found " + TypeName(v));
    else
        e.Add(path, "must not be empty");
    return false;
}

bool ReadIntAt(const FileErrors& e, const json& v, const std::string& path, std::size_t index, int& out,
               std::int64_t lo, std::int64_t hi) {
    return TakeInt(v, out, lo, hi) || ReadInt(e, v, Child(path, index), out, lo, hi);
}

bool ReadFloatAt(const FileErrors& e, const json& v, const std::string& path, std::size_t index, float& out, double lo,
                 double hi) {
    return TakeFloat(v, out, lo, hi) || ReadFloat(e, v, Child(path, index), out, lo, hi);
}

bool TakeEnumValue(const json& v, std::span<const std::string_view> names, int& out) {
    if (v.is_string()) {
        const std::string_view s = v.text();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == s) {
                out = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
    return TakeInt(v, out, 0, static_cast<std::int64_t>(names.size()) - 1);
}

bool ReadEnumValue(const FileErrors& e, const json& v, const std::string& path, std::span<const std::string_view> names,
                   int& out) {
    if (v.is_string()) {
        if (TakeEnumValue(v, names, out)) return true;
        const std::string_view s = v.text();
        std::string known;
        for (std::size_t i = 0; i < names.size() && i < 8; ++i) known += (i ? ", " : "") + std::string(names[i]);
        if (names.size() > 8) known += ", ...";
        e.Add(path, "unknown name \"" + std::string(s) + "\" (known: " + known + ")");
        return false;
    }
    return ReadInt(e, v, path, out, 0, static_cast<std::int64_t>(names.size()) - 1);
}

ObjectReader::ObjectReader(const FileErrors& e, const json& v, std::string path) : errors_(&e), path_(std::move(path)) {
    Open(v);
}

ObjectReader::ObjectReader(const FileErrors& e, const json& v, const ObjectReader& parent, std::string_view key)
    : errors_(&e), parent_(&parent), key_(key) {
    Open(v);
}

ObjectReader::ObjectReader(const FileErrors& e, const json& v, const ObjectReader& parent, std::string_view key,
                           std::size_t index)
    : errors_(&e), parent_(&parent), key_(key), index_(index), indexed_(true) {
    Open(v);
}

void ObjectReader::Open(const json& v) {
    if (v.is_object()) {
        object_ = &v;
        if (v.size() > 64) askedMore_.assign(v.size() - 64, false);
    } else {
        errors_->Add(path(), "must be an object, found " + TypeName(v));
    }
}

const std::string& ObjectReader::path() const {
    if (parent_) {
        path_ = indexed_ ? Child(parent_->PathOf(key_), index_) : parent_->PathOf(key_);
        parent_ = nullptr;
    }
    return path_;
}

ObjectReader::~ObjectReader() {
    if (!object_) return;
    // Most objects had every member asked for: told by one comparison, not a walk.
    const std::size_t n = object_->size();
    if (n <= 64 && askedBits_ == (n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1)) return;
    for (const Member& m : *object_) {
        if (!Asked(static_cast<std::size_t>(&m - object_->begin()))) {
            errors_->Add(Child(path(), m.key), "unknown field (check its spelling)");
        }
    }
}

const json* ObjectReader::Get(std::string_view key, Need need) {
    if (!object_) return nullptr;
    const Member* m = object_->FindMember(key);
    if (!m) {
        if (need == Need::Required) errors_->Add(Child(path(), key), "required field is missing");
        return nullptr;
    }
    const auto i = static_cast<std::size_t>(m - object_->begin());
    if (i < 64)
        askedBits_ |= std::uint64_t{1} << i;
    else
        askedMore_[i - 64] = true;
    return m->value;
}

bool ObjectReader::Bool(std::string_view key, bool& out, Need need) {
    const json* v = Get(key, need);
    // The path is built only when TakeBool refuses. ReadBool then repeats the check, records the
    // message and returns false. Int, Float and String below follow the same pattern.
    return v && (TakeBool(*v, out) || ReadBool(*errors_, *v, PathOf(key), out));
}

bool ObjectReader::Int(std::string_view key, int& out, std::int64_t lo, std::int64_t hi, Need need) {
    const json* v = Get(key, need);
    return v && (TakeInt(*v, out, lo, hi) || ReadInt(*errors_, *v, PathOf(key), out, lo, hi));
}

bool ObjectReader::Float(std::string_view key, float& out, double lo, double hi, Need need) {
    const json* v = Get(key, need);
    return v && (TakeFloat(*v, out, lo, hi) || ReadFloat(*errors_, *v, PathOf(key), out, lo, hi));
}

bool ObjectReader::String(std::string_view key, std::string& out, Need need, bool allowEmpty) {
    const json* v = Get(key, need);
    return v && (TakeString(*v, out, allowEmpty) || ReadString(*errors_, *v, PathOf(key), out, allowEmpty));
}

const json* ObjectReader::Array(std::string_view key, Need need) {
    const json* v = Get(key, need);
    if (!v) return nullptr;
    if (!v->is_array()) {
        errors_->Add(PathOf(key), "must be an array, found " + TypeName(*v));
        return nullptr;
    }
    return v;
}

// All or nothing for the target, but every bad element is reported. For [1,"x",3] one error names
// index 1, the loop goes on to 3, and out keeps its previous contents. An empty array succeeds and
// clears out.
bool ObjectReader::IntArray(std::string_view key, std::vector<int>& out, std::int64_t lo, std::int64_t hi, Need need) {
    const json* a = Array(key, need);
    if (!a) return false;
    std::vector<int> values;
    bool ok = true;
    for (std::size_t i = 0; i < a->size(); ++i) {
        int value = 0;
        if (TakeInt((*a)[i], value, lo, hi) || ReadInt(*errors_, (*a)[i], Child(PathOf(key), i), value, lo, hi))
            values.push_back(value);
        else
            ok = false;
    }
    if (ok) out = std::move(values);
    return ok;
}

// Follows the same all-or-nothing rule as IntArray(). Empty strings are accepted as elements, so
// only a value that is not a text is refused.
bool ObjectReader::StringArray(std::string_view key, std::vector<std::string>& out, Need need) {
    const json* a = Array(key, need);
    if (!a) return false;
    std::vector<std::string> values;
    bool ok = true;
    for (std::size_t i = 0; i < a->size(); ++i) {
        std::string value;
        if (TakeString((*a)[i], value, true) || ReadString(*errors_, (*a)[i], Child(PathOf(key), i), value))
            values.push_back(std::move(value));
        else
            ok = false;
    }
    if (ok) out = std::move(values);
    return ok;
}

}  // namespace hv::content_json
