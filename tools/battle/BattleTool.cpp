/*
 * Runs one battle from the command line and prints its trace. Options are parsed first. The game
 * folder is then set and its table files checked before LoadDataTables, and monster rows are
 * looked up. Party members are taken from a save file or a new game's state, and SimulateBattle
 * runs with a seeded GameRandom, writing the trace to stdout. Exit status is 2 for a bad command
 * line, including unknown rows or characters, 1 for unreadable files or a failed flush, and 0
 * otherwise. The subcommand registers itself as "battle" through a static ToolRegistration.
 */
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ToolRegistry.h"
#include "battle/BattleSimulator.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "data/SaveSlots.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"
#include "platform/GameRandom.h"

namespace {

constexpr const char* kUsage =
    "usage: corvan-tool battle GAMEDIR --party P0,P1,P2,P3 --enemies E0,E1,E2,E3 [--seed N] [--dungeon] "
    "[--slot FILE] [--max-actions N]\n";

// haveParty and haveEnemies record that the option was given, since an empty list is valid and the
// vectors alone cannot tell it from no option.
struct Options {
    const char* gameDir = nullptr;
    std::vector<int64_t> party;   // -1 empty
    std::vector<int64_t> enemies; // -1 empty
    bool haveParty = false;
    bool haveEnemies = false;
    uint32_t seed = 1;
    int32_t inDungeon = 0;
    const char* slot = nullptr;
    int64_t maxActions = 1000;
};

// Status 2 marks a usage error, apart from the 1 used for unreadable files.
int BadCommandLine(const std::string& message)
{
    std::fprintf(stderr, "corvan-tool battle: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// A whole decimal number in [low, high].
std::optional<int64_t> ParseNumber(const char* text, int64_t low, int64_t high)
{
    if (!*text)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (errno || *end || v < low || v > high)
        return std::nullopt;
    return int64_t(v);
}

// "P0,P1,..." with at most four entries, each a number, or "-" or nothing for an empty slot.
bool ParseLineUp(const char* text, std::vector<int64_t>& out)
{
    out.clear();
    std::string list(text);
    if (list.empty())
        return true;
    size_t start = 0;
    for (;;) {
        size_t comma = list.find(',', start);
        std::string entry = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (entry == "-" || entry.empty()) {
            out.push_back(-1);
        } else {
            auto v = ParseNumber(entry.c_str(), 0, INT32_MAX);
            if (!v)
                return false;
            out.push_back(*v);
        }
        if (out.size() > size_t(kBattleSlots))
            return false;
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// 0 when the command line was read, otherwise the exit status.
int ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name.empty() || name[0] != '-') {
            if (o.gameDir)
                return BadCommandLine("more than one game folder: " + name);
            o.gameDir = argv[i];
            continue;
        }
        if (name == "--dungeon") {
            o.inDungeon = 1;
            continue;
        }
        if (name != "--party" && name != "--enemies" && name != "--seed" && name != "--slot" &&
            name != "--max-actions")
            return BadCommandLine("unknown argument " + name);
        if (i + 1 >= argc)
            return BadCommandLine(name + " needs a value");
        const char* value = argv[++i];
        if (name == "--party") {
            if (!ParseLineUp(value, o.party))
                return BadCommandLine("bad --party list " + std::string(value));
            o.haveParty = true;
        } else if (name == "--enemies") {
            if (!ParseLineUp(value, o.enemies))
                return BadCommandLine("bad --enemies list " + std::string(value));
            o.haveEnemies = true;
        } else if (name == "--seed") {
            // Any 32-bit value, as srand takes it; negative numbers wrap as they would there.
            auto v = ParseNumber(value, INT32_MIN, UINT32_MAX);
            if (!v)
                return BadCommandLine("bad --seed " + std::string(value));
            // The cast wraps, so -1 becomes 4294967295.
            o.seed = uint32_t(*v);
        } else if (name == "--slot") {
            o.slot = value;
        } else {
            auto v = ParseNumber(value, 0, INT64_MAX);
            if (!v)
                return BadCommandLine("bad --max-actions " + std::string(value));
            o.maxActions = *v;
        }
    }
    if (!o.gameDir)
        return BadCommandLine("no game folder given");
    if (!o.haveParty || !o.haveEnemies)
        return BadCommandLine("--party and --enemies are required");
    return 0;
}

// False when the folder is missing, holds no table file at all, or has a table file that
// cannot be read. A few missing table files are skipped, as the game skips them.
bool TablesReadable(const char* gameDir)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(gameDir, ec))
        return false;
    bool any = false;
    for (const char* file : kDataTableFiles) {
        // A name that does not resolve in the folder is skipped; one that resolves but cannot be
        // opened fails the whole check.
        auto path = GameFiles().Resolve(std::string("DAT\\") + file);
        if (!path)
            continue;
        // Opened without blocking: a pipe in place of a table must not hang the tool.
        FileReadResult opened;
        std::FILE* table = OpenRegularFile(*path, opened);
        if (!table)
            return false;
        std::fclose(table);
        any = true;
    }
    return any;
}

