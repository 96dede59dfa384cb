#include "game/content/ContentDocument.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/json/JsonLimits.h"

namespace hv::content_json {

// An empty document's root points here, so root() can be dereferenced before any Parse() and after
// a failed one.
const Value ContentDocument::kNull{};

namespace {

// Key comparisons, written out: keys are a few bytes long, shorter than a library call.
bool KeyLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    return a.size() < b.size();
}

bool KeyEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

// Integers beyond 2^53 are rounded to the nearest double. A value that is not a number gives 0.0,
// so callers that must tell the two apart check is_number() first.
double Value::number() const {
    switch (kind_) {
        case Kind::Unsigned:
            return static_cast<double>(u_.u);
        case Kind::Integer:
            return static_cast<double>(u_.i);
        case Kind::Float:
            return u_.d;
        default:
            return 0.0;
    }
}

std::uint64_t KeyLead(std::string_view key) {
    if (key.size() >= 8 && std::endian::native == std::endian::little) {
        std::uint64_t w;
        std::memcpy(&w, key.data(), sizeof w);
        return __builtin_bswap64(w);
    }
    const std::size_t n = std::min<std::size_t>(key.size(), 8);
    std::uint64_t lead = 0;
    for (std::size_t i = 0; i < n; ++i)
        lead |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[i])) << (56 - 8 * i);
    return lead;
}

const Member* Value::FindMember(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    const Member* first = u_.members;
    const Member* last = u_.members + count_;
    // Equal leads and lengths settle keys of up to eight bytes; only longer ones compare
    // the rest.
    const std::uint64_t lead = KeyLead(key);
    const auto same = [&](const Member& m) {
        return m.lead == lead && m.key.size() == key.size() &&
               (key.size() <= 8 || KeyEqual(m.key.substr(8), key.substr(8)));
    };
    if (count_ <= 32) {
        // A walk comparing one number per member finds the key sooner than halving, up to
        // a few dozen members (content objects rarely hold more).
        for (const Member* m = first; m != last; ++m) {
            if (same(*m)) return m;
        }
        return nullptr;
    }
    const Member* it = std::lower_bound(first, last, key, [&](const Member& m, std::string_view k) {
        return m.lead != lead ? m.lead < lead : KeyLess(m.key, k);
    });
    return it != last && same(*it) ? it : nullptr;
}

const Value* Value::Find(std::string_view key) const {
    const Member* m = FindMember(key);
    return m ? m->value : nullptr;
}

namespace {

// Members of an object are already sorted and unique, so each goes in at the end: a map
// takes them with its end as the hint, an ordered map without its search for a duplicate.
void AddMember(nlohmann::json::object_t& members, std::string key, nlohmann::json value) {
    members.emplace_hint(members.end(), std::move(key), std::move(value));
}
void AddMember(nlohmann::ordered_json::object_t& members, std::string key, nlohmann::ordered_json value) {
    using Pairs =
        std::vector<nlohmann::ordered_json::object_t::value_type, nlohmann::ordered_json::object_t::allocator_type>;
    static_cast<Pairs&>(members).emplace_back(std::move(key), std::move(value));
}

}  // namespace

template <class Json>
Json Value::ToJsonAs() const {
    switch (kind_) {
        case Kind::Null:
            return nullptr;
        case Kind::Bool:
            return u_.b;
        case Kind::Unsigned:
            return u_.u;
        case Kind::Integer:
            return u_.i;
        case Kind::Float:
            return u_.d;
        case Kind::String:
            return std::string(text());
        case Kind::Array: {
            Json a = Json::array();
            auto& elements = a.template get_ref<typename Json::array_t&>();
            elements.reserve(count_);
            for (std::uint32_t i = 0; i < count_; ++i) elements.push_back(u_.elements[i].ToJsonAs<Json>());
            return a;
        }
        case Kind::Object: {
            Json o = Json::object();
            auto& members = o.template get_ref<typename Json::object_t&>();
            if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) members.reserve(count_);
            for (const Member& m : *this) AddMember(members, std::string(m.key), m.value->ToJsonAs<Json>());
            return o;
        }
    }
    return nullptr;
}

