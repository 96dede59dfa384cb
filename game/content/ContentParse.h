#pragma once
// Reading of each content file into its part of GameContent, with the rules that can be
// checked within that file. Files are read in dependency order (settings and economy,
// characters, the catalogue, then everything that refers to them), so references are
// resolved and reported where they are written. Rules spanning several files are in
// ContentRules.
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/ContentJson.h"
#include "game/content/GameContent.h"

namespace hv::content_parse {

using content_json::FileErrors;
using json = content_json::Value;

// A picture named somewhere in the content that the assets do not hold, reported at the end.
struct PictureUse {
    std::string file;
    std::string path;
    std::string name;
};

struct ParseContext {
    ParseContext(GameContent& c, std::vector<ContentError>& e) : content(c), errors(e) {}

    GameContent& content;
    std::vector<ContentError>& errors;
    bool settingsLoaded = false;
    bool economyLoaded = false;
    bool charactersLoaded = false;
    bool catalogueLoaded = false;
    std::vector<PictureUse> missingPictures;
    std::map<std::string, ProductRef> productNames;  // name -> the place in the catalogue it was first defined

    // Checks a picture name and looks it up in the assets; a fault keeps where it was
    // written. `pathOf` gives that place: most names are fine, so it is written out only
    // for a fault (a few hundred pictures are named at every start).
    template <std::invocable PathOf>
    void Picture(const FileErrors& e, PathOf&& pathOf, const std::string& name) {
        if (!PictureNameIsPlain(name)) {
            e.Add(pathOf(), "picture name \"" + name + "\" must be 1 to 64 lowercase letters, digits or _");
            return;
        }
        if (!PictureFound(name)) missingPictures.push_back(PictureUse{e.file(), pathOf(), name});
    }
    void Picture(const FileErrors& e, const std::string& path, const std::string& name) {
        Picture(
            e, [&] { return path; }, name);
    }

    // The picture folder of the assets: listed once, at the first question.
    enum class SpriteFolder { NotLooked, Missing, Listed, NotListed };
    SpriteFolder LookAtSprites();

private:
    static bool PictureNameIsPlain(const std::string& name);
    bool PictureFound(const std::string& name);
    bool SpriteListed(std::string_view name) const;

    SpriteFolder spriteFolder_ = SpriteFolder::NotLooked;
    std::string spriteText_;                       // the listed names, without the extension, end to end
    std::vector<std::string_view> spriteNames_;    // each of them once, in spriteText_
    std::vector<std::uint32_t> spriteSlots_;       // a hash table of 1 + indexes into spriteNames_; 0 is free
    std::map<std::string, bool> spritesLookedUp_;  // when the folder could not be listed
};

void ParseSettings(ParseContext& ctx, const FileErrors& e, const json& root);
void ParseEconomy(ParseContext& ctx, const FileErrors& e, const json& root);
void ParseCharacters(ParseContext& ctx, const FileErrors& e, const json& root);
void ParseCatalogue(ParseContext& ctx, const FileErrors& e, const json& root);
void ParseBoards(ParseContext& ctx, const FileErrors& e, const json& root);
void ParseMap(ParseContext& ctx, const FileErrors& e, const json& root);
void ParseSideTasks(ParseContext& ctx, const FileErrors& e, const json& root);
void ParseArea(ParseContext& ctx, const FileErrors& e, const json& root, AreaTaskData& out);
void ParseLevelRewards(ParseContext& ctx, const FileErrors& e, const json& root);

}  // namespace hv::content_parse
