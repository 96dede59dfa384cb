#include "app/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hv {

namespace {

// The clamp comes before the cast, since a value above 1 would not fit a Uint8. Halves round away
// from zero: 0.5 gives 127.5 and so 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Whole turns count as no turn, so 360 or -720 degrees still take the pixel-aligned path; the sign
// is dropped because fmod keeps it.
bool Turned(float degrees) { return std::fmod(std::fabs(degrees), 360.0f) > 0.01f; }

// Particle stand-ins: a ring of flecks that flies out and fades over one play.
constexpr int kBurstFlecks = 8;
constexpr float kBurstRadius = 0.6f;  // world units at the end of a play

}  // namespace

// Works out the width that the full output height would ask for and uses it if it fits; otherwise
// the full width is kept and the height is cut. A size or shape that is zero or negative gives the
// whole output, with negative sides raised to 0, which also keeps the divisions below from
// dividing by zero.
SDL_Rect LetterboxViewport(int outW, int outH, int shapeW, int shapeH) {
    if (outW <= 0 || outH <= 0 || shapeW <= 0 || shapeH <= 0) return {0, 0, std::max(outW, 0), std::max(outH, 0)};
    // Integer arithmetic so that a 1080 x 1920 target of a 1080 x 1920 shape fills exactly.
    long long wByH = static_cast<long long>(outH) * shapeW / shapeH;
    int w = outW, h = outH;
    // A 1000 x 1000 output with a 9:16 shape gives 562, which fits: the result is 562 x 1000 at x
    // = 219. A 1080 x 2400 output gives 1350, too wide, so the height becomes 1920 at y = 240.
    if (wByH <= outW)
        w = static_cast<int>(wByH);
    else
        h = static_cast<int>(static_cast<long long>(outW) * shapeH / shapeW);
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& assetsDir)
    : renderer_(renderer),
      textures_(renderer, assetsDir / "sprites"),
      texts_(renderer, assetsDir / "fonts" / "DejaVuSans-Bold.ttf"),
      shapes_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// World y grows upwards and pixel rows grow downwards, so y is measured from yMax. With a view
// from 0 to 10 across and a viewport at x = 219 that is 562 wide, world x = 5 lands on 219 + 281 =
// 500.
SDL_FPoint SceneRenderer::WorldToPixel(Vector2 w) const {
    float sx = (w.x - view_.xMin) / (view_.xMax - view_.xMin);
    float sy = (view_.yMax - w.y) / (view_.yMax - view_.yMin);
    return {viewport_.x + sx * viewport_.w, viewport_.y + sy * viewport_.h};
}

// Takes u and v as fractions of the quad's own rectangle, (0,0) being its top left and (0.5,0.5)
// its centre. The point is placed relative to the centre, turned counter-clockwise with y up, and
// only then mapped to pixels.
SDL_FPoint SceneRenderer::Corner(const Quad& q, float u, float v) const {
    float lx = -q.half.x + u * 2 * q.half.x, ly = q.half.y - v * 2 * q.half.y;
    float r = q.degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return WorldToPixel({q.centre.x + lx * c - ly * s, q.centre.y + lx * s + ly * c});
}

// Multiplies the alphas of the enabled groups from the object up to the root: 0.5 inside 0.5 gives
// 0.25. Each ancestor's result is stored on the way, so siblings cost one lookup. The map is keyed
// by raw pointers and holds this frame's alphas, hence the clear at the start of Draw.
float SceneRenderer::GroupAlpha(GameObject* g) {
    if (!g) return 1;
    auto it = groupAlpha_.find(g);
    if (it != groupAlpha_.end()) return it->second;
    float a = GroupAlpha(g->parent());
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) a *= std::clamp(cg->alpha, 0.0f, 1.0f);
    // Inserted with a fresh emplace because the recursive call may have grown the map, which would
    // leave the earlier iterator invalid.
    groupAlpha_.emplace(g, a);
    return a;
}

