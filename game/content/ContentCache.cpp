#include "game/content/ContentCache.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/persist/Crc32.h"
#include "engine/ui/UiKinds.h"
#include "game/content/ContentLoader.h"
#include "game/content/GameContent.h"

namespace hv::content_cache {

namespace {

// Raised whenever the encoding of any content type changes shape, so that a copy written
// by a build of another shape is never taken for one of this shape. (A copy also names
// the program that wrote it, so this matters only for a program file rebuilt in place
// with the same identity, which the file system does not allow, or for tests.)
constexpr std::uint32_t kFormat = 5;
constexpr std::string_view kMagic = "hearthvale content cache\n";
constexpr std::size_t kMaxCacheBytes = 64u * 1024u * 1024u;

// ---- The fields of each content type ------------------------------------------------
// Each type is written field by field, in declaration order. The count is checked by the
// compiler: the structured binding below names exactly that many members, so a member
// added to a type without raising its count here does not compile.

template <class T>
struct Fields {
    static constexpr int kCount = 0;
};

#define HV_CACHE_FIELDS(Type, N)         \
    template <>                          \
    struct Fields<Type> {                \
        static constexpr int kCount = N; \
    }

HV_CACHE_FIELDS(Vector3, 3);
HV_CACHE_FIELDS(Color, 4);
HV_CACHE_FIELDS(Point2, 2);
HV_CACHE_FIELDS(Point3, 3);
HV_CACHE_FIELDS(ProductRef, 4);
// Catalogue.
HV_CACHE_FIELDS(ProductIDsData, 9);
HV_CACHE_FIELDS(SpriteData, 9);
HV_CACHE_FIELDS(MergeItemData, 1);
HV_CACHE_FIELDS(MergeSprites, 1);
HV_CACHE_FIELDS(ItemSpritesCategory, 5);
HV_CACHE_FIELDS(ItemSprites, 4);
HV_CACHE_FIELDS(ProductDataMainScriptable, 1);
// Boards.
HV_CACHE_FIELDS(StartItems_, 5);
HV_CACHE_FIELDS(ItemPositionData, 2);
HV_CACHE_FIELDS(SlotInfoData, 1);
HV_CACHE_FIELDS(SetItemsData, 3);
HV_CACHE_FIELDS(BuyButtonPricesScriptable, 1);
HV_CACHE_FIELDS(BuyInventoryBoxData, 1);
HV_CACHE_FIELDS(SlotSetData, 8);
HV_CACHE_FIELDS(GridSlotData, 1);
HV_CACHE_FIELDS(ItemStoreData, 5);
HV_CACHE_FIELDS(AllItemStoreData, 1);
HV_CACHE_FIELDS(GridItemStoreData, 1);
HV_CACHE_FIELDS(BoardLayout, 6);
// Amounts, economy, panels, remote defaults, characters.
HV_CACHE_FIELDS(AmountIncreaseFactorScriptable, 1);
HV_CACHE_FIELDS(CollectibleManagerData, 3);
HV_CACHE_FIELDS(AmountTables, 4);
HV_CACHE_FIELDS(GameKeysValues, 4);
HV_CACHE_FIELDS(EnergyItemManagerValues, 3);
HV_CACHE_FIELDS(InfoPanelHandlerValues, 3);
HV_CACHE_FIELDS(CurrencySpriteScriptable, 1);
HV_CACHE_FIELDS(EconomyValues, 4);
HV_CACHE_FIELDS(PanelLimits, 7);
HV_CACHE_FIELDS(RemoteDefaults, 3);
HV_CACHE_FIELDS(CharacterDataScriptable, 2);
HV_CACHE_FIELDS(AllCharacterDataScriptable, 1);
HV_CACHE_FIELDS(GameRequiredData, 1);
// Areas and their tasks.
HV_CACHE_FIELDS(DialogSystem, 7);
HV_CACHE_FIELDS(DialogDataScript, 1);
HV_CACHE_FIELDS(ProductRequiredData, 3);
HV_CACHE_FIELDS(RewardData, 5);
HV_CACHE_FIELDS(ChoicesData, 5);
HV_CACHE_FIELDS(ChoicesDataScript, 2);
HV_CACHE_FIELDS(LevelData, 3);
HV_CACHE_FIELDS(LevelDataScriptable, 2);
HV_CACHE_FIELDS(TaskData, 3);
HV_CACHE_FIELDS(AreaTaskData, 8);
// Map, side tasks, level rewards.
HV_CACHE_FIELDS(BuildingData, 5);
HV_CACHE_FIELDS(MapArea, 1);
HV_CACHE_FIELDS(MapAreaData, 1);
HV_CACHE_FIELDS(MapAreaScript, 3);
HV_CACHE_FIELDS(SideSubTask, 3);
HV_CACHE_FIELDS(SideTaskDataScriptable, 14);
HV_CACHE_FIELDS(SideTaskData, 3);
HV_CACHE_FIELDS(EXPRewardData, 1);
HV_CACHE_FIELDS(EXPRewardDataScriptable, 1);
// Layouts and theme.
HV_CACHE_FIELDS(UiComponent, 4);
HV_CACHE_FIELDS(UiNode, 12);
HV_CACHE_FIELDS(UiLayout, 2);
HV_CACHE_FIELDS(ThemeType, 2);
HV_CACHE_FIELDS(ThemeShadow, 3);
HV_CACHE_FIELDS(ThemeStyle, 10);
HV_CACHE_FIELDS(ThemeLabel, 4);
HV_CACHE_FIELDS(Theme, 8);

#undef HV_CACHE_FIELDS

// clang-format off
template <class T, class F>
void ForEachField(T& x, F&& f) {
    constexpr int n = Fields<std::remove_const_t<T>>::kCount;
    static_assert(n > 0, "a content type without its field count");
    if constexpr (n == 1) {
        auto& [m0] = x;
        f(m0);
    } else if constexpr (n == 2) {
        auto& [m0, m1] = x;
        f(m0); f(m1);
    } else if constexpr (n == 3) {
        auto& [m0, m1, m2] = x;
        f(m0); f(m1); f(m2);
    } else if constexpr (n == 4) {
        auto& [m0, m1, m2, m3] = x;
        f(m0); f(m1); f(m2); f(m3);
    } else if constexpr (n == 5) {
        auto& [m0, m1, m2, m3, m4] = x;
        f(m0); f(m1); f(m2); f(m3); f(m4);
    } else if constexpr (n == 6) {
        auto& [m0, m1, m2, m3, m4, m5] = x;
        f(m0); f(m1); f(m2); f(m3); f(m4); f(m5);
    } else if constexpr (n == 7) {
        auto& [m0, m1, m2, m3, m4, m5, m6] = x;
        f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6);
    } else if constexpr (n == 8) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7] = x;
        f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7);
    } else if constexpr (n == 9) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = x;
        f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8);
    } else if constexpr (n == 10) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = x;
        f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9);
    } else if constexpr (n == 12) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = x;
        f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11);
    } else if constexpr (n == 14) {
        auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = x;
        f(m0); f(m1); f(m2); f(m3); f(m4); f(m5); f(m6); f(m7); f(m8); f(m9); f(m10); f(m11); f(m12); f(m13);
    } else {
        static_assert(n < 0, "add the case for this many fields");
    }
}
// clang-format on

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};
template <class T>
struct IsVariant : std::false_type {};
template <class... T>
struct IsVariant<std::variant<T...>> : std::true_type {};