nlohmann::json Value::ToJson() const { return ToJsonAs<nlohmann::json>(); }
nlohmann::ordered_json Value::ToOrderedJson() const { return ToJsonAs<nlohmann::ordered_json>(); }

namespace {

// Bytes a string's scan stops on: the closing quote, an escape, a control character (the
// NUL after the text among them) and the lead bytes of UTF-8 sequences.
struct StopTable {
    bool stop[256];
    constexpr StopTable() : stop{} {
        for (int c = 0; c < 256; ++c) stop[c] = c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
    }
};
constexpr StopTable kStops{};

}  // namespace

// Builds a document's tree: the quick parse of plain documents, and the copy of a tree
// that nlohmann::json parsed.
class DocumentBuilder {
public:
    explicit DocumentBuilder(ContentDocument& doc) : doc_(doc) {}

    // TooDeep is final, while NotPlain only means that this parse gives no verdict and the general
    // parser must be asked.
    enum class Result { Ok, TooDeep, NotPlain };

    // The quick parse. NotPlain for anything it does not take (invalid UTF-8, numbers
    // beyond 64 bits, and every syntax error): the general parser decides those. `text`
    // must be followed by a NUL (a std::string's is): scanning stops on it without a
    // bounds check at every byte, and a NUL inside the text is told apart by its place.
    Result ParsePlain(std::string_view text, Value& root) {
        p_ = text_ = text.data();
        end_ = text.data() + text.size();
        result_ = Result::Ok;
        root = ParseValue(0);
        if (root.kind_ == kFailed) {
            root = Value{};
            return result_ == Result::Ok ? Result::NotPlain : result_;
        }
        SkipSpace();
        return p_ == end_ ? Result::Ok : Result::NotPlain;
    }

