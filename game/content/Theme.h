#pragma once
// The game's visual style as designer data (content/ui/theme.json): a palette of named
// colours, type sizes, corner radii, soft shadows, spacing, named shape styles that
// layouts put on their pictures, and the list of text labels with the colours behind
// them. Loaded once with the rest of the content and read-only afterwards.
//
// The labels list is what keeps the game readable: the loader refuses a theme in which
// any label's text colour falls below `minContrast` against any colour it sits on.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace hv {

namespace content_json {
class FileErrors;
class Value;
}  // namespace content_json

struct ThemeType {
    float size = 24;  // canvas units
    bool bold = true;
};

struct ThemeShadow {
    Color color = Color::Clear();  // with the shadow's opacity as alpha
    float blur = 0;
    float offsetY = 0;  // canvas units, downwards
};

struct ThemeStyle {
    ImageShape shape = ImageShape::Rectangle;
    float radius = 0;
    Color fill = Color::White();
    bool gradient = false;
    Color fillBottom = Color::White();
    Color outline = Color::Clear();
    float outlineWidth = 0;
    bool dashed = false;
    ThemeShadow shadow;
    float pictureScale = 1;
};

struct ThemeLabel {
    std::string name;
    std::string color;            // palette name of the text
    std::string type;             // type size name
    std::vector<std::string> on;  // palette names of what is behind it (every gradient stop)
};

struct Theme {
    std::map<std::string, Color> palette;
    std::map<std::string, ThemeType> type;
    std::map<std::string, float> radii;
    std::map<std::string, ThemeShadow> shadows;
    std::map<std::string, float> spacing;
    std::map<std::string, ThemeStyle> styles;
    std::vector<ThemeLabel> labels;
    float minContrast = 4.5f;

    // Look-ups for builders; an unknown name gives the fallback (the loader has already
    // refused content that names one).
    Color ColorOf(const std::string& name, Color fallback = Color::White()) const;
    float Spacing(const std::string& name, float fallback = 0) const;
    float TypeSize(const std::string& name, float fallback = 24) const;
    // Puts the named style's shape, colours, outline and shadow on `img`; false when unknown.
    bool Apply(const std::string& style, Image& img) const;
};

// The contrast ratio of two opaque colours (relative luminance, 1:1 to 21:1).
double ContrastRatio(Color a, Color b);

// Reads "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& text, Color& out);

inline constexpr const char* kThemeFile = "ui/theme.json";

// Reads and checks a theme document; every fault is one error naming its JSON path.
void ParseTheme(const content_json::FileErrors& e, const content_json::Value& root, Theme& out);

}  // namespace hv
