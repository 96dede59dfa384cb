// Content files as a designer (or a damaged download) may leave them. Each input replaces
// one file of a copy of the fixture content (the first byte chooses which) with the
// remaining bytes, the folder is loaded, and the file is put back. Whatever the file
// holds, the loader must return normally, "loaded" exactly when it reported no fault,
// and every fault must name its rule.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FixtureContent.h"
#include "game/content/ContentLoader.h"
#include "game/shell/GameUiKinds.h"

namespace {

const char* const kFiles[] = {
    hv::kCatalogueFile, hv::kBoardsFile,    hv::kEconomyFile,      hv::kSettingsFile,  hv::kCharactersFile,
    hv::kMapFile,       hv::kSideTasksFile, hv::kLevelRewardsFile, "areas/area0.json", "ui/header.json",
};
constexpr std::size_t kFileCount = std::size(kFiles);

struct Folder {
    hv::fuzz::FixtureContent content{"hv-content-fuzz"};
    std::vector<std::string> originals;
    Folder() {
        for (const char* file : kFiles) originals.push_back(hv::fuzz::ReadFile(content.dir() / file));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    if (size == 0) return -1;
    const std::size_t which = data[0] % kFileCount;
    const auto file = folder.content.dir() / kFiles[which];
    hv::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    hv::ContentLoadOptions options = hv::GameContentOptions();
    options.assetsDir = HV_FUZZ_ASSETS_DIR;
    hv::GameContent content;
    std::vector<hv::ContentError> errors;
    const bool loaded = hv::LoadContent(folder.content.dir(), options, content, errors);
    if (loaded != errors.empty()) std::abort();
    for (const auto& e : errors)
        if (e.rule.empty()) std::abort();

    hv::fuzz::WriteFile(file, folder.originals[which]);
    return 0;
}
