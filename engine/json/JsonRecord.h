#pragma once
// Records (plain structs with public fields) to and from JSON text, with each record's
// fields named once:
//
//     struct Slot { int item = -1; float timer = 0; std::vector<int> extras; };
//     HV_JSON_FIELDS(Slot, item, timer, extras)   // at namespace scope, next to Slot
//
//     std::string text = hv::ToJsonText(slot);    // {"item":3,"timer":0.1,"extras":[]}
//     hv::FromJsonText(text, slot);
//
// Writing follows the shapes saves depend on: members in field order under their field
// names, enumerations as their integer values, floats as the shortest text that reads
// back as the same float (0.1f is written 0.1), no whitespace.
//
// Reading is lenient, because saves outlive the code that wrote them: a member missing
// from the text keeps the value the record already had, unknown members are ignored, and
// a member of the wrong type (or a number that does not fit) is ignored too. Only text
// that is not JSON, nests deeper than kMaxJsonDepth, or is not the right kind of JSON at
// the top, is refused; FromJsonText then returns false and leaves the record as it was.
// Nothing here throws.
//
// Supported field types: bool, integers, enumerations, float, double, std::string,
// std::vector of any supported type, and records declared with HV_JSON_FIELDS.
//
// A record without a default constructor is read through a factory it writes itself:
//     static std::optional<Reward> FromJson(const hv::OrderedJson& json);
// (return nothing to refuse the value). It is used wherever such a record is read, as a
// top-level value, a member or a vector element. hv::FromJsonValue reads members in the
// same lenient way, so a factory stays short. HV_JSON_FIELDS still provides the writing.
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonLimits.h"

