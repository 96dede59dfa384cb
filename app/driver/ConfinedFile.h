#pragma once
// Files the driver writes (screenshots, anything under --out) inside a folder it was given.
// Nothing planted in that folder can turn a write into one elsewhere: every folder below it
// is entered without following symbolic links, the bytes go to a new temporary file beside
// the target (created exclusively, never through a link), are synced and renamed into
// place, and a target that exists and is not a regular file (a link to the save, to a file
// outside, a folder, a pipe) is refused and left as it is.
#include <filesystem>
#include <string>
#include <string_view>

namespace hv {

// Writes `bytes` to `relative` (plain names only: no root, no "." or "..") inside `base`,
// making missing folders on the way. `base` itself is the caller's and may be a link.
// False with the reason in `why`; then nothing under `base` has changed but folders made.
bool WriteConfinedFile(const std::filesystem::path& base, const std::filesystem::path& relative, std::string_view bytes,
                       std::string* why);

}  // namespace hv