// The order matters: the whole target is cleared to black, the view and scale are set, the
// background is filled, and the clip is turned on before the first object. With no scene, no
// camera or an empty viewport the target just stays black.
void SceneRenderer::Draw(Engine& engine, const SDL_Rect& viewport) {
    viewport_ = viewport;
    groupAlpha_.clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Camera* cam = engine.hasScene() ? Camera::main() : nullptr;
    if (!cam || viewport.w <= 0 || viewport.h <= 0) {
        texts_.EndFrame();
        return;
    }
    view_ = cam->ViewRect();
    // An empty view would make WorldToPixel and the scale below divide by zero.
    if (view_.xMax <= view_.xMin || view_.yMax <= view_.yMin) {
        texts_.EndFrame();
        return;
    }
    // One scale, taken from the width, sizes text and shape textures on both axes, while positions
    // go through WorldToPixel with a scale per axis. The two agree vertically only while the view
    // and the viewport have the same proportions.
    pixelsPerUnit_ = viewport.w / (view_.xMax - view_.xMin);
    SDL_Color bg = ToSdl(cam->backgroundColor);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &viewport);
    // Nothing is drawn on the letterbox: an item dragged past the board's edge is cut there,
    // as it would be by a phone's screen edge.
    SDL_RenderSetClipRect(renderer_, &viewport);

    for (GameObject* g : engine.scene().DrawOrder()) {
        float alpha = GroupAlpha(g);
        if (alpha <= 0) continue;
        // Components of one object are drawn in list order, so a later one covers an earlier one.
        // The casts rely on kind() naming the component's real class, as there is no runtime
        // check.
        for (const auto& c : g->components()) {
            if (!c->enabled()) continue;
            switch (c->kind()) {
                case ComponentKind::Image:
                    DrawImage(static_cast<const Image&>(*c), g, alpha);
                    break;
                case ComponentKind::SpriteRenderer:
                    DrawSprite(static_cast<const SpriteRenderer&>(*c), g, alpha);
                    break;
                case ComponentKind::Text:
                    DrawText(static_cast<const Text&>(*c), g, alpha);
                    break;
                case ComponentKind::ParticleSystem:
                    DrawBurst(static_cast<const ParticleSystem&>(*c), g, alpha);
                    break;
                default:
                    break;
            }
        }
    }
    // The clip is state of the renderer and would outlast this call, cutting whatever is drawn on
    // the target next.
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.EndFrame();
    textures_.EndFrame();
    shapes_.EndFrame();
}

namespace {

// A 64-bit digest fed a word at a time (a multiply and a rotation per word), several times
// faster than hashing byte by byte over the thousands of values a frame shows.
struct Digest {
    // The start is not zero, so leading zero words still change the digest; from zero they would
    // leave it at zero.
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    void Word(std::uint64_t w) {
        // The multiplier is odd, so this step can be undone: for a given state, two different
        // words lead to two different states, and later equal words keep them apart. A change in
        // just one word therefore shows in the result.
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h = (h << 29) | (h >> 35);
    }
    // Whole words are copied out with memcpy because the bytes need not be aligned. A tail of 1 to
    // 7 bytes is padded with zeros and its length is mixed into the top byte, so a tail of one
    // zero byte differs from a tail of two.
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; b += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, b, 8);
            Word(w);
        }
        if (n > 0) {
            std::uint64_t w = 0;
            std::memcpy(&w, b, n);
            Word(w ^ (static_cast<std::uint64_t>(n) << 56));
        }
    }
    template <class T>
    void Add(const T& v) {
        // The raw bytes are hashed, so a type that owns memory would contribute its pointers
        // instead of its contents; strings have their own overload. Equal values with different
        // bytes, such as 0.0 and -0.0, merely cost a redundant redraw.
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        // The length goes first, so an empty string still feeds a word and the border between
        // strings counts: "ab" then "c" differs from "a" then "bc".
        Word(s.size());
        Bytes(s.data(), s.size());
    }
};

// An object's placement in the world, carried down the tree so that each object's world
// values cost one step from its parent's instead of a walk up to the root.
struct World {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;  // turn and scale in the plane
    Vector3 origin{};
    float zScale = 1;
    float rotation = 0;
    // Kept beside the matrix as a plain product down the tree, as the rotation is a plain sum;
    // these go into the digest, while the matrix serves to place children.
    Vector3 scale{1, 1, 1};

    // Puts the child's position through this object's matrix, then multiplies the matrix by the
    // child's turn and scales its columns. Under a parent turned 90 degrees and scaled by 2 (m01 =
    // -2, m10 = 2), a child at (1, 0) sits 2 units above the parent's origin.
    World Child(const Transform& t) const {
        World w;
        const Vector3 p = t.localPosition(), s = t.localScale();
        const float r = t.localRotation();
        w.origin = {m00 * p.x + m01 * p.y + origin.x, m10 * p.x + m11 * p.y + origin.y, zScale * p.z + origin.z};
        float c = 1, sn = 0;
        // An unturned object skips the trigonometry, which matters as this runs for every active
        // object on each Signature call.
        if (r != 0) {
            c = std::cos(r * kDeg2Rad);
            sn = std::sin(r * kDeg2Rad);
        }
        w.m00 = (m00 * c + m01 * sn) * s.x;
        w.m01 = (m01 * c - m00 * sn) * s.y;
        w.m10 = (m10 * c + m11 * sn) * s.x;
        w.m11 = (m11 * c - m10 * sn) * s.y;
        w.zScale = zScale * s.z;
        w.rotation = rotation + r;
        w.scale = s.Scale(scale);
        return w;
    }
};

