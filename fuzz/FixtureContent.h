#pragma once
// A private copy of the fixture content for the fuzz targets that load content. Its JSON
// files are rewritten without white space (members keep their order): the loader does
// not care, and instrumented lexing of the pretty-printed files was most of each run.
// The folder is made once per process and removed at exit.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace hv::fuzz {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();  // the fuzzer's own folder must work, or no result means anything
}

class FixtureContent {
public:
    explicit FixtureContent(const std::string& name) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(HV_FUZZ_FIXTURE_CONTENT_DIR, dir_, fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            if (entry.path().extension() == ".json")
                WriteFile(entry.path(), nlohmann::ordered_json::parse(ReadFile(entry.path())).dump());
    }
    ~FixtureContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    FixtureContent(const FixtureContent&) = delete;
    FixtureContent& operator=(const FixtureContent&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace hv::fuzz
