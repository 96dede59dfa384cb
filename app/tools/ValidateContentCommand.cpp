/*
 * Turns the argument list into a content folder and load options, runs one load, and reports the
 * result. Parsing comes first and stops at the first bad argument or help request, so nothing is
 * loaded in those cases. The load then fills a content object and an error list. Errors end the
 * run with a failure code; otherwise the loaded content is only counted for a summary line.
 */
#include "app/tools/ValidateContentCommand.h"

#include <cstddef>

#include "app/render/AssetFolder.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameUiKinds.h"

namespace hv {

namespace {
constexpr const char* kUsage = "usage: hearthvale validate-content [DIR | --content DIR] [--assets DIR]";
}  // namespace

int RunValidateContent(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path dir = DefaultContentDir();
    ContentLoadOptions options = GameContentOptions();
    // Set by both the bare and the --content form, so "a --content b" is refused rather than the
    // last one winning.
    bool dirGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--content") {
            if (i + 1 >= args.size() || dirGiven) {
                err << (dirGiven ? "only one content folder can be checked at a time\n" : "--content needs a folder\n")
                    << kUsage << "\n";
                return 2;
            }
            // Stepping the index consumes the value, so a folder whose name starts with a dash is
            // accepted here but not bare.
            dir = args[++i];
            dirGiven = true;
        } else if (arg == "--assets") {
            if (i + 1 >= args.size()) {
                err << "--assets needs a folder\n" << kUsage << "\n";
                return 2;
            }
            options.assetsDir = args[++i];
        } else if (arg == "-h" || arg == "--help") {
            out << kUsage << "\n";
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            err << "unknown option " << arg << "\n" << kUsage << "\n";
            return 2;
        } else if (dirGiven) {
            err << "only one content folder can be checked at a time\n" << kUsage << "\n";
            return 2;
        } else {
            dir = arg;
            dirGiven = true;
        }
    }

    GameContent content;
    std::vector<ContentError> errors;
    const bool ok = LoadContent(dir, options, content, errors);
    for (const ContentError& e : errors) out << e.ToString() << "\n";
    // Either signal fails the run, so errors listed beside a successful load still count.
    if (!ok || !errors.empty()) {
        err << errors.size() << (errors.size() == 1 ? " error" : " errors") << " in " << dir.string() << "\n";
        return 1;
    }
    std::size_t lines = 0;
    std::size_t products = 0;
    for (const ItemSprites& family : content.catalogue.itemSprites) {
        for (const ItemSpritesCategory& line : family.itemSpritesCategory) {
            ++lines;
            products += line.spriteData.size();
            // Merge items add to the line's own sprites: 5 sprites plus groups of 3 and 4 give 12.
            for (const MergeSprites& type : line.MergeSprites) products += type.MergeItem.size();
        }
    }
    std::size_t tasks = 0;
    for (const AreaTaskData& area : content.areas) tasks += area.taskdata.size();
    out << "content OK: " << content.catalogue.itemSprites.size() << " families, " << lines << " thrower lines, "
        << products << " products, " << content.areas.size() << " areas, " << tasks << " main tasks, "
        << content.sideTasks.size() << " side tasks, " << content.levelRewards.eXPRewardData.size()
        << " level rewards, " << content.ui.size() << " layouts\n";
    return 0;
}

}  // namespace hv
