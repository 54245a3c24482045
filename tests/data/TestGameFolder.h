/*
 * Creates a unique temporary folder and makes it the game folder for as long as the object lives,
 * then deletes it and points the game folder back at ".". Write puts files into it and refreshes
 * the file lookup. ReadWholeFile reads a file back byte for byte.
 */
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/FileLookup.h"

// A throw-away game folder that becomes the game folder of the test and is removed afterwards.
class TestGameFolder {
public:
    TestGameFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvan-data-XXXXXX").string();
        // mkdtemp fills in the XXXXXX suffix in place, so it needs the string's writable buffer
        // and not a temporary path.
        m_root = mkdtemp(pattern.data());
        SetGameFolder(m_root);
    }
    ~TestGameFolder()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_root, ec);
        SetGameFolder(".");
    }
    TestGameFolder(const TestGameFolder&) = delete;
    TestGameFolder& operator=(const TestGameFolder&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

    // Writes `bytes` to the relative path `name` ("DAT/char.dat"), creating folders.
    std::filesystem::path Write(const std::string& name, std::string_view bytes)
    {
        std::filesystem::path path = m_root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        // The lookup is invalidated after each write so that it is refreshed for the file just
        // written.
        GameFiles().Invalidate();
        return path;
    }

private:
    std::filesystem::path m_root;
};

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