int RunBattleTool(int argc, char** argv)
{
    Options o;
    if (int status = ParseOptions(argc, argv, o))
        return status;
    SetGameFolder(o.gameDir);
    if (!TablesReadable(o.gameDir)) {
        std::fprintf(stderr, "corvan-tool battle: cannot read the tables of %s\n", o.gameDir);
        return 1;
    }
    LoadDataTables();

    BattleSides sides;
    // Empty slots stay unset. Indexing by k stays in range because ParseLineUp capped the list at
    // kBattleSlots, and a null from MonsterRow makes an unknown row a usage error.
    for (size_t k = 0; k < o.enemies.size(); ++k) {
        if (o.enemies[k] < 0)
            continue;
        CharacterRecord* row = MonsterRow(int32_t(o.enemies[k]));
        if (!row)
            return BadCommandLine("monster row " + std::to_string(o.enemies[k]) + " is not in the monster table");
        sides.monsters[k] = row;
    }
    // Checked before the state is built; negative values are empty slots and pass.
    for (size_t k = 0; k < o.party.size(); ++k)
        if (o.party[k] >= kGameCharacters)
            return BadCommandLine("character " + std::to_string(o.party[k]) + " is not 0 to 15");

    static GameState state; // large; kept off the stack
    if (o.slot) {
        if (!ReadSaveFile(o.slot, state)) {
            std::fprintf(stderr, "corvan-tool battle: cannot read save slot %s\n", o.slot);
            return 1;
        }
    } else {
        int32_t gameEnd = 0;
        // Without --slot the party comes from a new game, and the gameEnd it fills is not used.
        NewGame(state, gameEnd);
    }
    // Allies point into state.characters, so the battle acts on the loaded or new game's own
    // records.
    for (size_t k = 0; k < o.party.size(); ++k)
        if (o.party[k] >= 0)
            sides.allies[k] = &state.characters[o.party[k]];
    // As the caller of a battle does: a monster row starts full, once however often it is named.
    for (CharacterRecord* m : sides.monsters) {
        if (m) {
            m->hp = m->maxHp;
            m->mp = m->maxMp;
        }
    }

    GameRandom random;
    random.Seed(o.seed);
    std::string trace;
    SimulateBattle(sides, state, o.inDungeon, o.maxActions, random, &trace);
    std::fwrite(trace.data(), 1, trace.size(), stdout);
    // A failed flush, such as one to a closed pipe, gives status 1 after the trace was handed to
    // stdout.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const ToolRegistration registration{"battle",
                                    "battle GAMEDIR --party P0,P1,P2,P3 --enemies E0,E1,E2,E3 [--seed N] "
                                    "[--dungeon] [--slot FILE] [--max-actions N]",
                                    &RunBattleTool};

} // namespace
