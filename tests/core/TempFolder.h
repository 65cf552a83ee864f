// A test fixture with a fresh folder of its own in the system's temporary folder, removed after the
// test, and the few file helpers that tests of files on disk share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace zam::test_support {

class TempFolderTest : public ::testing::Test {
public:
    void SetUp() override
    {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() / ("zam-test-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static void write(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    // The names in the folder, so that a test sees a temporary file that stayed behind.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            found.insert(entry.path().filename().string());
        return found;
    }

    std::filesystem::path dir;
};

} // namespace zam::test_support
