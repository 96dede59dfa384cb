#pragma once
// A checked binary copy of loaded content, so that a start does not read, parse and check
// two dozen JSON files when none of them changed since the last start.
//
// A copy is written only after a load without a single error, and only once every file
// and folder the load depended on has been left alone for a few seconds (an edit within
// the same tick of the file system's clock as the copy could otherwise go unseen). It
// records what it was made from: the identity of the running program, the options the
// content was checked with (the component kinds, or the name of kinds the program fixes,
// and the nodes the game needs), and for every content file, the two listed folders and
// the picture folder their device, inode, size, change and modification times. A copy is
// used only when all of these still match and its own checksum holds; anything else (a
// missing, short, damaged or foreign file) counts as no copy, and the content is read from
// its files as without a cache.
//
// The copy is a cache, not a save: it is written without waiting for the disk, and a copy
// lost or torn by a crash is simply not used.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct ContentLoadOptions;
struct GameContent;

namespace content_cache {

// The content alone (the folders it was loaded from are not part of it), as bytes.
std::string Encode(const GameContent& content);
// Fills `out` from Encode's bytes. False when they are not exactly one well-formed
// encoding (`out` is then unspecified but valid).
bool Decode(std::string_view bytes, GameContent& out);

// The cache file for content loaded from `contentDir` with `options`, in options.cacheDir.
std::filesystem::path CacheFile(const std::filesystem::path& contentDir, const ContentLoadOptions& options);

// Fills `out` from the cache when it holds a copy made from exactly what is on disk now.
// The folders of `out` are left to the caller.
bool Read(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
          const ContentLoadOptions& options, GameContent& out);

// Writes a copy of `content`, loaded without errors from `contentDir`: `files` are the
// files the load read, relative to the folder. Nothing is written while a source changed
// less than options.cacheSettleSeconds ago, or when the cache folder cannot be written; a
// failure leaves at most a stray temporary file.
void Write(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
           const ContentLoadOptions& options, const std::vector<std::string>& files, const GameContent& content);

}  // namespace content_cache
}  // namespace hv