namespace hv {

using OrderedJson = nlohmann::ordered_json;

namespace json_detail {

template <typename T>
concept WritableRecord = requires(OrderedJson& j, const T& v) {
    HvJsonWriteFields(j, v);
};
template <typename T>
concept ReadableRecord = requires(const OrderedJson& j, T& v) {
    HvJsonReadFields(j, v);
};
// Where AppendJson writes: pieces collect in a block of its own and reach the string a
// block at a time. A record is mostly short names and numbers, and the string's own
// append (out of line, checking its room each time) costs more than such a piece. Call
// Finish() once the text is whole.
class TextOut {
public:
    explicit TextOut(std::string& text) : text_(text) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    void append(const char* p, std::size_t n) {
        if (n > kBlock - used_) {
            Finish();
            if (n > kBlock) {
                text_.append(p, n);
                return;
            }
        }
        std::memcpy(block_ + used_, p, n);
        used_ += n;
    }
    // A literal: its length is known when compiling, so the copy is a few moves in place.
    template <std::size_t N>
    void Literal(const char (&text)[N]) {
        static_assert(N - 1 <= kBlock);
        if (N - 1 > kBlock - used_) Finish();
        std::memcpy(block_ + used_, text, N - 1);
        used_ += N - 1;
    }
    // Kept in line at every call (a record's commas, a digit): called out of line, the
    // call costs more than the character.
    [[gnu::always_inline]] TextOut& operator+=(char c) {
        if (used_ == kBlock) [[unlikely]]
            Finish();
        block_[used_++] = c;
        return *this;
    }
    TextOut& operator+=(std::string_view text) {
        append(text.data(), text.size());
        return *this;
    }
    void Finish() {
        text_.append(block_, used_);
        used_ = 0;
    }

private:
    static constexpr std::size_t kBlock = 256;
    std::string& text_;
    std::size_t used_ = 0;
    char block_[kBlock];
};

template <typename T>
concept AppendableRecord = requires(TextOut& out, const T& v) {
    HvJsonAppendFields(out, v);
};
// Any of the library's JSON value types: records read from the ordered one the saves use
// and from the plain one content files are kept in alike.
template <typename J>
concept AnyJson = nlohmann::detail::is_basic_json<J>::value;
template <typename T>
concept HasFactory = requires(const OrderedJson& j) {
    { T::FromJson(j) } -> std::same_as<std::optional<T>>;
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename>
inline constexpr bool kUnsupported = false;

// A float widened directly to double writes all of its binary digits (0.1f becomes
// 0.10000000149011612). Going through the float's shortest text gives the double that
// prints as that text instead.
inline double FloatToDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double result = 0;
    std::from_chars(text, written.ptr, result);
    return result;
}

// The reverse goes through the double's shortest text too. Narrowing the double with a
// cast would round twice (decimal to double, double to float), and for a few floats,
// such as 7.038531e-26f, that lands on the neighbouring float.
inline bool DoubleToFloat(double value, float& out) {
    if (!std::isfinite(value)) return false;
    // A whole number a float holds exactly, as most designer and saved values are: its
    // shortest text is its digits, which read back as that same float.
    if (std::fabs(value) < 16777216.0 && std::trunc(value) == value) {
        out = static_cast<float>(value);
        return true;
    }
    char text[40];
    auto written = std::to_chars(text, text + sizeof text, value);
    float result = 0;
    auto [end, ec] = std::from_chars(text, written.ptr, result);
    if (ec != std::errc() || end != written.ptr) return false;  // outside the float range
    out = result;
    return true;
}

template <std::integral I, AnyJson Json>
bool ReadInteger(const Json& j, I& out) {
    if (j.is_number_unsigned()) {
        auto v = j.template get<std::uint64_t>();
        if (!std::in_range<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.template get<std::int64_t>();
        if (!std::in_range<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    return false;
}

}  // namespace json_detail

// The JSON value of a supported value, in the record shapes described above.
template <typename T>
OrderedJson ToJsonValue(const T& value) {
    using namespace json_detail;
    if constexpr (std::is_same_v<T, bool>) {
        return OrderedJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        return OrderedJson(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return OrderedJson(FloatToDouble(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return OrderedJson(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return OrderedJson(std::string(std::string_view(value)));
    } else if constexpr (IsVector<T>::value) {
        OrderedJson array = OrderedJson::array();
        // The element type is named so that vector<bool>'s proxies read as plain bools.
        for (const typename T::value_type& element : value) array.push_back(ToJsonValue(element));
        return array;
    } else if constexpr (WritableRecord<T>) {
        OrderedJson object;
        HvJsonWriteFields(object, value);
        return object;
    } else {
        static_assert(kUnsupported<T>, "declare the record's fields with HV_JSON_FIELDS");
    }
}

template <typename T, json_detail::AnyJson Json>
bool FromJsonValue(const Json& json, T& out);

namespace json_detail {

template <typename T, AnyJson Json>
std::optional<T> MakeFromJson(const Json& json) {
    if constexpr (HasFactory<T>) {
        if constexpr (std::is_same_v<Json, OrderedJson>)
            return T::FromJson(json);
        else
            return T::FromJson(OrderedJson(json));
    } else {
        static_assert(std::is_default_constructible_v<T>,
                      "a record without a default constructor needs a static FromJson factory");
        T value{};
        if (!FromJsonValue(json, value)) return std::nullopt;
        return value;
    }
}

// One member of a record: absent, mistyped or throwing (a hand-written factory may use
// json.at) all leave the field as it was.
// The name is looked up as a view of the field's literal: its length is known, so a
// member of another length is passed over without reading its name, and no key string is
// made for the look-up.
template <typename T, AnyJson Json, std::size_t N>
void ReadField(const Json& object, const char (&name)[N], T& field) {
    auto it = object.find(std::string_view(name, N - 1));
    if (it == object.end()) return;
    try {
        FromJsonValue(*it, field);
    } catch (...) {
    }
}

template <typename T>
void WriteField(OrderedJson& object, const char* name, const T& field) {
    object[name] = ToJsonValue(field);
}

// A double as the library writes it: the same shortest digits and the same layout
// ("0.0", "1.0", "1e+20"), and null for what JSON cannot hold.
inline void AppendDouble(TextOut& out, double value) {
    if (!std::isfinite(value)) {
        out.Literal("null");
        return;
    }
    char text[64];
    char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
    out.append(text, static_cast<std::size_t>(end - text));
}

template <std::integral I>
void AppendInteger(TextOut& out, I value) {
    // One digit, as most of a save's numbers are (indices, flags, zeros), is one character.
    if (static_cast<std::make_unsigned_t<I>>(value) < 10u) {
        out += static_cast<char>('0' + static_cast<int>(value));
        return;
    }
    char text[24];
    auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, static_cast<std::size_t>(written.ptr - text));
}

// Plain printable ASCII is written as it stands; anything that needs escaping or a check
// of its UTF-8 goes through the library's own writer.
inline void AppendString(TextOut& out, std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
            out += OrderedJson(std::string(text)).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

template <typename T>
void AppendJson(TextOut& out, const T& value);

// `key` is the member's name already quoted and followed by its colon, one literal made
// by HV_JSON_FIELDS, so it goes in as one append of a length known when compiling.
template <typename T, std::size_t N>
void AppendField(TextOut& out, bool& first, const char (&key)[N], const T& field) {
    if (!first) out += ',';
    first = false;
    out.Literal(key);
    AppendJson(out, field);
}

// A float holding a whole number of modest size: its shortest text reads back as that
// same whole number, which the library writes as its digits and ".0". Saves are full of
// them (indices, lives, timers at zero), and this skips the float's trip through text.
inline bool AppendWholeFloat(TextOut& out, float value) {
    if (!(value > -1e6f && value < 1e6f)) return false;  // NaN falls out here too
    const auto whole = static_cast<std::int32_t>(value);
    if (static_cast<float>(whole) != value || (whole == 0 && std::signbit(value))) return false;
    AppendInteger(out, whole);
    out.Literal(".0");
    return true;
}

// The compact text ToJsonValue(value).dump() gives, written straight into `out` without
// building the tree first: saves write every slot set at start-up and on each change.
template <typename T>
void AppendJson(TextOut& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value)
            out.Literal("true");
        else
            out.Literal("false");
    } else if constexpr (std::is_enum_v<T>) {
        AppendInteger(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        if (!AppendWholeFloat(out, value)) AppendDouble(out, FloatToDouble(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendDouble(out, static_cast<double>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        AppendInteger(out, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        AppendString(out, std::string_view(value));
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const typename T::value_type& element : value) {
            if (!first) out += ',';
            first = false;
            AppendJson(out, element);
        }
        out += ']';
    } else if constexpr (AppendableRecord<T>) {
        out += '{';
        HvJsonAppendFields(out, value);
        out += '}';
    } else {
        out += ToJsonValue(value).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    }
}

// Reading text in the exact shape AppendJson writes, without building a tree: members in
// field order under their names, every field present, no whitespace, numbers and strings
// only in forms whose value the library's parser would give the same way. Any other text
// (older saves, hand edits, anything unusual) makes a scan give up, and the text is then
// read through the parser as before, so the result is always the one the parser gives.
struct TextScanner {
    const char* at;
    const char* end;
    int depth = 0;

    bool Take(char c) {
        if (at == end || *at != c) return false;
        ++at;
        return true;
    }
    bool TakeWord(std::string_view word) {
        if (static_cast<std::size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    // A JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?. Returns where it ends (or
    // nullptr), and whether it had a fraction or an exponent.
    const char* Number(bool& real) const {
        const char* p = at;
        real = false;
        if (p != end && *p == '-') ++p;
        if (p == end || !Digit(*p)) return nullptr;
        if (*p == '0') {
            ++p;
        } else {
            while (p != end && Digit(*p)) ++p;
        }
        if (p != end && *p == '.') {
            ++p;
            if (p == end || !Digit(*p)) return nullptr;
            while (p != end && Digit(*p)) ++p;
            real = true;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != end && (*p == '+' || *p == '-')) ++p;
            if (p == end || !Digit(*p)) return nullptr;
            while (p != end && Digit(*p)) ++p;
            real = true;
        }
        return p;
    }
};

// Only a few levels: the saves nest three deep, and deeper text goes to the parser, which
// applies the depth limit.
inline constexpr int kMaxScanDepth = 16;

template <typename T>
concept ScannableRecord = requires(TextScanner& in, T& v) {
    HvJsonScanFields(in, v);
};

template <typename T>
bool ScanJson(TextScanner& in, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (in.TakeWord("true")) return out = true, true;
        if (in.TakeWord("false")) return out = false, true;
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ScanJson(in, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // An integer only: the parser reads "1.0" or "1e2" as a real number, which an
        // integer field does not take. One that does not fit is left to the parser too.
        bool real = false;
        const char* stop = in.Number(real);
        if (!stop || real) return false;
        T value{};
        auto [ptr, ec] = std::from_chars(in.at, stop, value);
        if (ec != std::errc() || ptr != stop) return false;
        out = value;
        in.at = stop;
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        // Real numbers only, as they are written ("0.0", "1e+20"): an integer token is read
        // by the parser as an integer first ("-0" becomes 0, not -0.0).
        bool real = false;
        const char* stop = in.Number(real);
        if (!stop || !real) return false;
        double value = 0;
        auto [ptr, ec] = std::from_chars(in.at, stop, value);
        if (ec != std::errc() || ptr != stop) return false;
        if constexpr (std::is_same_v<T, float>) {
            if (!DoubleToFloat(value, out)) return false;
        } else {
            out = static_cast<T>(value);
        }
        in.at = stop;
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Printable ASCII without escapes, as AppendString writes it as it stands.
        if (!in.Take('"')) return false;
        const char* start = in.at;
        const char* p = start;
        while (p != in.end && *p != '"') {
            const auto c = static_cast<unsigned char>(*p);
            if (c < 0x20 || c > 0x7E || c == '\\') return false;
            ++p;
        }
        if (p == in.end) return false;
        out.assign(start, p);
        in.at = p + 1;
        return true;
    } else if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        if constexpr (HasFactory<Element> || !std::is_default_constructible_v<Element>) {
            return false;
        } else {
            if (++in.depth > kMaxScanDepth || !in.Take('[')) return false;
            T values;
            if (!in.Take(']')) {
                do {
                    Element element{};
                    if (!ScanJson(in, element)) return false;
                    values.push_back(std::move(element));
                } while (in.Take(','));
                if (!in.Take(']')) return false;
            }
            --in.depth;
            out = std::move(values);
            return true;
        }
    } else if constexpr (ScannableRecord<T> && !HasFactory<T>) {
        if (++in.depth > kMaxScanDepth || !in.Take('{')) return false;
        if (!HvJsonScanFields(in, out) || !in.Take('}')) return false;
        --in.depth;
        return true;
    } else {
        return false;
    }
}

template <typename T>
bool ScanField(TextScanner& in, bool& first, const char* name, T& field) {
    if (!first && !in.Take(',')) return false;
    first = false;
    return in.Take('"') && in.TakeWord(name) && in.Take('"') && in.Take(':') && ScanJson(in, field);
}

}  // namespace json_detail

// Reads `json` into `out` leniently (see the top of this file). Returns false, leaving
// `out` as it was, when `json` is not of the kind `out` needs (an object for a record,
// an array for a vector, ...). A vector is taken whole or not at all.
template <typename T, json_detail::AnyJson Json>
bool FromJsonValue(const Json& json, T& out) {
    using namespace json_detail;
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return false;
        out = json.template get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(json, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        if (!json.is_number()) return false;
        return DoubleToFloat(json.template get<double>(), out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return false;
        out = static_cast<T>(json.template get<double>());
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return false;
        out = json.template get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return false;
        T values;
        values.reserve(json.size());
        for (const auto& element : json) {
            auto value = MakeFromJson<typename T::value_type>(element);
            if (!value) return false;
            values.push_back(std::move(*value));
        }
        out = std::move(values);
        return true;
    } else if constexpr (HasFactory<T>) {
        auto value = MakeFromJson<T>(json);
        if (!value) return false;
        out = std::move(*value);
        return true;
    } else if constexpr (ReadableRecord<T>) {
        if (!json.is_object()) return false;
        HvJsonReadFields(json, out);
        return true;
    } else {
        static_assert(kUnsupported<T>, "declare the record's fields with HV_JSON_FIELDS");
    }
}

// Compact JSON text of a value. Text fields that are not valid UTF-8 are written with
// U+FFFD in place of the bad bytes (JSON cannot carry them; bytes belong in base64).
template <typename T>
std::string ToJsonText(const T& value) {
    try {
        std::string text;
        json_detail::TextOut out(text);
        json_detail::AppendJson(out, value);
        out.Finish();
        return text;
    } catch (...) {
        return {};  // only running out of memory gets here
    }
}

template <typename T>
bool FromJsonText(std::string_view text, T& out) {
    try {
        // Text as the game writes it is scanned straight into a copy of the record; a scan
        // that gives up leaves the text to the parser below.
        if constexpr (!json_detail::HasFactory<T> && std::is_copy_constructible_v<T>) {
            json_detail::TextScanner in{text.data(), text.data() + text.size()};
            T scanned = out;
            if (json_detail::ScanJson(in, scanned) && in.at == in.end) {
                out = std::move(scanned);
                return true;
            }
        }
        // Read through the plain tree: its objects find a member without walking them all,
        // which the ordered one does at every insert and look-up. A record with a factory
        // is handed the ordered value its factory takes.
        using Json = std::conditional_t<json_detail::HasFactory<T>, OrderedJson, nlohmann::json>;
        std::optional<Json> json = ParseJsonLimited<Json>(text);
        if (!json) return false;
        return FromJsonValue(*json, out);
    } catch (...) {
        return false;
    }
}

}  // namespace hv

// Calls m(x) for every further argument; the nested expansions allow a few hundred.
#define HV_JSON_PARENS ()
#define HV_JSON_EXPAND(...) HV_JSON_EXPAND3(HV_JSON_EXPAND3(HV_JSON_EXPAND3(HV_JSON_EXPAND3(__VA_ARGS__))))
#define HV_JSON_EXPAND3(...) HV_JSON_EXPAND2(HV_JSON_EXPAND2(HV_JSON_EXPAND2(HV_JSON_EXPAND2(__VA_ARGS__))))
#define HV_JSON_EXPAND2(...) HV_JSON_EXPAND1(HV_JSON_EXPAND1(HV_JSON_EXPAND1(HV_JSON_EXPAND1(__VA_ARGS__))))
#define HV_JSON_EXPAND1(...) __VA_ARGS__
#define HV_JSON_FOR_EACH(m, ...) __VA_OPT__(HV_JSON_EXPAND(HV_JSON_FOR_EACH_STEP(m, __VA_ARGS__)))
#define HV_JSON_FOR_EACH_STEP(m, first, ...) m(first) __VA_OPT__(HV_JSON_FOR_EACH_AGAIN HV_JSON_PARENS(m, __VA_ARGS__))
#define HV_JSON_FOR_EACH_AGAIN() HV_JSON_FOR_EACH_STEP

#define HV_JSON_WRITE_FIELD(field) ::hv::json_detail::WriteField(hvJson, #field, hvRecord.field);
#define HV_JSON_READ_FIELD(field) ::hv::json_detail::ReadField(hvJson, #field, hvRecord.field);
#define HV_JSON_APPEND_FIELD(field) ::hv::json_detail::AppendField(hvText, hvFirst, "\"" #field "\":", hvRecord.field);
#define HV_JSON_SCAN_FIELD(field) &&::hv::json_detail::ScanField(hvIn, hvFirst, #field, hvRecord.field)

// Declares a record's JSON fields, in the order they are written. Use it at namespace
// scope in the record's own namespace. It also gives nlohmann's to_json/from_json for
// ordered_json, so a record can sit inside hand-built JSON.
#define HV_JSON_FIELDS(Type, ...)                                                                               \
    [[maybe_unused]] inline void HvJsonWriteFields(::hv::OrderedJson& hvJson, const Type& hvRecord) {           \
        hvJson = ::hv::OrderedJson::object();                                                                   \
        HV_JSON_FOR_EACH(HV_JSON_WRITE_FIELD, __VA_ARGS__)                                                      \
    }                                                                                                           \
    template <class HvJson>                                                                                     \
    [[maybe_unused]] inline void HvJsonReadFields(const HvJson& hvJson, Type& hvRecord) {                       \
        HV_JSON_FOR_EACH(HV_JSON_READ_FIELD, __VA_ARGS__)                                                       \
    }                                                                                                           \
    [[maybe_unused]] inline void HvJsonAppendFields(::hv::json_detail::TextOut& hvText, const Type& hvRecord) { \
        [[maybe_unused]] bool hvFirst = true;                                                                   \
        HV_JSON_FOR_EACH(HV_JSON_APPEND_FIELD, __VA_ARGS__)                                                     \
    }                                                                                                           \
    [[maybe_unused]] inline bool HvJsonScanFields(::hv::json_detail::TextScanner& hvIn, Type& hvRecord) {       \
        [[maybe_unused]] bool hvFirst = true;                                                                   \
        return true HV_JSON_FOR_EACH(HV_JSON_SCAN_FIELD, __VA_ARGS__);                                          \
    }                                                                                                           \
    [[maybe_unused]] inline void to_json(::hv::OrderedJson& json, const Type& value) {                          \
        HvJsonWriteFields(json, value);                                                                         \
    }                                                                                                           \
    [[maybe_unused]] inline void from_json(const ::hv::OrderedJson& json, Type& value) {                        \
        ::hv::FromJsonValue(json, value);                                                                       \
    }
