#pragma once
// Helpers for content tests: a private copy of the fixture content that a test may break.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hv::test {

inline std::filesystem::path FixtureContentDir() { return std::filesystem::path(HV_TEST_FIXTURES_DIR) / "content"; }
inline std::filesystem::path ShippedAssetsDir() { return std::filesystem::path(HV_SOURCE_DIR) / "assets"; }

// A copy of the fixture content in a fresh temporary folder, removed afterwards.
class ContentCopy {
public:
    ContentCopy() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        root_ = std::filesystem::temp_directory_path() / ("hv_content_" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::copy(FixtureContentDir(), dir(), std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::filesystem::path dir() const { return root_ / "content"; }

    nlohmann::json Read(const std::string& file) const {
        std::ifstream in(dir() / file);
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& file, const nlohmann::json& j) const { WriteText(file, j.dump(2)); }
    void WriteText(const std::string& file, const std::string& text) const {
        std::ofstream out(dir() / file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Applies a JSON Patch (RFC 6902) to one file.
    void Patch(const std::string& file, const nlohmann::json& ops) const { Write(file, Read(file).patch(ops)); }

private:
    std::filesystem::path root_;
};

}  // namespace hv::test