// The fields of each drawn kind that Draw reads, as one tuple: the digest takes them in
// this order, and the change check keeps a copy of them to compare. Names are kept apart
// (a string copy is taken only by a full walk).
auto Drawn(const Image& i) {
    return std::tie(i.color, i.size, i.type, i.fillMethod, i.fillAmount, i.preserveAspect, i.shape, i.cornerRadius,
                    i.fillColor, i.gradient, i.gradientColor, i.outlineColor, i.outlineWidth, i.outlineDashed,
                    i.shadowColor, i.shadowBlur, i.shadowOffset, i.pictureScale);
}
auto Drawn(const SpriteRenderer& s) { return std::tie(s.color, s.size, s.flipX); }
auto Drawn(const Text& t) { return std::tie(t.color, t.size, t.fontSize, t.alignment); }
auto Drawn(const ParticleSystem& p) { return std::tuple(p.isPlaying(), p.isPlaying() ? p.progress() : 0.0f, p.color); }
auto Drawn(const CanvasGroup& g) { return std::tie(g.alpha); }
const std::string* Name(const Image& i) { return &i.sprite; }
const std::string* Name(const SpriteRenderer& s) { return &s.sprite; }
const std::string* Name(const Text& t) { return &t.text; }
const std::string* Name(const ParticleSystem&) { return nullptr; }
const std::string* Name(const CanvasGroup&) { return nullptr; }

template <class... T>
std::tuple<std::remove_cvref_t<T>...> Values(const std::tuple<T...>& t) {
    return t;
}

// The same bits, compared a word at a time (a library compare call per field would cost
// more than the fields). Every field compared is made of floats, ints or one bool, so it
// has no padding.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (sizeof(T) % 8 == 0) {
        using Words = std::array<std::uint64_t, sizeof(T) / 8>;
        const Words x = std::bit_cast<Words>(a), y = std::bit_cast<Words>(b);
        std::uint64_t diff = 0;
        for (std::size_t i = 0; i < x.size(); ++i) diff |= x[i] ^ y[i];
        return diff == 0;
    } else if constexpr (sizeof(T) == 4) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    } else {
        static_assert(sizeof(T) == 1);
        return std::bit_cast<std::uint8_t>(a) == std::bit_cast<std::uint8_t>(b);
    }
}

// Field by field, the same bits as the digest reads; no field stops the others, so an
// unchanged component costs no branches.
template <class... L, class... K>
bool SameFields(const std::tuple<L...>& live, const std::tuple<K...>& kept) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (... & SameBits<K>(std::get<I>(live), std::get<I>(kept)));
    }
    (std::index_sequence_for<K...>{});
}

// One shown component as the last full walk saw it.
template <class T>
struct Seen {
    using Fields = decltype(Values(Drawn(std::declval<const T&>())));
    const T* c;
    std::string name;
    Fields fields;
    bool Same() const {
        const std::string* n = Name(*c);
        return SameFields(Drawn(*c), fields) && (!n || *n == name);
    }
};

// A list of seen components whose strings keep their storage from walk to walk.
template <class T>
struct SeenList {
    std::vector<Seen<T>> items;
    std::size_t used = 0;
    void Note(const T& c) {
        if (used == items.size()) items.push_back({});
        Seen<T>& s = items[used++];
        s.c = &c;
        if (const std::string* n = Name(c)) s.name.assign(*n);
        s.fields = Drawn(c);
    }
    bool Same() const {
        for (std::size_t i = 0; i < used; ++i)
            if (!items[i].Same()) return false;
        return true;
    }
};

template <class T>
void AddDrawn(Digest& d, const T& c) {
    if (const std::string* n = Name(c)) d.Add(*n);
    std::apply([&d](const auto&... f) { (d.Add(f), ...); }, Drawn(c));
}

}  // namespace

