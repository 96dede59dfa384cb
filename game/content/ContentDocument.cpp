/*
 * Turns the text of one JSON document into a read-only tree, and answers lookups and conversions
 * on that tree. Parse() first tries a quick recursive parse that slices strings straight out of
 * the kept text. When that gives up, nlohmann::json parses the text and its tree is copied into
 * the same form. Both routes take their nodes from blocks owned by the document, which must stay
 * put because values and members refer to each other by pointer. Objects leave either route sorted
 * by key without duplicates, which the lookup in Find() relies on.
 */
#include "game/content/ContentDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace hv::content_json {

// An empty document's root points here, so root() can be dereferenced before any Parse() and after
// a failed one.
const Value ContentDocument::kNull{};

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

// A binary search, valid only because both ways of building an object store its members in
// ascending key order. Returns null when this value is not an object as well as when the key is
// absent.
const Value* Value::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    const Member* first = members_;
    const Member* last = members_ + count_;
    const Member* it =
        std::lower_bound(first, last, key, [](const Member& m, std::string_view k) { return m.key < k; });
    // lower_bound gives the first key not less than the one sought, so equality still has to be
    // tested: seeking "b" among "a" and "c" lands on "c".
    return it != last && it->key == key ? it->value : nullptr;
}

// Builds an independent deep copy: strings are duplicated, so the result may outlive the document.
// It recurses once per level, which the depth limit applied in Parse() keeps bounded.
nlohmann::json Value::ToJson() const {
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
            return std::string(text_);
        case Kind::Array: {
            nlohmann::json a = nlohmann::json::array();
            for (std::uint32_t i = 0; i < count_; ++i) a.push_back(elements_[i].ToJson());
            return a;
        }
        case Kind::Object: {
            nlohmann::json o = nlohmann::json::object();
            for (const Member& m : *this) o[std::string(m.key)] = m.value->ToJson();
            return o;
        }
    }
    return nullptr;
}

// Builds a document's tree: the quick parse of plain documents, and the copy of a tree
// that nlohmann::json parsed.
class DocumentBuilder {
public:
    explicit DocumentBuilder(ContentDocument& doc) : doc_(doc) {}

    // TooDeep is final, while NotPlain only means that this parse gives no verdict and the general
    // parser must be asked.
    enum class Result { Ok, TooDeep, NotPlain };

    // The quick parse. NotPlain for anything it does not take (escapes, non-ASCII text,
    // numbers beyond 64 bits, and every syntax error): the general parser decides those.
    Result ParsePlain(std::string_view text, Value& root) {
        p_ = text.data();
        end_ = text.data() + text.size();
        result_ = Result::Ok;
        // Only the depth checks change result_, so a failure that left it at Ok is a matter for
        // the general parser.
        if (!ParseValue(root, 0)) return result_ == Result::Ok ? Result::NotPlain : result_;
        SkipSpace();
        // Anything but whitespace after the root value, as in "{} x", is also left to the general
        // parser to judge.
        return p_ == end_ ? Result::Ok : Result::NotPlain;
    }

    // A copy of a general tree (already known to be within the depth limit).
    void Copy(const nlohmann::json& from, Value& to) {
        using T = nlohmann::json::value_t;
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
                to.kind_ = Value::Kind::String;
                // The general tree is a local of Parse() and is gone when that returns, so its
                // strings are copied into the document and not merely viewed.
                to.text_ = Keep(from.get_ref<const std::string&>());
                break;
            case T::array: {
                to.kind_ = Value::Kind::Array;
                to.count_ = static_cast<std::uint32_t>(from.size());
                // The whole run is reserved before the recursion, so the elements stay contiguous
                // while nested children take their own runs behind it or in a newer block.
                Value* elements = NewValues(from.size());
                for (std::size_t i = 0; i < from.size(); ++i) Copy(from[i], elements[i]);
                to.elements_ = elements;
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
                    members[i] = Member{Keep(key), &values[i]};
                    ++i;
                }
                to.members_ = members;
                break;
            }
            default:
                to.kind_ = Value::Kind::Null;
                break;
        }
    }