// ---- Writing --------------------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void Raw(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
    void Count(std::size_t n) {
        const auto v = static_cast<std::uint32_t>(n);
        Raw(&v, sizeof v);
    }

    template <class T>
    void Put(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            out_.push_back(v ? '\1' : '\0');
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            Raw(&v, sizeof v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            Count(v.size());
            out_.append(v);
        } else if constexpr (IsVector<T>::value) {
            Count(v.size());
            for (const auto& e : v) Put(e);
        } else if constexpr (IsArray<T>::value) {
            for (const auto& e : v) Put(e);
        } else if constexpr (IsOptional<T>::value) {
            Put(v.has_value());
            if (v) Put(*v);
        } else if constexpr (IsMap<T>::value) {
            Count(v.size());
            for (const auto& [key, value] : v) {
                Put(key);
                Put(value);
            }
        } else if constexpr (IsPair<T>::value) {
            Put(v.first);
            Put(v.second);
        } else if constexpr (IsVariant<T>::value) {
            out_.push_back(static_cast<char>(v.index()));
            std::visit([this](const auto& alt) { this->Put(alt); }, v);
        } else {
            ForEachField(v, [this](const auto& field) { this->Put(field); });
        }
    }

private:
    std::string& out_;
};

// ---- Reading --------------------------------------------------------------------------

