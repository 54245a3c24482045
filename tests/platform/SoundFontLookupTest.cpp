/*
 * Checks the order in which FindSoundFontIn chooses a SoundFont. The command line's path comes
 * first, then the first readable entry of a ';'-separated SDL_SOUNDFONTS list, then the Debian
 * defaults that DebianSoundFonts lists under a given root. Each case builds a fresh fake tree in a
 * temporary folder, with real files, symlinks, dangling links and folders, so readability is
 * decided by real file-system checks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SoundFontLookup.h"

namespace fs = std::filesystem;

namespace {

// A fake root with Debian's SoundFont folders, filled per case.
class SoundFontTree {
public:
    // The process id keeps parallel runs apart; each case gets a fresh tree because the destructor
    // removes it.
    SoundFontTree() : m_root(fs::temp_directory_path() / ("corvan-sf-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root / "usr/share/sounds/sf2");
        fs::create_directories(m_root / "usr/share/sounds/sf3");
        fs::create_directories(m_root / "home");
    }
    ~SoundFontTree() { fs::remove_all(m_root); }

    // "file" a SoundFont, "link" an alternative pointing at the TimGM6mb file, "dangling" one
    // whose package is gone, "folder" a directory in its place.
    void Make(const std::string& relative, const std::string& kind)
    {
        const fs::path p = m_root / relative;
        // Only the four named kinds make anything; a "link" resolves only when the case also makes
        // the TimGM6mb file.
        if (kind == "file")
            std::ofstream(p, std::ios::binary) << "sfbk";
        else if (kind == "link")
            fs::create_symlink(m_root / "usr/share/sounds/sf2/TimGM6mb.sf2", p);
        else if (kind == "dangling")
            fs::create_symlink(m_root / "etc/alternatives/gone", p);
        else if (kind == "folder")
            fs::create_directory(p);
    }
    // An empty relative path stays empty, so "no --soundfont" and "none expected" both compare as
    // the empty string.
    std::string Path(const std::string& relative) const { return relative.empty() ? "" : (m_root / relative).string(); }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

} // namespace

TEST(SoundFontLookup, CommandLineThenSdlSoundfontsThenDebiansDefaultsInOrder)
{
    const std::string sf2 = "usr/share/sounds/sf2/default-GM.sf2";
    const std::string sf3 = "usr/share/sounds/sf3/default-GM.sf3";
    const std::string tim = "usr/share/sounds/sf2/TimGM6mb.sf2";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // path, kind
        std::string commandLine;                                // relative to the root
        std::vector<std::string> sdlSoundfonts;                 // relative, joined with ';'
        std::string expected;                                   // relative; "" for none
    } cases[] = {
        {"every Debian one: the sf2 alternative first", {{tim, "file"}, {sf2, "link"}, {sf3, "link"}}, "", {}, sf2},
        {"fluid-soundfont-gm alone sets only the alternatives", {{sf2, "file"}, {sf3, "file"}}, "", {}, sf2},
        {"a dangling sf2 alternative falls to the sf3 one", {{sf2, "dangling"}, {sf3, "file"}, {tim, "file"}}, "", {}, sf3},
        {"only timgm6mb's own file", {{tim, "file"}}, "", {}, tim},
        {"a folder in a SoundFont's place is skipped", {{sf2, "folder"}, {tim, "file"}}, "", {}, tim},
        {"nothing installed", {}, "", {}, ""},
        {"--soundfont wins", {{tim, "file"}, {"home/mine.sf2", "file"}}, "home/mine.sf2", {tim}, "home/mine.sf2"},
        {"an unreadable --soundfont is not replaced", {{tim, "file"}}, "home/none.sf2", {tim}, ""},
        {"the first readable SDL_SOUNDFONTS entry", {{tim, "file"}, {"home/b.sf2", "file"}},
         "", {"home/none.sf2", "", "home/b.sf2"}, "home/b.sf2"},
        {"no readable SDL_SOUNDFONTS entry falls to Debian's", {{sf3, "file"}}, "", {"home/none.sf2"}, sf3},
    };
    for (const Case& c : cases) {
        SoundFontTree tree;
        for (const auto& [path, kind] : c.files)
            tree.Make(path, kind);
        std::string env;
        // Each entry becomes a full path before the ';' joins; an empty entry stays an empty field
        // between separators.
        for (size_t i = 0; i < c.sdlSoundfonts.size(); ++i)
            env += (i ? ";" : "") + tree.Path(c.sdlSoundfonts[i]);
        // An unreadable --soundfont gives "" with no fallback, while unreadable SDL_SOUNDFONTS
        // entries are skipped for the next one or for Debian's.
        EXPECT_EQ(FindSoundFontIn(tree.Path(c.commandLine), env, DebianSoundFonts(tree.Root())), tree.Path(c.expected))
            << c.what;
    }
}
