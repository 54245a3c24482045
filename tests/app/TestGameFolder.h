#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/BitmapFile.h"

// A throw-away game folder for one test, removed again at the end.
class TestGameFolder {
public:
    explicit TestGameFolder(const std::string& tag)
        : m_root(std::filesystem::temp_directory_path() / ("corvan-" + tag + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    ~TestGameFolder() { std::filesystem::remove_all(m_root); }

    const std::filesystem::path& Root() const { return m_root; }

    // A 24-bit bitmap filled with one colour (r, g, b).
    void WriteSolidBitmap(const std::string& relative, int width, int height, uint8_t r, uint8_t g, uint8_t b) const
    {
        WriteText(relative, SolidBmp(width, height, (uint32_t(r) << 16) | (uint32_t(g) << 8) | b));
    }

    void WriteText(const std::string& relative, const std::string& text) const
    {
        auto path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_root;
};
