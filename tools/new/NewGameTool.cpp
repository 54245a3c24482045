// corvan-tool new DIR [--lang en]: writes a small complete game to start from.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ToolRegistry.h"
#include "new/NewGame.h"

namespace newgame {

namespace {

namespace fs = std::filesystem;

// The music each mode plays by its fixed name; one tune in six keys.
constexpr const char* kMusic[] = {"open.mid", "prom.mid", "labyrinth.mid", "battle.mid", "win.mid", "lose.mid"};

// Makes the parent folders first and ignores a failure there, because the stream then fails to
// open and the check below reports it under this path.
bool WriteBytes(const fs::path& path, const std::string& bytes, std::string& error)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // close() flushes, so a failed open, write or flush all show in the stream state only after
    // it, which is why the test comes here and not before.
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: corvan-tool new DIR [--lang en|zh]\n");
    // Exit code 2 marks a command-line mistake, apart from the 1 returned when the folder cannot
    // be filled.
    return 2;
}

int RunNewTool(int argc, char** argv)
{
    std::string folder;
    // Chinese is the default: "--lang en" switches to English, "--lang zh" keeps Chinese, and any
    // other code is a usage error.
    Language lang = Language::Chinese;
    for (int i = 1; i < argc; ++i) {
        // A trailing "--lang" with no value fails this test, starts with '-', and so ends in
        // Usage.
        if (!std::strcmp(argv[i], "--lang") && i + 1 < argc) {
            const std::string code = argv[++i];
            if (code == "en")
                lang = Language::English;
            else if (code != "zh")
                return Usage();
        } else if (argv[i][0] != '-' && folder.empty()) {
            // Only the first argument without a leading dash is the folder; a second one is a
            // usage error.
            folder = argv[i];
        } else {
            return Usage();
        }
    }
    if (folder.empty())
        return Usage();
    const fs::path root(folder);
    std::error_code ec;
    // A maker's game is never written over: only a new or empty folder is filled.
    if (fs::exists(root, ec) && !(fs::is_directory(root, ec) && fs::is_empty(root, ec))) {
        std::fprintf(stderr, "corvan-tool new: %s exists and is not an empty folder; name a new one\n", folder.c_str());
        return 1;
    }
    std::string error;
    std::vector<GameFile> files = ScriptsAndTables(lang, error);
    // ScriptsAndTables signals failure by returning no files, with the reason in error.
    if (files.empty()) {
        std::fprintf(stderr, "corvan-tool new: %s\n", error.c_str());
        return 1;
    }
    // The index is the variant given to TuneMidi, whose root is 57 + variant * 2, so the six modes
    // get roots 57, 59, 61, 63, 65 and 67.
    for (int i = 0; i < int(std::size(kMusic)); ++i)
        files.push_back({std::string("MUSIC/") + kMusic[i], TuneMidi(i)});
    files.push_back({"MUSIC/select_se.wav", ClickWave()});
    files.push_back({"README.md", ReadmeText(lang)});
    for (const GameFile& f : files)
        if (!WriteBytes(root / f.path, f.bytes, error)) {
            std::fprintf(stderr, "corvan-tool new: %s\n", error.c_str());
            return 1;
        }
    fs::create_directories(root / "BMP", ec);
    fs::create_directories(root / "SAVE", ec);
    // The short-circuit runs WritePictures only when ec is clear, and the message uses whichever
    // of the two failed.
    if (ec || !WritePictures(root / "BMP", error)) {
        std::fprintf(stderr, "corvan-tool new: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
    }
    std::printf("A new game is in %s: play it with corvan --data %s, check it with corvan-tool lint %s; "
                "its README.md says which file is which screen.\n",
                folder.c_str(), folder.c_str(), folder.c_str());
    return 0;
}

// Pairs the command name "new" with its usage text and RunNewTool.
const ToolRegistration kNew{"new", "new DIR [--lang en]", &RunNewTool};

} // namespace

} // namespace newgame