// What the last full walk saw, for an idle frame's check: the tree and the transforms are
// as they were while the scene's counters read the same, so only what components and
// objects hold in public fields can differ, and those are compared with their copies.
struct SceneRenderer::SignMemory {
    bool valid = false;
    std::uint64_t scene = 0, changes = 0, moves = 0;
    std::uint64_t head = 0;  // the digest of the viewport and the camera
    std::uint64_t signature = 0;
    struct Sorting {
        const GameObject* g;
        bool override;
        int order;
    };
    std::vector<Sorting> sorting;
    SeenList<Image> images;
    SeenList<SpriteRenderer> sprites;
    SeenList<Text> texts;
    SeenList<ParticleSystem> bursts;
    SeenList<CanvasGroup> groups;

    void Clear() {
        sorting.clear();
        images.used = sprites.used = texts.used = bursts.used = groups.used = 0;
    }
    bool Same() const {
        bool same = true;
        for (const Sorting& s : sorting) same &= s.g->overrideSorting == s.override && s.g->sortingOrder == s.order;
        return same && images.Same() && sprites.Same() && texts.Same() && bursts.Same() && groups.Same();
    }
};

namespace {

using SignMemory = SceneRenderer::SignMemory;

// Everything about one shown object and its subtree that Draw would show, in tree order.
// Draw's order is the tree order sorted by the sorting values, so the tree order with each
// object's sorting value fixes it; a CanvasGroup's alpha is taken where the group sits,
// which fixes every alpha below it. What was read is noted in `seen`.
void Sign(Digest& d, GameObject* g, int order, const World& parent, SignMemory& seen) {
    if (!g->activeInHierarchy()) return;
    const World world = parent.Child(g->transform());
    seen.sorting.push_back({g, g->overrideSorting, g->sortingOrder});
    if (g->overrideSorting) order = g->sortingOrder;
    bool draws = false;
    for (const auto& c : g->components()) {
        if (!c->enabled()) continue;
        switch (c->kind()) {
            case ComponentKind::Image: {
                const auto& img = static_cast<const Image&>(*c);
                AddDrawn(d, img);
                seen.images.Note(img);
                break;
            }
            case ComponentKind::SpriteRenderer: {
                const auto& sr = static_cast<const SpriteRenderer&>(*c);
                AddDrawn(d, sr);
                seen.sprites.Note(sr);
                break;
            }
            case ComponentKind::Text: {
                const auto& t = static_cast<const Text&>(*c);
                AddDrawn(d, t);
                seen.texts.Note(t);
                break;
            }
            case ComponentKind::ParticleSystem: {
                const auto& ps = static_cast<const ParticleSystem&>(*c);
                AddDrawn(d, ps);
                seen.bursts.Note(ps);
                break;
            }
            case ComponentKind::CanvasGroup: {
                const auto& cg = static_cast<const CanvasGroup&>(*c);
                d.Word(0xC6);
                AddDrawn(d, cg);
                seen.groups.Note(cg);
                continue;  // fades what is below; draws nothing itself
            }
            default:
                continue;
        }
        draws = true;
    }
    if (draws) {
        d.Add(g);
        d.Add(order);
        d.Add(world.origin);
        d.Add(world.rotation);
        d.Add(world.scale);
    }
    for (const auto& ch : g->children()) Sign(d, ch.get(), order, world, seen);
    d.Word(0xE0);  // the end of a subtree, so a changed nesting changes the digest
}

}  // namespace

SceneRenderer::~SceneRenderer() = default;

std::uint64_t SceneRenderer::Signature(Engine& engine, const SDL_Rect& viewport) {
    if (!sign_) sign_ = std::make_unique<SignMemory>();
    SignMemory& m = *sign_;
    Digest d;
    d.Add(viewport.x);
    d.Add(viewport.y);
    d.Add(viewport.w);
    d.Add(viewport.h);
    Camera* cam = engine.hasScene() ? Camera::main() : nullptr;
    if (!cam) {
        m.valid = false;
        return d.h;
    }
    Rect view = cam->ViewRect();
    d.Add(view.xMin);
    d.Add(view.yMin);
    d.Add(view.xMax);
    d.Add(view.yMax);
    d.Add(cam->backgroundColor);
    Scene& scene = engine.scene();
    const std::uint64_t moves = *scene.physics().moveCounter();
    // The components noted are looked at only while the counters stand: one destroyed
    // since was unregistered first, which counts as a change.
    if (m.valid && m.scene == scene.serial() && m.changes == scene.changeCount() && m.moves == moves && m.head == d.h &&
        m.Same())
        return m.signature;
    m.Clear();
    m.head = d.h;
    const World root;
    for (const auto& r : scene.roots()) Sign(d, r.get(), 0, root, m);
    m.valid = true;
    m.scene = scene.serial();
    m.changes = scene.changeCount();
    m.moves = moves;
    m.signature = d.h;
    return d.h;
}

