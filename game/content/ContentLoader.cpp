#include "game/content/ContentLoader.h"

#include <algorithm>
#include <system_error>

#include "engine/platform/FolderFiles.h"
#include "engine/ui/UiKinds.h"
#include "game/content/ContentCache.h"
#include "game/content/ContentParse.h"
#include "game/content/ContentRules.h"
#include "game/content/Theme.h"
#include "game/content/UiLayoutParse.h"

namespace hv {

namespace {

using content_json::ContentDocument;
using content_json::FileErrors;

// Content files are small; anything near this is a mistake (or not a content file).
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
// Room for the largest shipped file and more, reserved before the first: the files come in
// no order of size, and a buffer grown for each larger one would be a fresh allocation
// whose pages are faulted in again, where one buffer's pages are faulted in once and only
// as far as the largest file reaches.
constexpr std::size_t kFirstBufferBytes = 256u * 1024u;

// `read` collects every file asked for: a copy of the content in the cache depends on all of
// them, and is checked against each.
bool ReadJsonFile(const FolderFiles::Folder& dir, const std::string& rel, std::vector<ContentError>& errors,
                  ContentDocument& out, std::vector<std::string>& read) {
    read.push_back(rel);
    const FileErrors e(rel, errors);
    std::string text = out.ReleaseText();  // the last file's buffer
    if (text.capacity() < kFirstBufferBytes) text.reserve(kFirstBufferBytes);
    switch (dir.Read(rel, kMaxFileBytes, text)) {
        case FolderFiles::ReadResult::Ok:
            break;
        case FolderFiles::ReadResult::Missing:
            e.Add("/", "file is missing");
            return false;
        case FolderFiles::ReadResult::CannotOpen:
            e.Add("/", "file cannot be opened");
            return false;
        case FolderFiles::ReadResult::TooLarge:
            e.Add("/", "file is larger than 16 MiB");
            return false;
        case FolderFiles::ReadResult::CannotRead:
            e.Add("/", "file cannot be read");
            return false;
    }
    std::string problem;
    if (!out.Parse(std::move(text), &problem)) {
        e.Add("/", problem);
        return false;
    }
    return true;
}

std::vector<std::string> JsonFilesIn(const std::filesystem::path& dir, const char* subfolder) {
    std::vector<std::string> files;
    // A listing cut short keeps what it read.
    FolderFiles::ForEachEntry(dir / subfolder, [&](std::string_view name, bool) {
        // As a path's extension: the last dot, not the name's first character.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos && dot > 0 && name.substr(dot) == ".json")
            files.push_back(std::string(subfolder) + "/" + std::string(name));
    });
    std::sort(files.begin(), files.end());
    return files;
}

std::filesystem::path AssetsFolder(const std::filesystem::path& dir, const ContentLoadOptions& options) {
    // "content/" and "content" name the same folder; its sibling holds the assets.
    const std::filesystem::path folder = dir.has_filename() ? dir : dir.parent_path();
    return options.assetsDir.empty() ? folder.parent_path() / "assets" : options.assetsDir;
}

// `read` gets every file read, relative to `dir`.
bool LoadInto(const std::filesystem::path& dir, const ContentLoadOptions& options, GameContent& out,
              std::vector<ContentError>& errors, std::vector<std::string>& read) {
    out = GameContent{};
    out.contentDir = dir;
    out.assetsDir = AssetsFolder(dir, options);
    // The folder is held open for the reads; only when it cannot be is it asked whether
    // it is there at all.
    const FolderFiles::Folder contentFiles(dir);
    std::error_code ec;
    if (!contentFiles.ok() && !std::filesystem::is_directory(dir, ec)) {
        errors.push_back(ContentError{"", "/", "content folder " + dir.string() + " not found"});
        return false;
    }
    const std::size_t before = errors.size();
    content_parse::ParseContext ctx{out, errors};

    // Order matters: later files are checked against what earlier ones defined.
    // Every file's tree points into its own document, and each is dropped once read.
    ContentDocument doc;
    if (ReadJsonFile(contentFiles, kSettingsFile, errors, doc, read))
        content_parse::ParseSettings(ctx, FileErrors(kSettingsFile, errors), doc.root());
    if (ReadJsonFile(contentFiles, kEconomyFile, errors, doc, read))
        content_parse::ParseEconomy(ctx, FileErrors(kEconomyFile, errors), doc.root());
    if (ReadJsonFile(contentFiles, kCharactersFile, errors, doc, read))
        content_parse::ParseCharacters(ctx, FileErrors(kCharactersFile, errors), doc.root());
    if (ReadJsonFile(contentFiles, kCatalogueFile, errors, doc, read)) {
        content_parse::ParseCatalogue(ctx, FileErrors(kCatalogueFile, errors), doc.root());
        ctx.catalogueLoaded = true;
    }
    if (ReadJsonFile(contentFiles, kBoardsFile, errors, doc, read))
        content_parse::ParseBoards(ctx, FileErrors(kBoardsFile, errors), doc.root());
    if (ReadJsonFile(contentFiles, kSideTasksFile, errors, doc, read))
        content_parse::ParseSideTasks(ctx, FileErrors(kSideTasksFile, errors), doc.root());
    if (ReadJsonFile(contentFiles, kLevelRewardsFile, errors, doc, read)) {
        content_parse::ParseLevelRewards(ctx, FileErrors(kLevelRewardsFile, errors), doc.root());
    }

    // Areas: one file each, placed by their AreaID.
    const std::vector<std::string> files = JsonFilesIn(dir, kAreasFolder);
    if (files.empty())
        errors.push_back(ContentError{std::string(kAreasFolder) + "/", "/", "no area files (areas/*.json) found"});
    std::vector<std::pair<AreaTaskData, std::string>> loaded;
    for (const std::string& file : files) {
        if (!ReadJsonFile(contentFiles, file, errors, doc, read)) continue;
        AreaTaskData area;
        content_parse::ParseArea(ctx, FileErrors(file, errors), doc.root(), area);
        loaded.emplace_back(std::move(area), file);
    }
    std::sort(loaded.begin(), loaded.end(),
              [](const auto& a, const auto& b) { return a.first.AreaID < b.first.AreaID; });
    std::vector<std::string> areaFiles;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const int id = loaded[i].first.AreaID;
        if (id != static_cast<int>(i)) {
            const bool duplicate = i > 0 && loaded[i - 1].first.AreaID == id;
            errors.push_back(
                ContentError{loaded[i].second, "/AreaID",
                             duplicate ? "area id " + std::to_string(id) + " is used by two files"
                                       : "area ids must run from 0 without gaps (expected " + std::to_string(i) + ")"});
            break;  // positions no longer match ids; cross-file checks would only add noise
        }
        out.areas.push_back(std::move(loaded[i].first));
        areaFiles.push_back(loaded[i].second);
    }

