#pragma once
// One content file, parsed: a read-only JSON tree whose strings point into the file's own
// text where they can. Content is loaded at every start, and building a general JSON
// tree (a node, a map entry and a string allocation per value) was most of the load; this
// tree is a handful of allocations per array or object.
//
// Parse() accepts exactly the documents nlohmann::json accepts, with its values: the
// common case (well-formed text, numbers that fit) is parsed here; anything
// else goes through nlohmann::json, so its error message (with line and column) is the
// one reported. Escapes and UTF-8 text are read here too; the general parser is only
// asked about what this one cannot take (a syntax error, invalid UTF-8, a number beyond
// 64 bits), so its message is still the one reported. Objects behave as nlohmann's: members sorted by key, the last of
// duplicate keys kept. A document nested deeper than kMaxDepth arrays and objects is
// refused before any of it is read, so no reader can run out of stack on it.
//
// Lifecycle: a ContentDocument owns its text and tree; Values point into it and must not
// outlive it. Move-only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonLimits.h"

namespace hv::content_json {

class Value;

struct Member {
    std::string_view key;
    const Value* value;
    // The key's first eight bytes as one number, the first the highest, zeros past its end
    // (KeyLead): keys whose leads differ differ, and are ordered as their leads are.
    std::uint64_t lead;
};

// The lead of a key, as Member keeps it.
std::uint64_t KeyLead(std::string_view key);

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, Unsigned, Integer, Float, String, Array, Object };

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_boolean() const { return kind_ == Kind::Bool; }
    bool is_number() const { return kind_ == Kind::Unsigned || kind_ == Kind::Integer || kind_ == Kind::Float; }
    bool is_number_integer() const { return kind_ == Kind::Unsigned || kind_ == Kind::Integer; }
    bool is_number_unsigned() const { return kind_ == Kind::Unsigned; }
    bool is_number_float() const { return kind_ == Kind::Float; }
    bool is_string() const { return kind_ == Kind::String; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_object() const { return kind_ == Kind::Object; }

    bool boolean() const { return u_.b; }
    std::uint64_t unsigned_value() const { return u_.u; }
    std::int64_t integer_value() const { return u_.i; }
    // Any number as a double (as nlohmann's get<double>()).
    double number() const;
    std::string_view text() const {
        return kind_ == Kind::String ? std::string_view(u_.s, count_) : std::string_view();
    }

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const { return kind_ == Kind::Array || kind_ == Kind::Object ? count_ : 0; }
    bool empty() const { return size() == 0; }
    // The i-th element of an array (i < size()).
    const Value& operator[](std::size_t i) const { return u_.elements[i]; }
    // The member named `key` of an object, or null.
    const Value* Find(std::string_view key) const;
    // The same as its member entry (its place among begin()..end()), or null.
    const Member* FindMember(std::string_view key) const;
    // The members of an object, sorted by key.
    const Member* begin() const { return kind_ == Kind::Object ? u_.members : nullptr; }
    const Member* end() const { return kind_ == Kind::Object ? u_.members + count_ : nullptr; }

    // The same value as a general JSON value, for records the game keeps in that form.
    nlohmann::json ToJson() const;
    // The same, its objects keeping their members in key order.
    nlohmann::ordered_json ToOrderedJson() const;

private:
    template <class Json>
    Json ToJsonAs() const;
    friend class ContentDocument;
    friend class DocumentBuilder;
    // Sixteen bytes: a document holds one per value, and the parse copies them about.
    Kind kind_ = Kind::Null;
    std::uint32_t count_ = 0;  // elements, members, or the length of the text
    union {
        bool b;
        std::uint64_t u;
        std::int64_t i;
        double d;
        const char* s;
        const Value* elements;
        const Member* members;
    } u_{};
};

class ContentDocument {
public:
    // The bound every reader of outside JSON uses. The general parser's own depth-limited
    // helper is not used for the slow path, because it drops the parser's message (the
    // line and column a designer needs); the same bound is checked here instead.
    static constexpr int kMaxDepth = kMaxJsonDepth;

    ContentDocument() = default;
    ContentDocument(ContentDocument&&) = default;
    ContentDocument& operator=(ContentDocument&&) = default;

    // Parses `text`. False with `error` set when it is not one JSON value or is nested too
    // deeply; the document is then empty.
    bool Parse(std::string text, std::string* error);
    const Value& root() const { return *root_; }

    // The last parse's text, for the next file to be read into: a loader reuses one
    // document file after file, so its buffers are allocated once rather than per file.
    // The document is empty afterwards.
    std::string ReleaseText();

private:
    friend class DocumentBuilder;
    // Room for `size` values or members, left uninitialised: each is constructed as the
    // parse fills it, so pages a file does not need are never touched. Both kinds are
    // trivially destructible, so freeing the room is all a block's end takes.
    template <class T>
    struct Block {
        struct Free {
            void operator()(T* p) const { ::operator delete(static_cast<void*>(p)); }
        };
        std::unique_ptr<T, Free> data;
        std::size_t size = 0;
    };
    // Drops the tree but keeps the largest block of each kind for the next parse.
    void Reset();

    std::unique_ptr<std::string> text_;  // on the heap, so moving the document keeps views valid
    std::deque<std::string> decoded_;    // texts that are not a plain slice of text_
    std::vector<Block<Value>> values_;
    std::vector<Block<Member>> members_;
    Block<Value> spareValues_;
    Block<Member> spareMembers_;
    // The quick parse's stacks of finished elements and members, kept between parses.
    std::vector<Value> elementStack_;
    // A member waiting for its object to close, with its key's lead (most keys differ
    // there, so the sort of an object compares one number instead of walking two texts).
    struct PendingMember {
        std::string_view key;
        Value value;
        std::uint64_t lead;
    };
    std::vector<PendingMember> memberStack_;
    std::unique_ptr<Value> rootValue_;
    const Value* root_ = &kNull;
    static const Value kNull;
};

}  // namespace hv::content_json