private:
    // A deque does not move its existing strings when one is appended. In a vector, growth would
    // move short strings stored inside the string object and leave earlier views dangling.
    std::string_view Keep(const std::string& s) { return doc_.decoded_.emplace_back(s); }
    // Children are cut from blocks of a thousand or so, so a document costs a few
    // allocations rather than one per array and object.
    static constexpr std::size_t kBlock = 1024;
    // Hands out n adjacent values. A request that exceeds what is left abandons the rest of the
    // block: with 24 left, asking for 30 opens a new block of 1024 and leaves 994. A request above
    // kBlock gets a block of exactly its own size. Growing the outer vector moves only the owning
    // pointers, so addresses already handed out stay valid. For n = 0 the pointer may be null, and
    // the zero count keeps it from being read.
    Value* NewValues(std::size_t n) {
        if (n > valuesLeft_) {
            const std::size_t size = std::max(n, kBlock);
            doc_.values_.push_back(std::make_unique<Value[]>(size));
            nextValue_ = doc_.values_.back().get();
            valuesLeft_ = size;
        }
        Value* out = nextValue_;
        nextValue_ += n;
        valuesLeft_ -= n;
        return out;
    }
    // Works as NewValues() does, with separate blocks for members.
    Member* NewMembers(std::size_t n) {
        if (n > membersLeft_) {
            const std::size_t size = std::max(n, kBlock);
            doc_.members_.push_back(std::make_unique<Member[]>(size));
            nextMember_ = doc_.members_.back().get();
            membersLeft_ = size;
        }
        Member* out = nextMember_;
        nextMember_ += n;
        membersLeft_ -= n;
        return out;
    }

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // Compares the length first so that the view never reaches past the end of the text. In
    // "truex" the word matches and the "x" is left for the caller, which finds no separator there
    // and gives up.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }
    // A string of printable ASCII without escapes, as a slice of the text.
    bool PlainString(std::string_view& out) {
        const char* start = ++p_;  // past the opening quote
        while (p_ != end_) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return true;
            }
            // A backslash would need decoding, which a slice of the text cannot express. Control
            // characters and bytes from 0x7f up are left to the general parser, which also checks
            // the UTF-8.
            if (c == '\\' || c < 0x20 || c >= 0x7f) return false;
            ++p_;
        }
        return false;
    }
    // Walks the JSON number grammar first and converts afterwards, because from_chars alone would
    // accept forms JSON forbids, such as "1." or "01". The kinds follow nlohmann::json: 5 is
    // Unsigned, -5 is Integer, and 5.0 or 5e0 is Float.
    bool Number(Value& v) {
        const char* start = p_;
        bool negative = false, fraction = false;
        if (p_ != end_ && *p_ == '-') {
            negative = true;
            ++p_;
        }
        auto digits = [&] {
            const char* d = p_;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ - d;
        };
        if (p_ == end_) return false;
        // A leading zero stands alone. For "01" only the "0" is taken, and the caller then refuses
        // the "1" because it is no separator.
        if (*p_ == '0') {
            ++p_;
        } else if (digits() == 0) {
            return false;
        }
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            fraction = true;
            if (digits() == 0) return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            fraction = true;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (digits() == 0) return false;
        }
        if (fraction) {
            double d = 0;
            auto r = std::from_chars(start, p_, d);
            // A number out of double's range, such as 1e999, is not decided here. The general
            // parser produces its own value or error for it.
            if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
            v.kind_ = Value::Kind::Float;
            v.u_.d = d;
        } else if (negative) {
            std::int64_t i = 0;
            auto r = std::from_chars(start, p_, i);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            v.kind_ = Value::Kind::Integer;
            v.u_.i = i;
        } else {
            std::uint64_t u = 0;
            auto r = std::from_chars(start, p_, u);
            // 18446744073709551615 is the largest value that passes. One more overflows
            // from_chars, and the general parser then chooses how to represent it.
            if (r.ec != std::errc() || r.ptr != p_) return false;
            v.kind_ = Value::Kind::Unsigned;
            v.u_.u = u;
        }
        return true;
    }
    // Dispatches on the first character after whitespace. The depth passed in counts the
    // containers around this value, so a root array is entered at depth 1. The kind may be set
    // before the rest is checked, so after a false return the value must not be used.
    bool ParseValue(Value& v, int depth) {
        SkipSpace();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(v, depth + 1);
            case '[':
                return Array(v, depth + 1);
            case '"':
                v.kind_ = Value::Kind::String;
                return PlainString(v.text_);
            case 't':
                v.kind_ = Value::Kind::Bool;
                v.u_.b = true;
                return Literal("true");
            case 'f':
                v.kind_ = Value::Kind::Bool;
                v.u_.b = false;
                return Literal("false");
            case 'n':
                v.kind_ = Value::Kind::Null;
                return Literal("null");
            default:
                return Number(v);
        }
    }
    bool Array(Value& v, int depth) {
        if (depth > ContentDocument::kMaxDepth) {
            result_ = Result::TooDeep;
            return false;
        }
        ++p_;
        // The elements wait on a stack shared by every level, then move to their block.
        const std::size_t base = elementStack_.size();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
        } else {
            for (;;) {
                Value element;
                // Parsed into a local and pushed afterwards, because nested arrays push onto the
                // same stack and may reallocate it. After the comma in "[1,]" this call meets "]",
                // finds no digits and fails, so trailing commas are refused.
                if (!ParseValue(element, depth)) return false;
                elementStack_.push_back(element);
                SkipSpace();
                if (p_ == end_) return false;
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ == ']') {
                    ++p_;
                    break;
                }
                return false;
            }
        }
        // Everything above base belongs to this array. In [1,[2,3],4] the inner array starts at
        // base 1, moves 2 and 3 to a block and cuts the stack back to 1. The outer array then
        // pushes the inner one and 4, which makes n = 3.
        const std::size_t n = elementStack_.size() - base;
        v.kind_ = Value::Kind::Array;
        v.count_ = static_cast<std::uint32_t>(n);
        Value* kept = NewValues(n);
        // Copying a Value is shallow. That is enough here, since the children it points to already
        // sit in blocks that do not move.
        std::copy(elementStack_.begin() + static_cast<std::ptrdiff_t>(base), elementStack_.end(), kept);
        elementStack_.resize(base);
        v.elements_ = kept;
        return true;
    }
    bool Object(Value& v, int depth) {
        if (depth > ContentDocument::kMaxDepth) {
            result_ = Result::TooDeep;
            return false;
        }
        ++p_;
        const std::size_t base = memberStack_.size();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
        } else {
            for (;;) {
                SkipSpace();
                // Keys must be quoted, and because this also runs after a comma, "{\"a\":1,}" is
                // refused.
                if (p_ == end_ || *p_ != '"') return false;
                std::string_view key;
                if (!PlainString(key)) return false;
                SkipSpace();
                if (p_ == end_ || *p_ != ':') return false;
                ++p_;
                Value value;
                if (!ParseValue(value, depth)) return false;
                memberStack_.emplace_back(key, value);
                SkipSpace();
                if (p_ == end_) return false;
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ == '}') {
                    ++p_;
                    break;
                }
                return false;
            }
        }
        // As nlohmann::json keeps objects: sorted by key, the last of equal keys kept.
        const auto first = memberStack_.begin() + static_cast<std::ptrdiff_t>(base);
        // Stability keeps equal keys in the order of the text, so the last one written ends up
        // last in its group. Only the part from base on is sorted, since the entries below belong
        // to enclosing objects.
        std::stable_sort(first, memberStack_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::size_t count = memberStack_.size() - base;
        std::size_t unique = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Skips an entry whose successor has the same key. For b:1, a:2, b:3 the sorted order
            // is a:2, b:1, b:3; b:1 is dropped and two members remain. The write position never
            // passes i, so no entry is overwritten before it is read.
            if (i + 1 < count && first[i + 1].first == first[i].first) continue;
            first[unique++] = first[i];
        }
        const auto members = first;
        v.kind_ = Value::Kind::Object;
        v.count_ = static_cast<std::uint32_t>(unique);
        Value* values = NewValues(unique);
        Member* kept = NewMembers(unique);
        for (std::size_t i = 0; i < unique; ++i) {
            // The value goes to its final place first, because the member stores that address. The
            // stack slot is reused once the stack is cut back.
            values[i] = members[i].second;
            kept[i] = Member{members[i].first, &values[i]};
        }
        memberStack_.resize(base);
        v.members_ = kept;
        return true;
    }

    ContentDocument& doc_;
    // Scratch stacks shared by all nesting levels. Each level remembers its base and trims back to
    // it on success; after a failure the whole parse is abandoned, so nothing is trimmed.
    std::vector<Value> elementStack_;
    std::vector<std::pair<std::string_view, Value>> memberStack_;
    Value* nextValue_ = nullptr;
    std::size_t valuesLeft_ = 0;
    Member* nextMember_ = nullptr;
    std::size_t membersLeft_ = 0;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    Result result_ = Result::Ok;
};

