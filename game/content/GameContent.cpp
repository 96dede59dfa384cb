/*
 * Builds a picture's path from its bare content name, without checking the disk.
 */
#include "game/content/GameContent.h"

namespace hv {

std::filesystem::path GameContent::PicturePath(const std::string& pictureName) const {
    return assetsDir / "sprites" / (pictureName + ".png");
}

}  // namespace hv