// Builds the image's world rectangle, fits it to the picture if asked, then picks a route: a drawn
// shape, a whole quad, or a partial fill. The group alpha multiplies the tint's own alpha.
void SceneRenderer::DrawImage(const Image& img, GameObject* g, float alpha) {
    Color c = img.color;
    c.a *= alpha;
    if (c.a <= 0) return;
    const Transform& tr = g->transform();
    Vector3 s = tr.lossyScale();
    // Sizes are made positive and a negative scale becomes a flip, because DrawQuadPart drops
    // quads without positive sides. A width of 2 at scale -1.5 gives half.x = 1.5 with flipX set.
    Quad q{tr.position().xy(),
           {std::fabs(img.size.x * s.x) / 2, std::fabs(img.size.y * s.y) / 2},
           tr.rotation(),
           s.x < 0,
           s.y < 0};
    // An image without a sprite is a plain tinted rectangle (fade panels, backdrops).
    SDL_Texture* tex = img.sprite.empty() ? nullptr : textures_.Get(img.sprite);
    // Shrinks one side so that the picture keeps its proportions inside the box: a 200 x 100
    // sprite in a square with halves of 1 has want = 2 and have = 1, so half.y becomes 0.5. A
    // placeholder fills the box instead, as its proportions say nothing about the picture.
    if (tex && img.preserveAspect && !textures_.IsPlaceholder(tex)) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (tw > 0 && th > 0) {
            float want = static_cast<float>(tw) / th, have = q.half.x / std::max(q.half.y, 1e-6f);
            if (have > want)
                q.half.x = q.half.y * want;
            else
                q.half.y = q.half.x / want;
        }
    }
    // This comes after the aspect fit, so a shape takes the fitted rectangle too. A radial fill
    // has no counterpart for shapes and draws them whole.
    if (img.drawsShape()) {
        // A bar drawn as a shape fills by growing (a pill stays round at its end).
        float amount = img.type == ImageType::Filled && img.fillMethod != FillMethod::Radial360
                           ? std::clamp(img.fillAmount, 0.0f, 1.0f)
                           : 1.0f;
        if (amount <= 0) return;
        DrawShape(img, q, c, amount);
        return;
    }
    if (img.type != ImageType::Filled) {
        DrawQuadPart(tex, q, c, 0, 0, 1, 1);
        return;
    }
    float amount = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            DrawQuadPart(tex, q, c, 0, 0, amount, 1);
            break;  // from the left
        case FillMethod::Vertical:
            // v runs downwards from the top, so a fill of 0.25 covers v from 0.75 to 1.
            DrawQuadPart(tex, q, c, 0, 1 - amount, 1, 1);
            break;  // from the bottom
        case FillMethod::Radial360:
            DrawRadial(tex, q, c, amount);
            break;
    }
}