    if (ReadJsonFile(contentFiles, kMapFile, errors, doc, read))
        content_parse::ParseMap(ctx, FileErrors(kMapFile, errors), doc.root());

    if (ReadJsonFile(contentFiles, kThemeFile, errors, doc, read))
        ParseTheme(FileErrors(kThemeFile, errors), doc.root(), out.theme);

    // Layouts: one file each, named by its stem.
    const std::vector<std::string> uiFiles = JsonFilesIn(dir, kUiFolder);
    if (uiFiles.empty())
        errors.push_back(ContentError{std::string(kUiFolder) + "/", "/", "no layout files (ui/*.json) found"});
    for (const std::string& file : uiFiles) {
        if (file == kThemeFile) continue;  // the style the layouts are drawn in, not a layout
        if (!ReadJsonFile(contentFiles, file, errors, doc, read)) continue;
        const std::string name = std::filesystem::path(file).stem().string();
        content_ui::ParseUiLayout(ctx, FileErrors(file, errors), doc.root(), out.ui[name]);
    }
    content_ui::CheckUiLayouts(ctx, options.uiKinds, options.uiNeeds);

    content_rules::CheckCrossFileRules(ctx, areaFiles);
    if (errors.size() != before) return false;
    if (options.uiKinds)
        for (auto& [name, layout] : out.ui) options.uiKinds->Bind(layout);
    return true;
}

}  // namespace

std::string ContentError::ToString() const { return file + " " + path + ": " + rule; }

bool LoadContent(const std::filesystem::path& dir, GameContent& out, std::vector<ContentError>& errors) {
    return LoadContent(dir, ContentLoadOptions{}, out, errors);
}

bool LoadContent(const std::filesystem::path& dir, const ContentLoadOptions& options, GameContent& out,
                 std::vector<ContentError>& errors) {
    try {
        if (!options.cacheDir.empty()) {
            const std::filesystem::path assets = AssetsFolder(dir, options);
            if (content_cache::Read(dir, assets, options, out)) {
                out.contentDir = dir;
                out.assetsDir = assets;
                return true;
            }
        }
        std::vector<std::string> read;
        const bool ok = LoadInto(dir, options, out, errors, read);
        if (ok && !options.cacheDir.empty()) content_cache::Write(dir, out.assetsDir, options, read, out);
        return ok;
    } catch (const std::exception& ex) {
        errors.push_back(ContentError{"", "/", std::string("content could not be loaded: ") + ex.what()});
    } catch (...) {
        errors.push_back(ContentError{"", "/", "content could not be loaded"});
    }
    return false;
}

}  // namespace hv
