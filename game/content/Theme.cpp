#include "game/content/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/content/ContentJson.h"

namespace hv {

using content_json::Child;
using content_json::FileErrors;
using content_json::json;
using content_json::Need;
using content_json::ObjectReader;

namespace {

// Gives 0 to 15 for a hex digit of either case, and -1 for anything else, which ParseHexColor
// takes as a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the sRGB transfer curve, since luminance has to be summed from linear light. Channels are
// clamped to 0..1 first, so the result stays in that range as well.
double Linear(float channel) {
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

std::string Ratio(double r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f:1", r);
    return buf;
}

constexpr std::array<std::string_view, 4> kShapeNames{"Rectangle", "RoundedRectangle", "Pill", "Ellipse"};

// A map of names to values, one reader per value.
template <class Fn>
void ReadNamed(const FileErrors& e, const json* v, const std::string& path, Fn&& read) {
    // An absent section leaves its map empty; nothing is reported here.
    if (!v) return;
    if (!v->is_object()) {
        e.Add(path, "must be an object of named entries");
        return;
    }
    for (const content_json::Member& m : *v) {
        const std::string name(m.key);
        const json& value = *m.value;
        // An entry without a name is reported and skipped, and the remaining entries are still
        // read.
        if (name.empty())
            e.Add(Child(path, name), "a name must not be empty");
        else
            read(name, value, Child(path, name));
    }
}

}  // namespace

// Writes `out` only on success. For "#FF8000" the pairs give 255, 128 and 0, so the channels
// become 1, about 0.502 and 0, and alpha keeps its preset 1; the nine-character form fills alpha
// from the fourth pair.
bool ParseHexColor(const std::string& text, Color& out) {
    // These two lengths leave an even number of digits after the '#', so text[i + 1] below stays
    // inside the string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// The order of the colours does not matter, as the lighter one goes on top. Equal colours give 1,
// and white against black gives 1.05 / 0.05 = 21.
double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color Theme::ColorOf(const std::string& name, Color fallback) const {
    auto it = palette.find(name);
    return it == palette.end() ? fallback : it->second;
}

float Theme::Spacing(const std::string& name, float fallback) const {
    auto it = spacing.find(name);
    return it == spacing.end() ? fallback : it->second;
}

float Theme::TypeSize(const std::string& name, float fallback) const {
    auto it = type.find(name);
    return it == type.end() ? fallback : it->second.size;
}

// Returns false and leaves the image untouched when the style is unknown. Otherwise every field
// assigned here is overwritten, so adjustments to those fields must come after this call.
bool Theme::Apply(const std::string& style, Image& img) const {
    auto it = styles.find(style);
    if (it == styles.end()) return false;
    const ThemeStyle& s = it->second;
    img.shape = s.shape;
    img.cornerRadius = s.radius;
    img.fillColor = s.fill;
    img.gradient = s.gradient;
    img.gradientColor = s.fillBottom;
    img.outlineColor = s.outline;
    img.outlineWidth = s.outlineWidth;
    img.outlineDashed = s.dashed;
    img.shadowColor = s.shadow.color;
    img.shadowBlur = s.shadow.blur;
    // The vertical offset changes sign: an offsetY of 4 in the theme becomes -4 on the image.
    img.shadowOffset = {0, -s.shadow.offsetY};
    img.pictureScale = s.pictureScale;
    return true;
}

void ParseTheme(const FileErrors& e, const json& root, Theme& out) {
    out = Theme{};
    ObjectReader r(e, root, "");
    if (!r.ok()) return;

    ReadNamed(e, r.Get("palette", Need::Required), r.PathOf("palette"),
              [&](const std::string& name, const json& v, const std::string& path) {
                  std::string text;
                  Color c;
                  if (!content_json::ReadString(e, v, path, text)) return;
                  if (!ParseHexColor(text, c))
                      e.Add(path, "must be a colour written #RRGGBB or #RRGGBBAA, found \"" + text + "\"");
                  else
                      out.palette[name] = c;
              });
    // A palette name used elsewhere in the theme.
    auto colour = [&](ObjectReader& o, std::string_view key, Color& c, Need need, std::string* named = nullptr) {
        std::string name;
        if (!o.String(key, name, need)) return false;
        if (named) *named = name;
        auto it = out.palette.find(name);
        if (it == out.palette.end()) {
            e.Add(o.PathOf(key), "no colour \"" + name + "\" in the palette");
            return false;
        }
        c = it->second;
        return true;
    };

    ReadNamed(e, r.Get("type", Need::Required), r.PathOf("type"),
              [&](const std::string& name, const json& v, const std::string& path) {
                  ObjectReader t(e, v, path);
                  ThemeType tt;
                  t.Float("size", tt.size, 8, 200, Need::Required);
                  t.Bool("bold", tt.bold);
                  out.type[name] = tt;
              });
    ReadNamed(e, r.Get("radii", Need::Required), r.PathOf("radii"),
              [&](const std::string& name, const json& v, const std::string& path) {
                  float f = 0;
                  if (content_json::ReadFloat(e, v, path, f, 0, 1000)) out.radii[name] = f;
              });
    ReadNamed(e, r.Get("spacing", Need::Required), r.PathOf("spacing"),
              [&](const std::string& name, const json& v, const std::string& path) {
                  float f = 0;
                  if (content_json::ReadFloat(e, v, path, f, -4000, 4000)) out.spacing[name] = f;
              });
    ReadNamed(e, r.Get("shadows", Need::Required), r.PathOf("shadows"),
              [&](const std::string& name, const json& v, const std::string& path) {
                  ObjectReader s(e, v, path);
                  ThemeShadow sh;
                  float opacity = 1;
                  colour(s, "color", sh.color, Need::Required);
                  s.Float("blur", sh.blur, 0, 64, Need::Required);
                  s.Float("offsetY", sh.offsetY, -64, 64);
                  s.Float("opacity", opacity, 0, 1, Need::Required);
                  sh.color.a *= opacity;
                  out.shadows[name] = sh;
              });
    ReadNamed(e, r.Get("styles", Need::Optional), r.PathOf("styles"),
              [&](const std::string& name, const json& v, const std::string& path) {
                  ObjectReader s(e, v, path);
                  ThemeStyle st;
                  s.Enum("shape", st.shape, kShapeNames, Need::Required);
                  if (const json* radius = s.Get("radius", Need::Optional)) {
                      // A radius is a name from `radii` or a number.
                      if (radius->is_string()) {
                          auto it = out.radii.find(std::string(radius->text()));
                          if (it == out.radii.end())
                              e.Add(s.PathOf("radius"), "no radius \"" + std::string(radius->text()) + "\" in radii");
                          else
                              st.radius = it->second;
                      } else {
                          content_json::ReadFloat(e, *radius, s.PathOf("radius"), st.radius, 0, 1000);
                      }
                  }
                  colour(s, "fill", st.fill, Need::Required);
                  st.gradient = colour(s, "fillBottom", st.fillBottom, Need::Optional);
                  colour(s, "outline", st.outline, Need::Optional);
                  s.Float("outlineWidth", st.outlineWidth, 0, 100);
                  s.Bool("dashed", st.dashed);
                  s.Float("pictureScale", st.pictureScale, 0, 1);
                  std::string shadow;
                  if (s.String("shadow", shadow)) {
                      auto it = out.shadows.find(shadow);
                      if (it == out.shadows.end())
                          e.Add(s.PathOf("shadow"), "no shadow \"" + shadow + "\" in shadows");
                      else
                          st.shadow = it->second;
                  }
                  out.styles[name] = st;
              });

    r.Float("minContrast", out.minContrast, 1, 21);
    if (const json* labels = r.Array("labels", Need::Required)) {
        for (std::size_t i = 0; i < labels->size(); ++i) {
            ObjectReader l(e, (*labels)[i], r, "labels", i);
            if (!l.ok()) continue;
            ThemeLabel label;
            Color text;
            l.String("name", label.name, Need::Required, false);
            const bool hasText = colour(l, "color", text, Need::Required, &label.color);
            if (l.String("type", label.type, Need::Required) && !out.type.count(label.type))
                e.Add(l.PathOf("type"), "no type size \"" + label.type + "\" in type");
            if (!l.StringArray("on", label.on, Need::Required)) continue;
            if (label.on.empty()) e.Add(l.PathOf("on"), "must name at least one colour behind the label");
            for (std::size_t k = 0; k < label.on.size(); ++k) {
                const std::string at = Child(l.PathOf("on"), k);
                auto it = out.palette.find(label.on[k]);
                if (it == out.palette.end()) {
                    e.Add(at, "no colour \"" + label.on[k] + "\" in the palette");
                    continue;
                }
                // A translucent background has no one contrast; the label must name what shows through.
                if (it->second.a < 1) {
                    e.Add(at, "\"" + label.on[k] + "\" is translucent; name the opaque colours the label is seen on");
                    continue;
                }
                if (!hasText) continue;
                const double ratio = ContrastRatio(text, it->second);
                if (ratio + 1e-9 < out.minContrast)
                    e.Add(at, "text on \"" + label.on[k] + "\" has a contrast of " + Ratio(ratio) + ", below " +
                                  Ratio(out.minContrast));
            }
            out.labels.push_back(std::move(label));
        }
    }
}

}  // namespace hv