void SceneRenderer::DrawShape(const Image& img, const Quad& body, Color tint, float fill) {
    Quad q = body;
    // A horizontal bar keeps its left end, a vertical one its bottom.
    if (fill < 1) {
        float r = q.degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        if (img.fillMethod == FillMethod::Horizontal) {
            float cut = q.half.x * (1 - fill);
            q.half.x -= cut;
            q.centre = {q.centre.x - cut * cs, q.centre.y - cut * sn};
        } else {
            float cut = q.half.y * (1 - fill);
            q.half.y -= cut;
            q.centre = {q.centre.x + cut * sn, q.centre.y - cut * cs};
        }
    }
    const float ppu = pixelsPerUnit_;
    // Local units to pixels: the object's scale, taken from the quad against the image's size.
    const float sx = img.size.x != 0 ? 2 * body.half.x / std::fabs(img.size.x) * ppu : 0;
    const float sy = img.size.y != 0 ? 2 * body.half.y / std::fabs(img.size.y) * ppu : 0;
    const float k = std::min(sx, sy);
    ShapeSpec spec;
    spec.kind = static_cast<ShapeSpec::Kind>(img.shape);
    spec.width = static_cast<int>(std::lround(2 * q.half.x * ppu));
    spec.height = static_cast<int>(std::lround(2 * q.half.y * ppu));
    if (spec.width <= 0 || spec.height <= 0) return;
    spec.radius = img.cornerRadius * k;
    spec.fillTop = ToSdl(img.fillColor);
    spec.fillBottom = ToSdl(img.gradient ? img.gradientColor : img.fillColor);
    spec.outline = ToSdl(img.outlineColor);
    spec.outlineWidth = img.outlineColor.a > 0 ? img.outlineWidth * k : 0;
    spec.dashed = img.outlineDashed;
    spec.shadow = ToSdl(img.shadowColor);
    spec.shadowBlur = img.shadowBlur * k;
    spec.shadowX = img.shadowOffset.x * sx;
    spec.shadowY = -img.shadowOffset.y * sy;
    const float margin = static_cast<float>(spec.Margin());
    const float reach = std::hypot(q.half.x, q.half.y) + margin / ppu;
    if (q.centre.x + reach < view_.xMin || q.centre.x - reach > view_.xMax || q.centre.y + reach < view_.yMin ||
        q.centre.y - reach > view_.yMax)
        return;
    if (const ShapeCache::Shape* shape = shapes_.Get(spec)) {
        SDL_Texture* tex = shape->texture;
        SDL_Color col = ToSdl(tint);
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        if (!Turned(q.degrees)) {
            // Pixel-exact: the texture was made at this very size.
            SDL_FPoint at = WorldToPixel(q.centre);
            const int w = spec.width + 2 * spec.Margin(), h = spec.height + 2 * spec.Margin();
            SDL_Rect dst{static_cast<int>(std::lround(at.x - spec.width / 2.0f)) - spec.Margin(),
                         static_cast<int>(std::lround(at.y - spec.height / 2.0f)) - spec.Margin(), w, h};
            CopyShape(*shape, w, h, dst, col.a == 255);
        } else {
            Quad around = q;
            around.half = {q.half.x + margin / ppu, q.half.y + margin / ppu};
            around.flipX = around.flipY = false;
            DrawQuadPart(tex, around, tint, 0, 0, 1, 1);
        }
    }
    if (!img.sprite.empty() && img.pictureScale > 0) {
        Quad pic = body;
        pic.half = {body.half.x * img.pictureScale, body.half.y * img.pictureScale};
        DrawQuadPart(textures_.Get(img.sprite), pic, tint, 0, 0, 1, 1);
    }
}

void SceneRenderer::CopyShape(const ShapeCache::Shape& shape, int w, int h, const SDL_Rect& dst, bool opaqueTint) {
    // Below this many opaque pixels the extra copies cost more than the blending they save;
    // a GPU blends for free, and there the split would only break its batches.
    constexpr int kWorthSplitting = 48 * 48;
    const SDL_Rect& o = shape.opaque;
    if (!software_ || !opaqueTint || o.w * o.h < kWorthSplitting) {
        SDL_RenderCopy(renderer_, shape.texture, nullptr, &dst);
        return;
    }
    // The fully opaque middle is copied; only the ring around it (edges, corners, outline
    // and shadow) is blended. The pixels come out the same as one blended copy.
    auto part = [&](int x, int y, int pw, int ph) {
        if (pw <= 0 || ph <= 0) return;
        const SDL_Rect src{x, y, pw, ph}, to{dst.x + x, dst.y + y, pw, ph};
        SDL_RenderCopy(renderer_, shape.texture, &src, &to);
    };
    SDL_SetTextureBlendMode(shape.texture, SDL_BLENDMODE_NONE);
    part(o.x, o.y, o.w, o.h);
    SDL_SetTextureBlendMode(shape.texture, SDL_BLENDMODE_BLEND);
    part(0, 0, w, o.y);                        // above
    part(0, o.y + o.h, w, h - o.y - o.h);      // below
    part(0, o.y, o.x, o.h);                    // left
    part(o.x + o.w, o.y, w - o.x - o.w, o.h);  // right
}

// Unlike an image, a sprite without a name draws nothing.
void SceneRenderer::DrawSprite(const SpriteRenderer& sr, GameObject* g, float alpha) {
    Color c = sr.color;
    c.a *= alpha;
    if (c.a <= 0 || sr.sprite.empty()) return;
    const Transform& tr = g->transform();
    Vector3 s = tr.lossyScale();
    Quad q{tr.position().xy(),
           {std::fabs(sr.size.x * s.x) / 2, std::fabs(sr.size.y * s.y) / 2},
           tr.rotation(),
           (s.x < 0) != sr.flipX,
           s.y < 0};
    DrawQuadPart(textures_.Get(sr.sprite), q, c, 0, 0, 1, 1);
}

