#include "engine/ui/UiKinds.h"

#include <cmath>
#include <cstring>

#include "engine/core/Unaligned.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/Text.h"

namespace hv {

namespace ui_value {

namespace {
// Gives the list inside v when it holds lo to hi numbers, both ends included, else null. The
// pointer is good only while v lives and keeps its value.
const std::vector<double>* Numbers(const UiValue& v, std::size_t lo, std::size_t hi) {
    const auto* n = std::get_if<std::vector<double>>(&v);
    return n && n->size() >= lo && n->size() <= hi ? n : nullptr;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ToBool(const UiValue& v, bool& out) {
    const auto* b = std::get_if<bool>(&v);
    if (!b) return false;
    out = *b;
    return true;
}

bool ToInt(const UiValue& v, int& out) {
    const auto* d = std::get_if<double>(&v);
    // NaN fails the floor comparison because it never equals itself; infinity passes that but
    // fails the range. Casting an out-of-range double to int is undefined, so the test comes
    // first: 3.0 gives 3, 2.5 and 2147483648 are refused.
    if (!d || std::floor(*d) != *d || *d < -2147483648.0 || *d > 2147483647.0) return false;
    out = static_cast<int>(*d);
    return true;
}

bool ToFloat(const UiValue& v, float& out) {
    const auto* d = std::get_if<double>(&v);
    // NaN needs the isfinite test: its comparison with the limit is false, so it would slip past
    // the second one.
    if (!d || !std::isfinite(*d) || std::fabs(*d) > 1e9) return false;
    out = static_cast<float>(*d);
    return true;
}

bool ToText(const UiValue& v, std::string& out) {
    const auto* s = std::get_if<std::string>(&v);
    if (!s) return false;
    out = *s;
    return true;
}

bool ToVector2(const UiValue& v, Vector2& out) {
    const auto* n = Numbers(v, 2, 2);
    if (!n) return false;
    out = {static_cast<float>((*n)[0]), static_cast<float>((*n)[1])};
    return true;
}

bool ToVector3(const UiValue& v, Vector3& out) {
    const auto* n = Numbers(v, 2, 3);
    if (!n) return false;
    out = {static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
           n->size() > 2 ? static_cast<float>((*n)[2]) : 0.0f};
    return true;
}

bool ToColor(const UiValue& v, Color& out) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        if ((s->size() != 7 && s->size() != 9) || (*s)[0] != '#') return false;
        // Filled aside from out, so that a bad digit late in the text leaves out untouched. Alpha
        // starts at 1 and stays so for the seven-character form.
        float channel[4] = {1, 1, 1, 1};
        // i steps over digit pairs after the '#', k over channels: "#FF8000" gives 255, 128 and 0,
        // stored as 1, about 0.502 and 0. The allowed sizes keep i + 1 inside the text.
        for (std::size_t i = 1, k = 0; i < s->size(); i += 2, ++k) {
            const int hi = HexDigit((*s)[i]), lo = HexDigit((*s)[i + 1]);
            if (hi < 0 || lo < 0) return false;
            channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    const auto* n = Numbers(v, 3, 4);
    if (!n) return false;
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    for (double c : *n)
        if (!(c >= 0 && c <= 1)) return false;
    out = {static_cast<float>((*n)[0]), static_cast<float>((*n)[1]), static_cast<float>((*n)[2]),
           n->size() > 3 ? static_cast<float>((*n)[3]) : 1.0f};
    return true;
}

// Names match exactly, case included, and the result is the position in names: with Top, Bottom,
// Fill, both "Fill" and the number 2 give 2. The text "2" is looked up as a name.
bool ToEnum(const UiValue& v, const std::vector<std::string>& names, int& out) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == *s) {
                out = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
    int i = 0;
    if (!ToInt(v, i) || i < 0 || i >= static_cast<int>(names.size())) return false;
    out = i;
    return true;
}

}  // namespace ui_value

std::string UiField::Check(const UiValue& value) const {
    using namespace ui_value;
    bool b = false;
    int i = 0;
    float f = 0;
    Vector2 v2;
    Vector3 v3;
    Color c;
    switch (type) {
        case UiFieldType::Bool:
            return ToBool(value, b) ? "" : "must be true or false";
        case UiFieldType::Int:
            return ToInt(value, i) ? "" : "must be a whole number";
        case UiFieldType::Number:
            return ToFloat(value, f) ? "" : "must be a number from -1e9 to 1e9";
        case UiFieldType::Text:
            return std::holds_alternative<std::string>(value) ? "" : "must be a text";
        case UiFieldType::Picture:
            return std::holds_alternative<std::string>(value) ? "" : "must be a picture name";
        case UiFieldType::Vector2:
            return ToVector2(value, v2) ? "" : "must be [x, y]";
        case UiFieldType::Vector3:
            return ToVector3(value, v3) ? "" : "must be [x, y] or [x, y, z]";
        case UiFieldType::Color:
            return ToColor(value, c)
                       ? ""
                       : "must be a colour: [r, g, b] or [r, g, b, a] from 0 to 1, or \"#RRGGBB\" / \"#RRGGBBAA\"";
        case UiFieldType::Enum: {
            if (ToEnum(value, enumNames, i)) return "";
            std::string known;
            for (const std::string& n : enumNames) known += (known.empty() ? "" : ", ") + n;
            return "must be one of " + known;
        }
        case UiFieldType::Node: {
            // Looked at in place: a path is only checked, not kept.
            const auto* path = std::get_if<std::string>(&value);
            return path && !path->empty() ? "" : "must be the path of a node";
        }
        case UiFieldType::NodeList:
            return std::holds_alternative<std::vector<std::string>>(value) ? "" : "must be a list of node paths";
    }
    return "has an unknown field type";
}

namespace {
// A layout names a field or kind for every value it sets, and most names of a kind differ
// from the one asked for in length or first letter: those are passed over without a call
// to compare the rest.
// The rest compared in place, in words that may overlap, rather than by a call: names are
// a few letters to a couple of dozen, and the call cost more than the comparing.
bool SameName(const std::string& known, std::string_view asked) {
    const std::size_t n = asked.size();
    if (known.size() != n) return false;
    if (n == 0) return true;
    const char* a = known.data();
    const char* b = asked.data();
    if (a[0] != b[0]) return false;
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (LoadUnaligned64(a + i) != LoadUnaligned64(b + i)) return false;
        return LoadUnaligned64(a + n - 8) == LoadUnaligned64(b + n - 8);
    }
    if (n >= 4)
        return LoadUnaligned32(a) == LoadUnaligned32(b) && LoadUnaligned32(a + n - 4) == LoadUnaligned32(b + n - 4);
    for (std::size_t i = 1; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
}  // namespace

std::size_t UiKind::Bucket(std::string_view fieldName) {
    if (fieldName.empty()) return 0;
    const auto first = static_cast<unsigned char>(fieldName.front());
    const auto last = static_cast<unsigned char>(fieldName.back());
    return (fieldName.size() * 7 + first * 3 + last) % kBuckets;
}

void UiKind::AddField(UiField field) {
    // Filed only while the table holds every field before it; a list grown by hand past
    // the table is searched by the walk from then on.
    const bool file = filed_ == fields.size() && fields.size() < 0xFFFF;
    field.nextInBucket = 0;
    fields.push_back(std::move(field));
    if (!file) return;
    const std::size_t at = fields.size() - 1;
    std::uint16_t* link = &firstInBucket_[Bucket(fields[at].name)];
    while (*link != 0) link = &fields[*link - 1u].nextInBucket;
    *link = static_cast<std::uint16_t>(at + 1);
    filed_ = fields.size();
}

const UiField* UiKind::Field(std::string_view fieldName) const {
    if (filed_ == fields.size()) {
        for (std::uint16_t i = firstInBucket_[Bucket(fieldName)]; i != 0; i = fields[i - 1u].nextInBucket)
            if (SameName(fields[i - 1u].name, fieldName)) return &fields[i - 1u];
        return nullptr;
    }
    for (const UiField& f : fields)
        if (SameName(f.name, fieldName)) return &f;
    return nullptr;
}

const UiKind* UiKinds::Find(std::string_view name) const {
    for (const UiKind& k : kinds_)
        if (SameName(k.name, name)) return &k;
    return nullptr;
}

namespace {

// Calls `f` on every component of the nodes and their children, until it returns false.
template <class F>
bool EachComponent(std::vector<UiNode>& nodes, const F& f) {
    for (UiNode& node : nodes) {
        for (UiComponent& c : node.components)
            if (!f(c)) return false;
        if (!EachComponent(node.children, f)) return false;
    }
    return true;
}

}  // namespace

bool UiKinds::Bind(UiLayout& layout) const {
    if (name_.empty() || !layout.boundTo.empty() || kinds_.size() > 0xFFFF) return false;
    // Every kind and field is looked up first, so a layout is bound whole or not at all.
    const bool known = EachComponent(layout.nodes, [this](UiComponent& c) {
        const UiKind* kind = Find(c.kind);
        if (!kind || !c.bound.empty() || kind->fields.size() > 0xFFFF) return false;
        for (const auto& [name, value] : c.fields)
            if (!kind->Field(name)) return false;
        return true;
    });
    if (!known) return false;
    EachComponent(layout.nodes, [this](UiComponent& c) {
        const UiKind* kind = Find(c.kind);
        c.kindIndex = kind->index;
        c.bound.reserve(c.fields.size());
        for (auto& [name, value] : c.fields)
            c.bound.emplace_back(static_cast<std::uint16_t>(kind->Field(name) - kind->fields.data()), std::move(value));
        c.fields.clear();
        c.fields.shrink_to_fit();
        return true;
    });
    layout.boundTo = std::string(name_);
    return true;
}

const UiKind* UiKinds::FindType(std::type_index type) const {
    for (const UiKind& k : kinds_)
        if (k.type == type) return &k;
    return nullptr;
}

// Each Add appends a kind and the chained calls append its fields. Enum names must stand in the
// order of the enumerators' values, counted from 0, because the binder casts the position straight
// to the enum. A second call would append every kind again, and Find would still return the first
// ones.
void UiKinds::AddEngineKinds() {
    Add<Image>("Image")
        .Picture("sprite", &Image::sprite)
        .Colour("color", &Image::color)
        .Vec2("size", &Image::size)
        .Enum("type", &Image::type, {"Simple", "Filled"})
        .Enum("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"})
        .Number("fillAmount", &Image::fillAmount)
        .Bool("raycastTarget", &Image::raycastTarget)
        .Bool("preserveAspect", &Image::preserveAspect)
        .Enum("shape", &Image::shape, {"Rectangle", "RoundedRectangle", "Pill", "Ellipse"})
        .Number("cornerRadius", &Image::cornerRadius)
        .Colour("fillColor", &Image::fillColor)
        .Bool("gradient", &Image::gradient)
        .Colour("gradientColor", &Image::gradientColor)
        .Colour("outlineColor", &Image::outlineColor)
        .Number("outlineWidth", &Image::outlineWidth)
        .Bool("outlineDashed", &Image::outlineDashed)
        .Colour("shadowColor", &Image::shadowColor)
        .Number("shadowBlur", &Image::shadowBlur)
        .Vec2("shadowOffset", &Image::shadowOffset)
        .Number("pictureScale", &Image::pictureScale);
    Add<Text>("Text")
        .Text("text", &Text::text)
        .Number("fontSize", &Text::fontSize)
        .Colour("color", &Text::color)
        .Vec2("size", &Text::size)
        .Enum("alignment", &Text::alignment, {"Left", "Center", "Right"})
        .Bool("raycastTarget", &Text::raycastTarget);
    Add<Button>("Button").Bool("interactable", &Button::interactable);
    Add<BoxCollider2D>("BoxCollider2D")
        .Vec2("size", &BoxCollider2D::size)
        .Vec2("offset", &BoxCollider2D::offset)
        .Bool("isTrigger", &BoxCollider2D::isTrigger);
    Add<ParticleSystem>("ParticleSystem")
        .Number("duration", &ParticleSystem::duration)
        .Bool("loop", &ParticleSystem::loop)
        .Bool("playOnAwake", &ParticleSystem::playOnAwake)
        .Colour("color", &ParticleSystem::color);
    Add<CanvasGroup>("CanvasGroup")
        .Number("alpha", &CanvasGroup::alpha)
        .Bool("interactable", &CanvasGroup::interactable)
        .Bool("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    Add<Camera>("Camera")
        .Number("orthographicSize", &Camera::orthographicSize)
        .Colour("backgroundColor", &Camera::backgroundColor)
        .Bool("isMain", &Camera::isMain);
    Add<CameraWidthKeeper>("CameraWidthKeeper")
        .Number("worldWidth", &CameraWidthKeeper::worldWidth)
        .Number("minWorldHeight", &CameraWidthKeeper::minWorldHeight);
    Add<ScreenAnchor>("ScreenAnchor")
        .Enum("edge", &ScreenAnchor::edge, {"Top", "Bottom", "Fill"})
        .Number("offset", &ScreenAnchor::offset)
        .Number("notchMargin", &ScreenAnchor::notchMargin)
        .Number("notchAspect", &ScreenAnchor::notchAspect);
}

}  // namespace hv