namespace {

// The deepest nesting of arrays and objects in `text`, brackets inside strings not
// counted; stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and expose its brackets to the count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string TooDeepText() {
    return "nested deeper than " + std::to_string(ContentDocument::kMaxDepth) +
           " arrays and objects; the file is not read";
}

}  // namespace

// Drops the previous content first, so every Value taken from this document earlier becomes
// invalid even when the new text is refused.
bool ContentDocument::Parse(std::string text, std::string* error) {
    *this = ContentDocument{};
    text_ = std::make_unique<std::string>(std::move(text));
    // The root is held apart from the blocks until the end, so clearing the blocks for the second
    // route does not touch it.
    auto root = std::make_unique<Value[]>(1);
    DocumentBuilder builder(*this);
    const DocumentBuilder::Result quick = builder.ParsePlain(*text_, root[0]);
    if (quick == DocumentBuilder::Result::TooDeep) {
        *this = ContentDocument{};
        if (error) *error = TooDeepText();
        return false;
    }
    if (quick == DocumentBuilder::Result::NotPlain) {
        // The quick parse may have stopped halfway. Its blocks go, and the root is replaced
        // because it may already carry a kind or pointers into them.
        values_.clear();
        members_.clear();
        root = std::make_unique<Value[]>(1);
        // Checked before the general parse, because Copy() recurses once per level and counts no
        // depth itself.
        if (NestingDepth(*text_, kMaxDepth) > kMaxDepth) {
            *this = ContentDocument{};
            if (error) *error = TooDeepText();
            return false;
        }
        nlohmann::json general;
        try {
            general = nlohmann::json::parse(*text_);
        } catch (const nlohmann::json::exception& ex) {
            *this = ContentDocument{};
            // The parser's message carries the line and column, which is what a designer needs.
            if (error) *error = std::string("not valid JSON: ") + ex.what();
            return false;
        }
        DocumentBuilder copier(*this);  // fresh blocks: the quick parse's were dropped
        copier.Copy(general, root[0]);
    }
    // The address is taken before ownership moves. Moving the unique_ptr leaves the array where it
    // is, so root_ stays valid.
    root_ = root.get();
    values_.push_back(std::move(root));
    return true;
}

}  // namespace hv::content_json