void SceneRenderer::DrawQuadPart(SDL_Texture* tex, const Quad& q, Color c, float u0, float v0, float u1, float v1) {
    if (q.half.x <= 0 || q.half.y <= 0 || u1 <= u0 || v1 <= v0) return;
    // Culled when wholly outside the view (the radius covers any turn).
    float reach = std::hypot(q.half.x, q.half.y);
    if (q.centre.x + reach < view_.xMin || q.centre.x - reach > view_.xMax || q.centre.y + reach < view_.yMin ||
        q.centre.y - reach > view_.yMax)
        return;
    SDL_Color col = ToSdl(c);
    // Texture coordinates mirror the rectangle's own when the object is flipped.
    auto tu = [&](float u) { return q.flipX ? 1 - u : u; };
    auto tv = [&](float v) { return q.flipY ? 1 - v : v; };
    if (!Turned(q.degrees)) {
        SDL_FPoint a = Corner(q, u0, v0), b = Corner(q, u1, v1);
        SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        if (!tex) {
            const int pw = static_cast<int>(std::lround(dst.w)), ph = static_cast<int>(std::lround(dst.h));
            if (SDL_Texture* solid = textures_.Solid(pw, ph, col)) {
                SDL_FRect at{std::round(dst.x), std::round(dst.y), static_cast<float>(pw), static_cast<float>(ph)};
                SDL_SetTextureColorMod(solid, 255, 255, 255);
                SDL_SetTextureAlphaMod(solid, 255);
                SDL_RenderCopyF(renderer_, solid, nullptr, &at);
                return;
            }
            // An opaque rectangle covers what is under it whatever the blend, and the software
            // renderer fills it a row at a time instead of blending it pixel by pixel.
            SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float su0 = std::min(tu(u0), tu(u1)), su1 = std::max(tu(u0), tu(u1));
        float sv0 = std::min(tv(v0), tv(v1)), sv1 = std::max(tv(v0), tv(v1));
        SDL_Rect src{static_cast<int>(std::lround(su0 * tw)), static_cast<int>(std::lround(sv0 * th)), 0, 0};
        src.w = std::max(1, static_cast<int>(std::lround(su1 * tw)) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(sv1 * th)) - src.y);
        // A whole picture at a steady pixel size: blend a copy already stretched to it.
        const bool whole = u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1;
        const int pw = static_cast<int>(std::lround(dst.w)), ph = static_cast<int>(std::lround(dst.h));
        if (SDL_Texture* ready = whole ? textures_.Stretched(tex, pw, ph) : nullptr) {
            tex = ready;
            src = {0, 0, pw, ph};
            dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(pw), static_cast<float>(ph)};
        }
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        auto flip =
            static_cast<SDL_RendererFlip>((q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0));
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, flip);
        return;
    }
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    vertices_.clear();
    for (int i = 0; i < 4; ++i) vertices_.push_back({Corner(q, us[i], vs[i]), col, {tu(us[i]), tv(vs[i])}});
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, vertices_.data(), 4, idx, 6);
}