    // A copy of a general tree (already known to be within the depth limit).
    void Copy(const nlohmann::json& from, Value& to) {
        using T = nlohmann::json::value_t;
        std::construct_at(&to);  // blocks hold no values until they are filled
        switch (from.type()) {
            case T::boolean:
                to.kind_ = Value::Kind::Bool;
                to.u_.b = from.get<bool>();
                break;
            case T::number_unsigned:
                to.kind_ = Value::Kind::Unsigned;
                to.u_.u = from.get<std::uint64_t>();
                break;
            case T::number_integer:
                to.kind_ = Value::Kind::Integer;
                to.u_.i = from.get<std::int64_t>();
                break;
            case T::number_float:
                to.kind_ = Value::Kind::Float;
                to.u_.d = from.get<double>();
                break;
            case T::string:
                SetText(to, Keep(from.get_ref<const std::string&>()));
                break;
            case T::array: {
                to.kind_ = Value::Kind::Array;
                to.count_ = static_cast<std::uint32_t>(from.size());
                Value* elements = NewValues(from.size());
                for (std::size_t i = 0; i < from.size(); ++i) Copy(from[i], elements[i]);
                to.u_.elements = elements;
                break;
            }
            case T::object: {
                to.kind_ = Value::Kind::Object;
                to.count_ = static_cast<std::uint32_t>(from.size());
                Value* values = NewValues(from.size());
                Member* members = NewMembers(from.size());
                std::size_t i = 0;
                for (const auto& [key, value] : from.items()) {  // sorted and unique, as std::map keeps them
                    Copy(value, values[i]);
                    const std::string_view kept = Keep(key);
                    std::construct_at(&members[i], Member{kept, &values[i], KeyLead(kept)});
                    ++i;
                }
                to.u_.members = members;
                break;
            }
            default:
                to.kind_ = Value::Kind::Null;
                break;
        }
    }

private:
    std::string_view Keep(std::string s) { return doc_.decoded_.emplace_back(std::move(s)); }
    static void SetText(Value& v, std::string_view s) {
        v.kind_ = Value::Kind::String;
        v.count_ = static_cast<std::uint32_t>(s.size());  // files are at most 16 MiB
        v.u_.s = s.data();
    }
    // Children are cut from blocks sized from the text (a value takes two dozen bytes or
    // more of it in content files), so a document costs a few allocations rather than one per array and
    // object, and a small file does not clear a large block.
    std::size_t BlockSize(std::size_t n) const {
        const std::size_t left = p_ ? static_cast<std::size_t>(end_ - p_) : 24 * 1024;  // copying: no text
        return std::max({n, std::size_t{64}, left / 24});
    }
    // A block of at least `n`: the one a previous parse left, or a new one.
    template <class T>
    static void NextBlock(std::vector<ContentDocument::Block<T>>& blocks, ContentDocument::Block<T>& spare,
                          std::size_t n, std::size_t size) {
        if (spare.data && spare.size >= n) {
            blocks.push_back(std::move(spare));
            spare = {};
        } else {
            static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>);
            blocks.push_back({std::unique_ptr<T, typename ContentDocument::Block<T>::Free>(
                                  static_cast<T*>(::operator new(size * sizeof(T)))),
                              size});
        }
    }
    Value* NewValues(std::size_t n) {
        if (n > valuesLeft_) {
            NextBlock(doc_.values_, doc_.spareValues_, n, BlockSize(n));
            nextValue_ = doc_.values_.back().data.get();
            valuesLeft_ = doc_.values_.back().size;
        }
        Value* out = nextValue_;
        nextValue_ += n;
        valuesLeft_ -= n;
        return out;
    }
    Member* NewMembers(std::size_t n) {
        if (n > membersLeft_) {
            NextBlock(doc_.members_, doc_.spareMembers_, n, BlockSize(n));
            nextMember_ = doc_.members_.back().data.get();
            membersLeft_ = doc_.members_.back().size;
        }
        Member* out = nextMember_;
        nextMember_ += n;
        membersLeft_ -= n;
        return out;
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    // Eight bytes are read as one word where the first byte in memory is the lowest one;
    // the flags below are exact only up to the first flagged byte (a borrow may flag bytes
    // above it), so other byte orders take the byte-at-a-time loops alone.
    static constexpr bool kWords = std::endian::native == std::endian::little;
    // The place of the first byte flagged in `mask` (bytes flagged by their high bit).
    static int FirstFlagged(std::uint64_t mask) { return std::countr_zero(mask) / 8; }
    static std::uint64_t Word(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    static constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    // Bytes of `w` equal to `c`, flagged (exact up to the first one, which is all that is read).
    static std::uint64_t Equal(std::uint64_t w, unsigned char c) {
        const std::uint64_t x = w ^ (kOnes * c);
        return (x - kOnes) & ~x & kHighs;
    }

#if defined(__SSE2__)
    // Sixteen bytes at p, as one register (p + 16 must not pass the text's end).
    static __m128i Bytes16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // The bytes of `x` that are spaces, newlines, returns or tabs, one bit each.
    static unsigned SpaceBits(__m128i x) {
        const __m128i spaces =
            _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\n')));
        const __m128i others =
            _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\t')));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(spaces, others)));
    }
    // The bytes of `x` that stop a string's scan: a quote, a backslash, a control
    // character or a byte of a UTF-8 sequence (as signed bytes, those two are all below 0x20).
    static unsigned StopBits(__m128i x) {
        const __m128i marks =
            _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('"')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\\')));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(marks, _mm_cmplt_epi8(x, _mm_set1_epi8(0x20)))));
    }
#endif

    // Most places between tokens hold no space or a single one: those are told without a
    // call, and only a run of spaces goes to the scan.
    void SkipSpace() {
        if (static_cast<unsigned char>(*p_) > ' ') return;
        if (*p_ == ' ' && static_cast<unsigned char>(p_[1]) > ' ') {
            ++p_;
            return;
        }
        SkipSpaceRun();
    }
    [[gnu::noinline]] void SkipSpaceRun() {
        // Content files are indented with runs of spaces and a newline before each: a run
        // is passed sixteen bytes (or eight) at a time, up to its first other byte. The place
        // is kept in a local while scanning (the member would be written back to memory at
        // every step).
        const char* p = p_;
#if defined(__SSE2__)
        while (end_ - p >= 16) {
            const unsigned spaces = SpaceBits(Bytes16(p));
            if (spaces != 0xFFFFu) {
                p_ = p + std::countr_one(spaces);
                return;
            }
            p += 16;
        }
#endif
        for (;;) {
            while (kWords && end_ - p >= 8) {
                const std::uint64_t others = Word(p) ^ (kOnes * ' ');
                if (others == 0) {
                    p += 8;
                    continue;
                }
                p += FirstFlagged((((others & ~kHighs) + ~kHighs) | others) & kHighs);
                break;
            }
            if (!IsSpace(*p)) break;  // the NUL after the text is not a space
            ++p;
        }
        p_ = p;
    }
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes at p_ (the ranges nlohmann
    // accepts: no overlong forms, no surrogates, nothing past U+10FFFF).
    bool Utf8Sequence() {
        const auto byte = [&](std::ptrdiff_t i) {
            return p_ + i < end_ ? static_cast<unsigned char>(p_[i]) : static_cast<unsigned char>(0);
        };
        const unsigned char c = byte(0);
        const auto in = [](unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
        std::ptrdiff_t n = 0;
        if (in(c, 0xC2, 0xDF)) {
            n = in(byte(1), 0x80, 0xBF) ? 2 : 0;
        } else if (c == 0xE0) {
            n = in(byte(1), 0xA0, 0xBF) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
        } else if (in(c, 0xE1, 0xEC) || c == 0xEE || c == 0xEF) {
            n = in(byte(1), 0x80, 0xBF) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
        } else if (c == 0xED) {
            n = in(byte(1), 0x80, 0x9F) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
        } else if (c == 0xF0) {
            n = in(byte(1), 0x90, 0xBF) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
        } else if (in(c, 0xF1, 0xF3)) {
            n = in(byte(1), 0x80, 0xBF) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
        } else if (c == 0xF4) {
            n = in(byte(1), 0x80, 0x8F) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
        }
        p_ += n;
        return n != 0;
    }
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Four hex digits at p_ (past "\u").
    bool Hex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<unsigned>(h);
        }
        p_ += 4;
        return true;
    }
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // The rest of a string that holds an escape, decoded into text the document keeps.
    // `start` is the first byte after the opening quote, p_ is on the first backslash.
    bool EscapedString(const char* start, std::string_view& out) {
        std::string s(start, static_cast<std::size_t>(p_ - start));
        for (;;) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (p_ == end_) return false;
                ++p_;
                out = Keep(std::move(s));
                return true;
            }
            if (c < 0x20) return false;  // a control character, or the end of the text
            if (c >= 0x80) {
                const char* from = p_;
                if (!Utf8Sequence()) return false;
                s.append(from, p_);
                continue;
            }
            if (c != '\\') {
                s += static_cast<char>(c);
                ++p_;
                continue;
            }
            ++p_;
            switch (*p_) {
                case '"':
                case '\\':
                case '/':
                    s += *p_++;
                    break;
                case 'b':
                    s += '\b';
                    ++p_;
                    break;
                case 'f':
                    s += '\f';
                    ++p_;
                    break;
                case 'n':
                    s += '\n';
                    ++p_;
                    break;
                case 'r':
                    s += '\r';
                    ++p_;
                    break;
                case 't':
                    s += '\t';
                    ++p_;
                    break;
                case 'u': {
                    ++p_;
                    unsigned cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(s, cp);
                    break;
                }
                default:
                    return false;
            }
        }
    }
    // A string at p_ (on its opening quote): a slice of the text unless it holds escapes.
    bool String(std::string_view& out) {
        const char* start = ++p_;
        for (;;) {
            // Sixteen or eight bytes at a time while none of them stops the scan: a quote, a
            // backslash, a control character or a byte of a UTF-8 sequence. A block that
            // holds the stop gives its place; the last few bytes are looked at one by one.
            const char* p = p_;
            bool found = false;
#if defined(__SSE2__)
            while (end_ - p >= 16) {
                const unsigned stops = StopBits(Bytes16(p));
                if (stops == 0) {
                    p += 16;
                    continue;
                }
                p += std::countr_zero(stops);
                found = true;
                break;
            }
#endif
            if (!found) {
                while (kWords && end_ - p >= 8) {
                    const std::uint64_t w = Word(p);
                    const std::uint64_t stops =
                        (((w - kOnes * 0x20) & ~w) | w | Equal(w, '"') | Equal(w, '\\')) & kHighs;
                    if (stops == 0) {
                        p += 8;
                        continue;
                    }
                    p += FirstFlagged(stops);
                    break;
                }
                while (!kStops.stop[static_cast<unsigned char>(*p)]) ++p;
            }
            p_ = p;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c == '\\') return EscapedString(start, out);
            if (c < 0x20) return false;  // a control character, or the end of the text
            if (!Utf8Sequence()) return false;
        }
    }
    // The parse returns each value (sixteen bytes travel in two registers) rather than
    // writing it through a reference: a value written field by field and then copied as a
    // whole onto a stack made the processor wait for the stores at every member.
    static constexpr Value::Kind kFailed = static_cast<Value::Kind>(0xFF);
    static Value Failed() {
        Value v;
        v.kind_ = kFailed;
        return v;
    }
    Value Number() {
        Value v;
        const char* start = p_;
        bool negative = false, fraction = false;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        // Digits of the whole part and the fraction, as one whole number while it is
        // exact in a double: the common decimal ("345.0", "0.25") is then one division.
        std::uint64_t mantissa = 0;
        int significant = 0, scale = 0;
        const auto digits = [&](bool afterPoint) {
            const char* d = p_;
            while (*p_ >= '0' && *p_ <= '9') {
                if (significant < 19) {
                    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p_ - '0');
                    if (mantissa != 0) ++significant;
                    if (afterPoint) ++scale;
                } else {
                    significant = 99;  // too many digits for the quick forms
                }
                ++p_;
            }
            return p_ - d;
        };
        if (*p_ == '0') {
            ++p_;
        } else if (digits(false) == 0) {
            return Failed();
        }
        bool exponent = false;
        if (*p_ == '.') {
            ++p_;
            fraction = true;
            if (digits(true) == 0) return Failed();
        }
        if (*p_ == 'e' || *p_ == 'E') {
            ++p_;
            fraction = true;
            exponent = true;
            if (*p_ == '+' || *p_ == '-') ++p_;
            const char* d = p_;
            while (*p_ >= '0' && *p_ <= '9') ++p_;
            if (p_ == d) return Failed();
        }
        if (p_ > end_) return Failed();
        if (fraction) {
            static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            double d = 0;
            if (!exponent && significant <= 15 && scale <= 22) {
                // Both operands are exact, so the one rounding of the division is the
                // correctly rounded value, as the general parser finds it.
                d = static_cast<double>(mantissa) / kPowers[scale];
                if (negative) d = -d;
            } else {
                auto r = std::from_chars(start, p_, d);
                if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return Failed();
            }
            v.kind_ = Value::Kind::Float;
            v.u_.d = d;
        } else if (significant <= 18) {
            if (negative) {
                v.kind_ = Value::Kind::Integer;
                v.u_.i = -static_cast<std::int64_t>(mantissa);
            } else {
                v.kind_ = Value::Kind::Unsigned;
                v.u_.u = mantissa;
            }
        } else if (negative) {
            std::int64_t i = 0;
            auto r = std::from_chars(start, p_, i);
            if (r.ec != std::errc() || r.ptr != p_) return Failed();
            v.kind_ = Value::Kind::Integer;
            v.u_.i = i;
        } else {
            std::uint64_t u = 0;
            auto r = std::from_chars(start, p_, u);
            if (r.ec != std::errc() || r.ptr != p_) return Failed();
            v.kind_ = Value::Kind::Unsigned;
            v.u_.u = u;
        }
        return v;
    }
    Value ParseValue(int depth) {
        Value v;
        SkipSpace();
        switch (*p_) {
            case '{':
                return Object(depth + 1);
            case '[':
                return Array(depth + 1);
            case '"': {
                std::string_view s;
                if (!String(s)) return Failed();
                SetText(v, s);
                return v;
            }
            case 't':
                v.kind_ = Value::Kind::Bool;
                v.u_.b = true;
                return Literal("true") ? v : Failed();
            case 'f':
                v.kind_ = Value::Kind::Bool;
                v.u_.b = false;
                return Literal("false") ? v : Failed();
            case 'n':
                v.kind_ = Value::Kind::Null;
                return Literal("null") ? v : Failed();
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Number();
                return Failed();
        }
    }
    Value Array(int depth) {
        Value v;
        if (depth > ContentDocument::kMaxDepth) {
            result_ = Result::TooDeep;
            return Failed();
        }
        ++p_;
        // The elements wait on a stack shared by every level, then move to their block.
        const std::size_t base = elementStack_.size();
        SkipSpace();
        if (*p_ == ']') {
            ++p_;
        } else {
            for (;;) {
                const Value element = ParseValue(depth);
                if (element.kind_ == kFailed) return Failed();
                elementStack_.emplace_back() = element;  // as a member: filled in place
                SkipSpace();
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ == ']') {
                    ++p_;
                    break;
                }
                return Failed();
            }
        }
        const std::size_t n = elementStack_.size() - base;
        v.kind_ = Value::Kind::Array;
        v.count_ = static_cast<std::uint32_t>(n);
        Value* kept = NewValues(n);
        std::uninitialized_copy(elementStack_.begin() + static_cast<std::ptrdiff_t>(base), elementStack_.end(), kept);
        elementStack_.resize(base);
        v.u_.elements = kept;
        return v;
    }
    // A key's lead (equal leads need the whole comparison). A key that is a slice of the
    // text is read as one word where eight bytes follow its start (the NUL after the text
    // counts: it is a zero, as the padding is).
    std::uint64_t TextKeyLead(std::string_view key) const {
        const std::size_t n = std::min<std::size_t>(key.size(), 8);
        const auto at = reinterpret_cast<std::uintptr_t>(key.data());  // a decoded key lies elsewhere
        if (kWords && at >= reinterpret_cast<std::uintptr_t>(text_) &&
            at + 8 <= reinterpret_cast<std::uintptr_t>(end_) + 1) {
            const std::uint64_t w = __builtin_bswap64(Word(key.data()));
            return n == 8 ? w : w & ~(~std::uint64_t{0} >> (8 * n));
        }
        return KeyLead(key);
    }
    Value Object(int depth) {
        Value v;
        if (depth > ContentDocument::kMaxDepth) {
            result_ = Result::TooDeep;
            return Failed();
        }
        ++p_;
        const std::size_t base = memberStack_.size();
        SkipSpace();
        if (*p_ == '}') {
            ++p_;
        } else {
            for (;;) {
                SkipSpace();
                if (*p_ != '"') return Failed();
                std::string_view key;
                if (!String(key)) return Failed();
                SkipSpace();
                if (*p_ != ':') return Failed();
                ++p_;
                const Value value = ParseValue(depth);
                if (value.kind_ == kFailed) return Failed();
                // Filled in place, field by field: a member built aside and then copied was
                // read back as a whole while its parts were still being written.
                ContentDocument::PendingMember& member = memberStack_.emplace_back();
                member.value = value;
                member.key = key;
                member.lead = TextKeyLead(key);
                SkipSpace();
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ == '}') {
                    ++p_;
                    break;
                }
                return Failed();
            }
        }
        // As nlohmann::json keeps objects: sorted by key, the last of equal keys kept. The
        // sort must keep equal keys in their order; objects are small, so an insertion
        // sort (stable, no buffer) does it, and a larger object takes the library's.
        const auto first = memberStack_.begin() + static_cast<std::ptrdiff_t>(base);
        const auto last = memberStack_.end();
        const auto less = [](const ContentDocument::PendingMember& a, const ContentDocument::PendingMember& b) {
            return a.lead != b.lead ? a.lead < b.lead : KeyLess(a.key, b.key);
        };
        const std::size_t count = memberStack_.size() - base;
        if (count > 32) {
            std::stable_sort(first, last, less);
        } else {
            for (auto it = first + (count ? 1 : 0); it < last; ++it) {
                if (!less(*it, *(it - 1))) continue;
                auto moving = *it;
                auto hole = it;
                do {
                    *hole = *(hole - 1);
                    --hole;
                } while (hole != first && less(moving, *(hole - 1)));
                *hole = moving;
            }
        }
        std::size_t unique = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + 1 < count && first[i + 1].lead == first[i].lead && KeyEqual(first[i + 1].key, first[i].key))
                continue;
            first[unique++] = first[i];
        }
        const auto members = first;
        v.kind_ = Value::Kind::Object;
        v.count_ = static_cast<std::uint32_t>(unique);
        Value* values = NewValues(unique);
        Member* kept = NewMembers(unique);
        for (std::size_t i = 0; i < unique; ++i) {
            std::construct_at(&values[i], members[i].value);
            std::construct_at(&kept[i], Member{members[i].key, &values[i], members[i].lead});
        }
        memberStack_.resize(base);
        v.u_.members = kept;
        return v;
    }

    ContentDocument& doc_;
    std::vector<Value>& elementStack_ = doc_.elementStack_;
    std::vector<ContentDocument::PendingMember>& memberStack_ = doc_.memberStack_;
    Value* nextValue_ = nullptr;
    std::size_t valuesLeft_ = 0;
    Member* nextMember_ = nullptr;
    std::size_t membersLeft_ = 0;
    const char* p_ = nullptr;
    const char* text_ = nullptr;
    const char* end_ = nullptr;
    Result result_ = Result::Ok;
};

