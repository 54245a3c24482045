#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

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

    // A 24-bit bottom-up bitmap filled with one colour (r, g, b).
    void WriteSolidBitmap(const std::string& relative, int width, int height, uint8_t r, uint8_t g, uint8_t b) const
    {
        auto path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        const uint32_t row = (uint32_t(width) * 3 + 3) & ~3u;
        const uint32_t imageSize = row * uint32_t(height);
        std::vector<uint8_t> file(54 + imageSize, 0);
        auto put16 = [&](size_t at, uint16_t v) { file[at] = uint8_t(v); file[at + 1] = uint8_t(v >> 8); };
        auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i)); };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, uint32_t(file.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, uint32_t(width));
        put32(22, uint32_t(height));
        put16(26, 1);
        put16(28, 24);
        put32(34, imageSize);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                size_t at = 54 + size_t(y) * row + size_t(x) * 3;
                file[at] = b;
                file[at + 1] = g;
                file[at + 2] = r;
            }
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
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
