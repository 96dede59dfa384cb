// The content cache's decoder given damaged copies. Random bytes would stop at the first
// count, so each input is a list of edits to a good copy (the fixture content encoded):
// the first two bytes say where to cut it (0: not at all), then every five bytes put one
// byte at one place. Whatever the bytes, decoding must return normally, and a copy it takes
// must encode back to exactly the bytes it was given (nothing read is lost or made up).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FixtureContent.h"
#include "game/content/ContentCache.h"
#include "game/content/ContentLoader.h"
#include "game/content/GameContent.h"
#include "game/shell/GameUiKinds.h"

namespace {

std::string GoodCopy() {
    hv::fuzz::FixtureContent folder("hv-content-cache-fuzz");
    hv::ContentLoadOptions options = hv::GameContentOptions();
    options.assetsDir = HV_FUZZ_ASSETS_DIR;
    hv::GameContent content;
    std::vector<hv::ContentError> errors;
    if (!hv::LoadContent(folder.dir(), options, content, errors)) std::abort();
    return hv::content_cache::Encode(content);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string good = GoodCopy();
    if (size < 2) return -1;
    std::string bytes = good;
    const std::size_t cut = (static_cast<std::size_t>(data[0]) << 8 | data[1]) * bytes.size() / 65536;
    if (cut > 0) bytes.resize(cut);
    for (std::size_t i = 2; i + 5 <= size && !bytes.empty(); i += 5) {
        std::uint32_t at = 0;
        std::memcpy(&at, data + i, sizeof at);
        bytes[at % bytes.size()] = static_cast<char>(data[i + 4]);
    }
    hv::GameContent decoded;
    if (hv::content_cache::Decode(bytes, decoded) && hv::content_cache::Encode(decoded) != bytes) std::abort();
    return 0;
}