// Every read checks what is left; the first fault stops the rest (each later call returns
// at once), so a damaged copy costs no more than a good one and never reads past its end.
class Reader {
public:
    explicit Reader(std::string_view in) : p_(in.data()), end_(in.data() + in.size()) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && p_ == end_; }
    std::string_view Rest() const {
        return ok_ ? std::string_view(p_, static_cast<std::size_t>(end_ - p_)) : std::string_view();
    }

    [[gnu::always_inline]] bool Raw(void* dst, std::size_t n) {
        if (!ok_ || static_cast<std::size_t>(end_ - p_) < n) return Fail();
        std::memcpy(dst, p_, n);
        p_ += n;
        return true;
    }
    // A count of elements still to come; each takes at least one byte, so a count beyond
    // the bytes left is a damaged copy, not a reason to reserve gigabytes.
    [[gnu::always_inline]] bool Count(std::size_t& n) {
        std::uint32_t v = 0;
        if (!Raw(&v, sizeof v)) return false;
        if (v > static_cast<std::size_t>(end_ - p_)) return Fail();
        n = v;
        return true;
    }

    template <class T>
    [[gnu::always_inline]] void Get(T& v) {
        if (!ok_) return;
        if constexpr (std::is_same_v<T, bool>) {
            std::uint8_t b = 0;
            if (!Raw(&b, 1)) return;
            if (b > 1) {
                Fail();
                return;
            }
            v = b == 1;
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            // Every content enum has a fixed underlying type, so any value read is one of it.
            Raw(&v, sizeof v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            GetText(v);
        } else if constexpr (IsVector<T>::value) {
            GetList(v);
        } else if constexpr (IsArray<T>::value) {
            for (auto& e : v) Get(e);
        } else if constexpr (IsOptional<T>::value) {
            bool has = false;
            Get(has);
            if (!ok_) return;
            if (!has) {
                v.reset();
                return;
            }
            Get(v.emplace());
        } else if constexpr (IsMap<T>::value) {
            std::size_t n = 0;
            if (!Count(n)) return;
            v.clear();
            for (std::size_t i = 0; i < n && ok_; ++i) {
                typename T::key_type key{};
                Get(key);
                typename T::mapped_type value{};
                Get(value);
                if (!ok_) return;
                // Written in key order: each key goes at the end, and one out of order (or
                // twice) is a damaged copy.
                if (!v.empty() && !v.key_comp()(std::prev(v.end())->first, key)) {
                    Fail();
                    return;
                }
                v.emplace_hint(v.end(), std::move(key), std::move(value));
            }
        } else if constexpr (IsPair<T>::value) {
            Get(v.first);
            Get(v.second);
        } else if constexpr (IsVariant<T>::value) {
            std::uint8_t index = 0;
            if (!Raw(&index, 1)) return;
            GetAlternative<T>(v, index, std::make_index_sequence<std::variant_size_v<T>>{});
        } else {
            ForEachField(v, [this](auto& field) { this->Get(field); });
            if (ok_ && !Consistent(v)) Fail();
        }
    }

private:
    // What the fields of a value must agree on beyond their own bounds; a copy that breaks
    // it is damaged, whatever its checksum says.
    template <class T>
    static bool Consistent(const T&) {
        return true;
    }
    static bool Consistent(const SetItemsData& v) {
        return std::all_of(v.merge.begin(), v.merge.end(), [&](std::uint32_t r) { return r < v.records.size(); });
    }

    bool Fail() {
        ok_ = false;
        return false;
    }

    // Texts and lists are out of line: they are the bulk of a copy, and inlining them into
    // every type that holds one would only make the reader bigger.
    [[gnu::noinline]] void GetText(std::string& v) {
        std::size_t n = 0;
        if (!Count(n)) return;
        if (n <= v.capacity()) {
            // Most texts are short enough to sit inside the string itself.
            v.clear();
            v.append(p_, n);
        } else {
            // Made at its exact length: growing the string in place would give it twice
            // the room it had, and every decoded text is kept for the whole run.
            v = std::string(p_, n);
        }
        p_ += n;
    }

    template <class V>
    [[gnu::noinline]] void GetList(V& v) {
        using E = typename V::value_type;
        std::size_t n = 0;
        if (!Count(n)) return;
        if constexpr (std::is_arithmetic_v<E> && !std::is_same_v<E, bool>) {
            // Numbers are written as their bytes, one after the other: copied in one go.
            if (n > static_cast<std::size_t>(end_ - p_) / sizeof(E)) {
                Fail();
                return;
            }
            v.resize(n);
            if (n != 0) std::memcpy(v.data(), p_, n * sizeof(E));
            p_ += n * sizeof(E);
        } else {
            v.clear();
            v.resize(n);
            for (auto& e : v) {
                Get(e);
                if (!ok_) return;
            }
        }
    }

    template <class T, std::size_t... I>
    void GetAlternative(T& v, std::uint8_t index, std::index_sequence<I...>) {
        if (index >= sizeof...(I)) {
            Fail();
            return;
        }
        (void)((index == I ? (Get(v.template emplace<I>()), true) : false) || ...);
    }

    const char* p_;
    const char* end_;
    bool ok_ = true;
};

