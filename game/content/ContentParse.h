#pragma once
// Reading of each content file into its part of GameContent, with the rules that can be
// checked within that file. Files are read in dependency order (settings and economy,
// characters, the catalogue, then everything that refers to them), so references are
// resolved and reported where they are written. Rules spanning several files are in
// ContentRules.
#include <map>
#include <string>
#include <vector>

#include "game/content/ContentJson.h"
#include "game/content/GameContent.h"

namespace hv::content_parse {

using content_json::FileErrors;
using json = content_json::Value;

// A picture named somewhere in the content, checked against the assets at the end.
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
    std::vector<PictureUse> pictures;
    std::map<std::string, std::string> productNames;  // name -> where it was first defined

    void Picture(const FileErrors& e, const std::string& path, const std::string& name);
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