namespace {

std::string TooDeepText() {
    return "nested deeper than " + std::to_string(ContentDocument::kMaxDepth) +
           " arrays and objects; the file is not read";
}

}  // namespace

void ContentDocument::Reset() {
    const auto keepLargest = [](auto& blocks, auto& spare) {
        for (auto& b : blocks) {
            if (b.size > spare.size) spare = std::move(b);
        }
        blocks.clear();
    };
    keepLargest(values_, spareValues_);
    keepLargest(members_, spareMembers_);
    decoded_.clear();
    elementStack_.clear();
    memberStack_.clear();
    root_ = &kNull;
}

std::string ContentDocument::ReleaseText() {
    Reset();
    std::string text;
    if (text_) text.swap(*text_);
    return text;
}

bool ContentDocument::Parse(std::string text, std::string* error) {
    Reset();
    if (!text_) text_ = std::make_unique<std::string>();
    *text_ = std::move(text);
    if (!rootValue_) rootValue_ = std::make_unique<Value>();
    Value& root = *rootValue_;
    root = Value{};
    const auto fail = [&](std::string message) {
        Reset();
        text_->clear();
        if (error) *error = std::move(message);
        return false;
    };
    DocumentBuilder builder(*this);
    const DocumentBuilder::Result quick = builder.ParsePlain(*text_, root);
    if (quick == DocumentBuilder::Result::TooDeep) return fail(TooDeepText());
    if (quick == DocumentBuilder::Result::NotPlain) {
        Reset();
        root = Value{};
        if (JsonNestingDepth(*text_, kMaxDepth) > kMaxDepth) return fail(TooDeepText());
        nlohmann::json general;
        try {
            general = nlohmann::json::parse(*text_);
        } catch (const nlohmann::json::exception& ex) {
            // The parser's message carries the line and column, which is what a designer needs.
            return fail(std::string("not valid JSON: ") + ex.what());
        }
        DocumentBuilder copier(*this);  // fresh blocks: the quick parse's were dropped
        copier.Copy(general, root);
    }
    root_ = &root;
    return true;
}

}  // namespace hv::content_json