// The members of GameContent that are content; the two folders after them are where it
// was loaded from and are set by whoever loads it.
template <class C, class F>
void ForEachContentMember(C& c, F&& f) {
    auto& [catalogue, board, amounts, economy, panels, remoteDefaults, gameRequiredData, areas, map, sideTasks,
           levelRewards, ui, theme, contentDir, assetsDir] = c;
    (void)contentDir;
    (void)assetsDir;
    f(catalogue);
    f(board);
    f(amounts);
    f(economy);
    f(panels);
    f(remoteDefaults);
    f(gameRequiredData);
    f(areas);
    f(map);
    f(sideTasks);
    f(levelRewards);
    f(ui);
    f(theme);
}

// ---- Checksums and keys ---------------------------------------------------------------

std::uint64_t Rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;

std::uint64_t Word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint64_t Mix(std::uint64_t acc, std::uint64_t w) { return Rotl(acc + w * kP2, 31) * kP1; }

// A 64-bit checksum over four independent lanes of eight bytes: the key a copy's file is
// named by.
std::uint64_t Checksum(std::string_view s) {
    const char* p = s.data();
    const char* end = p + s.size();
    std::uint64_t a = kP1 + kP2, b = kP2, c = 0, d = 0 - kP1;
    for (; end - p >= 32; p += 32) {
        a = Mix(a, Word(p));
        b = Mix(b, Word(p + 8));
        c = Mix(c, Word(p + 16));
        d = Mix(d, Word(p + 24));
    }
    std::uint64_t h = Rotl(a, 1) + Rotl(b, 7) + Rotl(c, 12) + Rotl(d, 18) + s.size();
    for (; end - p >= 8; p += 8) h = Rotl(h ^ Mix(0, Word(p)), 27) * kP1 + kP3;
    for (; p < end; ++p) h = Rotl(h ^ (static_cast<std::uint8_t>(*p) * kP3), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

// The payload's checksum: the save store's CRC-32, which takes sixty-four bytes a step where
// the processor multiplies without carries, a few times fewer instructions than the keys'
// checksum over the hundred-odd kilobytes read at every start. It catches every burst of
// damage up to 32 bits long, and anything else but one copy in four billion.
std::uint64_t PayloadSum(std::string_view payload) { return Crc32(payload); }

// What the options make the loader check, as text: the component kinds with their fields
// (or the name of kinds the program fixes) and the nodes the game needs. A copy checked
// against other kinds or needs is not this one.
std::string OptionsText(const ContentLoadOptions& options) {
    std::string s;
    const auto add = [&s](std::string_view part) {
        s += part;
        s += '\x1f';
    };
    if (options.uiKinds && !options.uiKinds->name().empty()) {
        add("kinds named");
        add(options.uiKinds->name());
    } else if (options.uiKinds) {
        add("kinds");
        for (const UiKind& kind : options.uiKinds->all()) {
            add(kind.name);
            add(kind.type.name());
            for (const UiField& field : kind.fields) {
                add(field.name);
                add(std::to_string(static_cast<int>(field.type)));
                add(field.nodeType.name());
                for (const std::string& e : field.enumNames) add(e);
                add("\x1e");
            }
            add("\x1d");
        }
    }
    add("needs");
    for (const UiNeed& need : options.uiNeeds) {
        add(need.layout);
        add(need.path);
        add(need.kind);
        add(need.why);
    }
    return s;
}

std::string Hex(std::uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = kDigits[v & 15];
    return s;
}

// The sources a copy depends on beyond the files it lists: the program, and the picture
// folder (a picture added or removed changes what the pictures check says).
constexpr std::string_view kProgram = "@program";
constexpr std::string_view kPictures = "@pictures";

struct Stamp {
    std::uint64_t dev = 0, ino = 0, size = 0;
    std::uint32_t type = 0;
    std::int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

template <>
struct Fields<Stamp> {
    static constexpr int kCount = 8;
};

// The stamp of one source; false when it cannot be looked at.
bool StampOf(int contentFd, const std::filesystem::path& assetsDir, std::string_view name, Stamp& out) {
    struct stat st {};
    int rc;
    if (name == kProgram) {
        rc = ::stat("/proc/self/exe", &st);
    } else if (name == kPictures) {
        rc = ::stat((assetsDir / "sprites").c_str(), &st);
    } else {
        rc = ::fstatat(contentFd, std::string(name).c_str(), &st, 0);
    }
    if (rc != 0) return false;
    out.dev = static_cast<std::uint64_t>(st.st_dev);
    out.ino = static_cast<std::uint64_t>(st.st_ino);
    out.size = static_cast<std::uint64_t>(st.st_size);
    out.type = static_cast<std::uint32_t>(st.st_mode & S_IFMT);
    out.mtimeSec = st.st_mtim.tv_sec;
    out.mtimeNsec = st.st_mtim.tv_nsec;
    out.ctimeSec = st.st_ctim.tv_sec;
    out.ctimeNsec = st.st_ctim.tv_nsec;
    return true;
}

class FolderFd {
public:
    explicit FolderFd(const std::filesystem::path& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The head of a copy: the format, the folder the content came from, the options it was
// checked with, then each source with its stamp.
std::string Head(const std::filesystem::path& absoluteDir, const std::string& optionsText) {
    std::string head;
    Writer w(head);
    w.Raw(kMagic.data(), kMagic.size());
    w.Put(kFormat);
    w.Put(absoluteDir.string());
    w.Put(optionsText);
    return head;
}

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    return ec ? p : a;
}

}  // namespace

std::string Encode(const GameContent& content) {
    std::string out;
    out.reserve(256 * 1024);
    Writer w(out);
    ForEachContentMember(content, [&w](const auto& member) { w.Put(member); });
    return out;
}

bool Decode(std::string_view bytes, GameContent& out) {
    Reader r(bytes);
    ForEachContentMember(out, [&r](auto& member) { r.Get(member); });
    return r.atEnd();
}

namespace {

std::filesystem::path CacheFileFor(const std::filesystem::path& absoluteDir, const std::string& optionsText,
                                   const ContentLoadOptions& options) {
    const std::string key = absoluteDir.string() + '\0' + optionsText;
    return options.cacheDir / ("content-" + Hex(Checksum(key)) + ".bin");
}

}  // namespace

std::filesystem::path CacheFile(const std::filesystem::path& contentDir, const ContentLoadOptions& options) {
    if (options.cacheDir.empty()) return {};
    return CacheFileFor(Absolute(contentDir), OptionsText(options), options);
}

namespace {

// A file mapped for reading, unmapped however the reading ends.
class Mapping {
public:
    Mapping(int fd, std::size_t size) : size_(size) {
        // Faulted in at once: the copy's pages come from the page cache in one go instead
        // of a page fault per page of a buffer read into.
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        data_ = p == MAP_FAILED ? nullptr : p;
    }
    ~Mapping() {
        if (data_) ::munmap(data_, size_);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    bool ok() const { return data_ != nullptr; }
    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_;
    std::size_t size_;
};

bool ReadCopy(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
              const ContentLoadOptions& options, GameContent& out) {
    const std::filesystem::path absoluteDir = Absolute(contentDir);
    const std::string optionsText = OptionsText(options);
    const std::filesystem::path file = CacheFileFor(absoluteDir, optionsText, options);
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                         static_cast<std::uint64_t>(st.st_size) <= kMaxCacheBytes;
    const Mapping map(fd, regular ? static_cast<std::size_t>(st.st_size) : 0);
    ::close(fd);
    if (!regular || !map.ok()) return false;
    const std::string_view bytes = map.bytes();

    const std::string head = Head(absoluteDir, optionsText);
    if (bytes.substr(0, head.size()) != head) return false;
    Reader r(bytes.substr(head.size()));
    // The sources, each compared with what is on disk now.
    std::size_t sources = 0;
    r.Count(sources);
    const FolderFd dir(contentDir);
    if (!r.ok() || dir.get() < 0) return false;
    for (std::size_t i = 0; i < sources; ++i) {
        std::string name;
        Stamp saved, now;
        r.Get(name);
        r.Get(saved);
        if (!r.ok() || !StampOf(dir.get(), assetsDir, name, now) || !(saved == now)) return false;
    }
    std::uint64_t length = 0, sum = 0;
    r.Get(length);
    r.Get(sum);
    // The payload is all that follows, to the last byte.
    const std::string_view payload = r.Rest();
    if (!r.ok() || payload.size() != length || PayloadSum(payload) != sum) return false;
    GameContent decoded;
    if (!Decode(payload, decoded)) return false;
    out = std::move(decoded);
    return true;
}

}  // namespace

bool Read(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
          const ContentLoadOptions& options, GameContent& out) {
    if (options.cacheDir.empty()) return false;
    // A copy that cannot be read for any reason, running out of memory included, is no
    // copy: the files are read instead.
    try {
        return ReadCopy(contentDir, assetsDir, options, out);
    } catch (...) {
        return false;
    }
}

namespace {

void WriteCopy(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
               const ContentLoadOptions& options, const std::vector<std::string>& files, const GameContent& content) {
    const std::filesystem::path file = CacheFile(contentDir, options);
    if (file.empty()) return;
    const FolderFd dir(contentDir);
    if (dir.get() < 0) return;

    std::vector<std::string> sources{std::string(kProgram), std::string(kPictures), kAreasFolder, kUiFolder};
    sources.insert(sources.end(), files.begin(), files.end());
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::string bytes = Head(Absolute(contentDir), OptionsText(options));
    Writer w(bytes);
    w.Count(sources.size());
    for (const std::string& name : sources) {
        Stamp s;
        if (!StampOf(dir.get(), assetsDir, name, s)) return;
        // A source changed within the last few seconds may change again within the same
        // tick of the file system's clock, which its stamp would not show: such content is
        // read from its files until it has settled.
        const std::int64_t latest = std::max(s.mtimeSec, s.ctimeSec);
        if (latest + options.cacheSettleSeconds > now.tv_sec) return;
        w.Put(name);
        w.Put(s);
    }
    const std::string payload = Encode(content);
    w.Put(static_cast<std::uint64_t>(payload.size()));
    w.Put(PayloadSum(payload));
    bytes += payload;

    std::error_code ec;
    std::filesystem::create_directories(options.cacheDir, ec);
    if (ec) return;
    // A fresh file of our own under a name no other process uses, renamed over the old copy
    // when complete: a reader sees the old copy or the new one, never a part.
    const std::filesystem::path temp =
        file.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(now.tv_nsec) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::string_view left = bytes;
    bool written = true;
    while (!left.empty()) {
        const ssize_t n = ::write(fd, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0) written = false;
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace

void Write(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
           const ContentLoadOptions& options, const std::vector<std::string>& files, const GameContent& content) {
    // The game starts as well without a copy: a failure to make one (out of memory while
    // encoding, say) leaves the load as it was. Nothing is created before the last
    // allocation, so there is nothing to clean up.
    try {
        WriteCopy(contentDir, assetsDir, options, files, content);
    } catch (...) {
    }
}

}  // namespace hv::content_cache