// Builds a fan of triangles from the centre to points on the rectangle's edge. A full fill goes
// through DrawQuadPart, which can keep it pixel-aligned; DrawImage has already dropped amounts of
// 0 or less.
void SceneRenderer::DrawRadial(SDL_Texture* tex, const Quad& q, Color c, float amount) {
    if (amount >= 1) {
        DrawQuadPart(tex, q, c, 0, 0, 1, 1);
        return;
    }
    if (q.half.x <= 0 || q.half.y <= 0) return;
    // A clock: the filled part starts at twelve o'clock and grows clockwise, and it is a
    // pie of the whole rectangle (its corners included), not of the inscribed circle. The
    // pie's edge is straight between the rectangle's corners, so the corners are the only
    // points needed between the two ends.
    const float start = 90, end = 90 - 360 * amount;
    const float corner = std::atan2(q.half.y, q.half.x) / kDeg2Rad;
    std::vector<float> angles{start};
    // The four corner angles are repeated at other whole turns because the end can fall below
    // zero, down towards -270. For a square filled to 0.75 the end is -180, and the corners
    // between are 45, -45 and -135.
    for (int k = -2; k <= 1; ++k)
        for (float a : {corner, 180 - corner, 180 + corner, 360 - corner}) {
            float t = a + 360.0f * k;
            if (t < start && t > end) angles.push_back(t);
        }
    // The fan needs its points in clockwise order, so the corners are sorted downwards behind the
    // fixed start.
    std::sort(angles.begin() + 1, angles.end(), std::greater<float>());
    angles.push_back(end);

    SDL_Color col = ToSdl(c);
    auto vertex = [&](float u, float v) {
        return SDL_Vertex{Corner(q, u, v), col, {q.flipX ? 1 - u : u, q.flipY ? 1 - v : v}};
    };
    vertices_.clear();
    vertices_.push_back(vertex(0.5f, 0.5f));
    for (float a : angles) {
        float dx = std::cos(a * kDeg2Rad), dy = std::sin(a * kDeg2Rad);
        // The distance along the ray to the nearest side: for halves of 2 and 1 at 45 degrees the
        // candidates are 2.83 and 1.41, and the smaller gives the point (1, 1). A ray parallel to
        // a pair of sides gets a huge distance, so the other pair decides.
        float reach = std::min(std::fabs(dx) > 1e-6f ? q.half.x / std::fabs(dx) : 1e30f,
                               std::fabs(dy) > 1e-6f ? q.half.y / std::fabs(dy) : 1e30f);
        float px = dx * reach, py = dy * reach;
        vertices_.push_back(vertex((px + q.half.x) / (2 * q.half.x), (q.half.y - py) / (2 * q.half.y)));
    }
    std::vector<int> idx;
    // Vertex 0 is the centre and each neighbouring pair on the edge closes one triangle; three
    // edge points give two triangles.
    for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// Rasterises the label at its final pixel height, so glyphs are not scaled when copied. The
// object's rotation is not applied: labels are drawn upright.
void SceneRenderer::DrawText(const Text& t, GameObject* g, float alpha) {
    Color c = t.color;
    c.a *= alpha;
    if (c.a <= 0 || t.text.empty()) return;
    const Transform& tr = g->transform();
    Vector3 s = tr.lossyScale();
    int px = static_cast<int>(std::lround(t.fontSize * std::fabs(s.y) * pixelsPerUnit_));
    if (px < 4) return;  // below this a label is a smudge; skip it rather than render noise
    // Caps the glyph size, and with it the texture, when an object is scaled up far.
    px = std::min(px, 512);
    SDL_FPoint centre = WorldToPixel(tr.position().xy());
    // Labels overflow their box vertically, as on the phone; only its width matters here.
    float w = std::fabs(t.size.x * s.x) * pixelsPerUnit_;
    // The cache and the placement below share this code: 0 is left, 1 centre, 2 right.
    int align = t.alignment == TextAlign::Left ? 0 : t.alignment == TextAlign::Right ? 2 : 1;
    const TextCache::Entry* e = texts_.Get(t.text, px, static_cast<int>(w), align);
    if (!e) return;
    // Aligns the finished texture within the box: with the centre at 500, a box 200 wide and a
    // label 120 wide, it starts at 400 for left, 440 for centre and 480 for right. Rounding then
    // keeps glyphs on whole pixels.
    float x = align == 0 ? centre.x - w / 2 : align == 2 ? centre.x + w / 2 - e->w : centre.x - e->w / 2.0f;
    SDL_FRect dst{std::round(x), std::round(centre.y - e->h / 2.0f), static_cast<float>(e->w),
                  static_cast<float>(e->h)};
    SDL_Color col = ToSdl(c);
    // The colour is not part of the cache request, so an entry is tinted at each draw.
    SDL_SetTextureColorMod(e->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(e->texture, col.a);
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

// Derives the flecks from the progress alone and keeps no state between frames, so equal progress
// gives an equal picture.
void SceneRenderer::DrawBurst(const ParticleSystem& ps, GameObject* g, float alpha) {
    if (!ps.isPlaying()) return;
    float p = std::clamp(ps.progress(), 0.0f, 1.0f);
    if (ps.loop) p = p - std::floor(p);
    Color c = ps.color;
    c.a *= alpha * (1 - p);
    if (c.a <= 0) return;
    Vector2 at = g->transform().position().xy();
    // Over a play the ring grows from 0.12 to 0.6 world units while the flecks shrink from 0.108
    // to 0.054.
    float radius = kBurstRadius * (0.2f + 0.8f * p), fleck = kBurstRadius * 0.18f * (1 - 0.5f * p);
    for (int i = 0; i < kBurstFlecks; ++i) {
        float a = (360.0f / kBurstFlecks) * i * kDeg2Rad;
        // Flecks sit 45 degrees apart, and each square is itself turned 45 degrees, so it shows as
        // a diamond and takes the triangle route.
        Quad q{{at.x + std::cos(a) * radius, at.y + std::sin(a) * radius}, {fleck / 2, fleck / 2}, 45, false, false};
        DrawQuadPart(nullptr, q, c, 0, 0, 1, 1);
    }
}

}  // namespace hv
