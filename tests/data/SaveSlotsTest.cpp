/*
 * Tests the save image and the save slots built on it: where each field sits in the fixed-size
 * image, that decoding skips reserved words and refuses other sizes, and that slots round-trip,
 * fail without touching the caller's state, survive a failed write, carry the main script's
 * position and reject values no game reaches. DistinctFiller and FieldCollector are both visitors
 * for VisitSaveFields; the first gives every field its own value and the second prints every
 * field, so comparing two AllFields strings shows a field that was lost or moved. SaveSlotTest
 * works inside a TestGameFolder. The file also covers choosing the save folder and clearing
 * leftovers of interrupted saves.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestGameFolder.h"
#include "data/DataTables.h"
#include "data/SaveFolder.h"
#include "data/SaveSlots.h"
#include "platform/FileLookup.h"

namespace {

// Gives every saved field its own value, so a field saved to the wrong place or lost shows.
class DistinctFiller {
public:
    // VisitSaveFields calls Character before visiting a character's fields, and the number given
    // here becomes part of that character's name.
    void Character(int c) { m_character = c; }
    void Reserved() {}
    void Bytes(const char*, char* text, size_t size)
    {
        std::string name = "Name" + std::to_string(m_character) + "\xC0\xD9";
        // The whole buffer is zeroed first, so the bytes after the name are fixed and two states
        // filled this way compare equal.
        std::memset(text, 0, size);
        std::memcpy(text, name.data(), name.size());
    }
    // Each call takes the next multiple of 7919 minus 1000000, so the first fields get -992081,
    // -984162 and so on, and no two fields share a value.
    void Int(const char*, int32_t& value) { value = m_next++ * 7919 - 1000000; }
    void Ints(const char* name, int32_t* values, int count)
    {
        for (int i = 0; i < count; ++i)
            Int(name, values[i]);
    }

private:
    int m_character = 0;
    int32_t m_next = 1;
};

// Every saved field as text, for comparing two states.
class FieldCollector {
public:
    void Character(int c) { m_prefix = std::to_string(c) + "."; }
    void Reserved() {}
    // The whole buffer is printed, including the bytes after the name's terminator, so differences
    // there also show.
    void Bytes(const char* name, char* text, size_t size) { m_out += m_prefix + name + "=" + std::string(text, size) + ";"; }
    void Int(const char* name, int32_t& value) { m_out += m_prefix + name + "=" + std::to_string(value) + ";"; }
    void Ints(const char* name, int32_t* values, int count)
    {
        for (int i = 0; i < count; ++i)
            Int(name, values[i]);
    }
    std::string m_out;

private:
    std::string m_prefix;
};

// Takes the state by value because the visitor interface hands out writable references to the
// fields.
std::string AllFields(GameState state)
{
    FieldCollector collector;
    VisitSaveFields(state, collector);
    return collector.m_out;
}

// The fields a load checks get values a game reaches (still told apart where they can be).
GameState DistinctState()
{
    GameState state;
    DistinctFiller filler;
    VisitSaveFields(state, filler);
    // The filler's values would fail the load checks, so the checked fields are set to values a
    // game can reach. Panels run over 0..12; for example, c = 14 gives field panel 1 and dungeon
    // panel 11.
    state.week = 4242;
    state.floor = 0;
    state.deepestFloor = 1;
    state.battleLost = 1;
    state.scriptLine = 4343;
    for (int c = 0; c < kGameCharacters; ++c) {
        state.characters[c].fieldPanel = c % 13;
        state.characters[c].dungeonPanel = 12 - c % 13;
    }
    return state;
}

// Reads a little-endian 32-bit word. For example, the bytes C0 1D FE FF give 0xFFFE1DC0, which is
// -123456.
int32_t WordAt(const std::vector<uint8_t>& image, size_t offset)
{
    return int32_t(uint32_t(image[offset]) | uint32_t(image[offset + 1]) << 8 | uint32_t(image[offset + 2]) << 16 |
                   uint32_t(image[offset + 3]) << 24);
}

TEST(SaveImage, FieldsSitAtTheirFileOffsets)
{
    // Character 1's block starts at 756; each case marks one field and finds it at its offset.
    const size_t block = 756;
    struct Case {
        size_t offset;
        std::function<void(GameState&)> mark;
    } cases[] = {
        {block + 44, [](GameState& s) { s.characters[1].hp = -123456; }},
        {block + 56, [](GameState& s) { s.characters[1].maxMp = -123456; }},
        {block + 84, [](GameState& s) { s.characters[1].command = -123456; }},
        {block + 88, [](GameState& s) { s.characters[1].curAttack = -123456; }},
        {block + 104, [](GameState& s) { s.characters[1].initiative = -123456; }},
        {block + 116, [](GameState& s) { s.characters[1].curCommand = -123456; }},
        {block + 120, [](GameState& s) { s.characters[1].sprite = -123456; }},
        {block + 128, [](GameState& s) { s.characters[1].reserved = -123456; }},
        {block + 132, [](GameState& s) { s.characters[1].exp = -123456; }},
        {block + 160, [](GameState& s) { s.characters[1].troopCount = -123456; }},
        {block + 172, [](GameState& s) { s.characters[1].inDungeon = -123456; }},
        {block + 176 + 24, [](GameState& s) { s.characters[1].skills[6] = -123456; }},
        {block + 204, [](GameState& s) { s.characters[1].skillEnabled[0] = -123456; }},
        {block + 232 + 4, [](GameState& s) { s.characters[1].skillUses[1] = -123456; }},
        {block + 260 + 156, [](GameState& s) { s.characters[1].buffTurns[39] = -123456; }},
        {block + 420, [](GameState& s) { s.characters[1].buffAmount[0] = -123456; }},
        {block + 580, [](GameState& s) { s.characters[1].buffKind[0] = -123456; }},
        {block + 740, [](GameState& s) { s.characters[1].fieldPanel = -123456; }},
        {block + 744, [](GameState& s) { s.characters[1].dungeonPanel = -123456; }},
        {block + 748, [](GameState& s) { s.characters[1].tableIndex = -123456; }},
        {15 * block + 748, [](GameState& s) { s.characters[15].tableIndex = -123456; }},
        {12096 + 20, [](GameState& s) { s.troopStock[5] = -123456; }},
        {12120, [](GameState& s) { s.present4to7[0] = -123456; }},
        {12136, [](GameState& s) { s.present8to11[0] = -123456; }},
        {12152 + 12, [](GameState& s) { s.present0to3[3] = -123456; }},
        {12168 + 44, [](GameState& s) { s.itemOwned[11] = -123456; }},
        {12216, [](GameState& s) { s.weaponOwned[0] = -123456; }},
        {12372 + 152, [](GameState& s) { s.accessoryOwned[38] = -123456; }},
        {12528, [](GameState& s) { s.scriptLine = -123456; }},
        {12532, [](GameState& s) { s.kingdomValues[0] = -123456; }},
        {12552, [](GameState& s) { s.deepestFloor = -123456; }},
        {12556, [](GameState& s) { s.floor = -123456; }},
        {12560, [](GameState& s) { s.week = -123456; }},
        {12564, [](GameState& s) { s.battleLost = -123456; }},
        {12568 + 72, [](GameState& s) { s.scriptFlags[18] = -123456; }},
        {12644, [](GameState& s) { s.guestPresent[0] = -123456; }},
        {12660 + 28, [](GameState& s) { s.facilityFlags[7] = -123456; }},
        {12692 + 68, [](GameState& s) { s.researchFlags[17] = -123456; }},
    };
    // Each case marks one field in a fresh state and expects that value in the encoded image at
    // its offset, and nowhere else is read.
    for (const Case& c : cases) {
        GameState state;
        c.mark(state);
        std::vector<uint8_t> image = EncodeSaveImage(state);
        ASSERT_EQ(image.size(), kSaveImageSize);
        EXPECT_EQ(WordAt(image, c.offset), -123456) << "offset " << c.offset;
    }

    GameState named;
    named.characters[1].SetName("Arn");
    // skillTable is set to a non-default table; the reserved words at both ends of the block must
    // still encode as 0.
    named.characters[1].skillTable = &g_monsterSkills;
    std::vector<uint8_t> image = EncodeSaveImage(named);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[block + 4]), 4), std::string("Arn\0", 4));
    EXPECT_EQ(WordAt(image, block), 0);       // reserved words are written as 0
    EXPECT_EQ(WordAt(image, block + 752), 0);
}

TEST(SaveImage, DecodingIgnoresReservedWordsAndRefusesOtherSizes)
{
    GameState original = DistinctState();
    std::vector<uint8_t> image = EncodeSaveImage(original);
    for (int c = 0; c < kGameCharacters; ++c) {
        // Each character's reserved words at +0 and +752 are spoilt; the decoded fields must still
        // match, so decoding does not read them.
        image[size_t(c) * 756] = 0x5A;
        image[size_t(c) * 756 + 752] = 0x5A;
    }
    GameState loaded;
    // Every loaded character must end up pointing at g_charSkills, including one whose pointer was
    // null before the load.
    loaded.characters[4].skillTable = nullptr;
    ASSERT_TRUE(DecodeSaveImage(image.data(), image.size(), loaded));
    EXPECT_EQ(AllFields(loaded), AllFields(original));
    for (const CharacterRecord& c : loaded.characters)
        EXPECT_EQ(c.skillTable, &g_charSkills);

    GameState untouched;
    const std::string before = AllFields(untouched);
    // One byte short and one byte long are both refused, and the refused state is left as it was.
    EXPECT_FALSE(DecodeSaveImage(image.data(), image.size() - 1, untouched));
    image.push_back(0);
    EXPECT_FALSE(DecodeSaveImage(image.data(), image.size(), untouched));
    EXPECT_EQ(AllFields(untouched), before);
}

class SaveSlotTest : public ::testing::Test {
protected:
    std::filesystem::path SlotFile(int slot)
    {
        return folder.Root() / "SAVE" / ("CVSAVE" + std::to_string(slot) + ".DAT");
    }
    std::vector<std::string> SaveFolderEntries()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Root() / "SAVE"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestGameFolder folder;
};

TEST_F(SaveSlotTest, RoundTripsEveryFieldAndCreatesTheSaveFolder)
{
    GameState saved = DistinctState();
    // The line given to SaveGame is stored one lower: 41 becomes scriptLine 40, which LoadGame
    // reports back.
    ASSERT_TRUE(SaveGame(saved, 1, 41)); // no SAVE folder yet
    EXPECT_EQ(saved.scriptLine, 40);
    ASSERT_EQ(std::filesystem::file_size(SlotFile(1)), kSaveImageSize);
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{"CVSAVE1.DAT"});

    GameState loaded;
    int32_t line = -1;
    ASSERT_TRUE(LoadGame(loaded, 1, &line));
    EXPECT_EQ(line, 40);
    EXPECT_EQ(AllFields(loaded), AllFields(saved));
}

TEST_F(SaveSlotTest, RefusesMissingAndWrongSizeSlotsWithoutChangingTheState)
{
    GameState state = DistinctState();
    const std::string before = AllFields(state);
    int32_t line = 77;
    // Slot 0 was never written, so the load fails and line keeps its 77.
    EXPECT_FALSE(LoadGame(state, 0, &line)); // never written

    const std::vector<uint8_t> newGame = EncodeSaveImage(GameState());
    const std::string image(newGame.begin(), newGame.end());
    // 12000 bytes is short of a full image, and image + "x" below is one byte over.
    folder.Write("save/cvsave2.dat", image.substr(0, 12000)); // found whatever its case
    EXPECT_FALSE(LoadGame(state, 2, &line));
    folder.Write("save/cvsave2.dat", image + "x");
    EXPECT_FALSE(LoadGame(state, 2, &line));
    EXPECT_FALSE(LoadGame(state, 4, &line));
    EXPECT_FALSE(SaveGame(state, -1, 10));
    state.scriptLine = DistinctState().scriptLine; // SaveGame keeps the line even when it fails

    EXPECT_EQ(AllFields(state), before);
    EXPECT_EQ(line, 77);

    folder.Write("save/cvsave2.dat", image);
    EXPECT_TRUE(LoadGame(state, 2, &line));
    // The new-game image carries scriptLine 0.
    EXPECT_EQ(line, 0);
}

TEST_F(SaveSlotTest, AFailedWriteLeavesThePreviousSlotIntact)
{
    GameState first = DistinctState();
    ASSERT_TRUE(SaveGame(first, 0, 10));
    const std::string previous = ReadWholeFile(SlotFile(0));

    // The child saves another game with a file size limit far below one slot, as when the
    // disk fills up half-way through the write.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child. 4096 bytes is well below the 12764-byte image.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        GameState second;
        // _exit leaves the child without running the parent's test teardown. Exit status 0 means
        // SaveGame reported failure.
        _exit(SaveGame(second, 0, 99) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should report failure";

    // Neither the old slot's bytes nor the folder listing may change, and the first game must
    // still load in full.
    EXPECT_EQ(ReadWholeFile(SlotFile(0)), previous);
    EXPECT_EQ(SaveFolderEntries(), std::vector<std::string>{"CVSAVE0.DAT"}) << "temporary file left behind";
    GameState loaded;
    ASSERT_TRUE(LoadGame(loaded, 0, nullptr));
    EXPECT_EQ(AllFields(loaded), AllFields(first));
}

TEST_F(SaveSlotTest, MainScriptPositionIsSavedAndRestored)
{
    // 99 lines ending in LF plus "last" without one make the 100 lines checked below.
    std::string hundredLines = "#"; // plain text
    for (int i = 0; i < 99; ++i)
        hundredLines += "line\n";
    hundredLines += "last";
    CScriptEngine mainScript;
    ASSERT_EQ(mainScript.LoadFromMemory(hundredLines), 1);
    ASSERT_EQ(mainScript.GetLineCount(), 100);

    GameState state;
    mainScript.SetCurrentLine(31);
    ASSERT_TRUE(SaveGame(state, 3, mainScript));
    EXPECT_EQ(state.scriptLine, 30);

    GameState loaded;
    mainScript.SetCurrentLine(5);
    ASSERT_TRUE(SaveGame(state, 3, 100));  // the last line
    ASSERT_TRUE(LoadGame(loaded, 3, mainScript));
    // Saving 100 stores 99, the last index of a 100-line script, and the load also moves the
    // engine there.
    EXPECT_EQ(loaded.scriptLine, 99);
    EXPECT_EQ(mainScript.GetCurrentLine(), 99);

    // A resume line past the script's end is refused with the reason, the engine left alone.
    ASSERT_TRUE(SaveGame(state, 3, 251));
    mainScript.SetCurrentLine(5);
    loaded = GameState();
    std::string problem;
    EXPECT_FALSE(LoadGame(loaded, 3, mainScript, &problem));
    // Saving 251 stores 250, which is not below the script's 100 lines, so the message names the
    // value, the script and the slot file.
    EXPECT_NE(problem.find("scriptLine = 250, past the end of main.sin (100 lines)"), std::string::npos) << problem;
    EXPECT_NE(problem.find("CVSAVE3.DAT"), std::string::npos) << problem;
    EXPECT_EQ(loaded.scriptLine, GameState().scriptLine);
    EXPECT_EQ(mainScript.GetCurrentLine(), 5);

    EXPECT_FALSE(LoadGame(loaded, 2, mainScript));
    EXPECT_EQ(mainScript.GetCurrentLine(), 5);
}

// The last week a game can count to is saved and loads back.
TEST_F(SaveSlotTest, ASaveAtTheLastWeekLoadsBack)
{
    GameState saved = DistinctState();
    saved.week = INT32_MAX;
    // SaveGameFile and LoadGameFile take a file name instead of a slot number.
    ASSERT_TRUE(SaveGameFile(saved, "CVAUTO.DAT", 41));
    GameState loaded;
    std::string problem;
    ASSERT_TRUE(LoadGameFile(loaded, "CVAUTO.DAT", nullptr, &problem)) << problem;
    // The load check only sets a lower bound on week, so INT32_MAX passes.
    EXPECT_EQ(loaded.week, INT32_MAX);
    EXPECT_EQ(AllFields(loaded), AllFields(saved));
}

// A slot that cannot be read says which file and why; a slot without a file says nothing.
TEST_F(SaveSlotTest, AnUnreadableSlotNamesTheFileAndTheReason)
{
    GameState state = DistinctState();
    const std::string before = AllFields(state);
    // The sentinel shows that a missing file leaves the caller's message untouched.
    std::string problem = "unset";
    EXPECT_FALSE(LoadGame(state, 0, nullptr, &problem));
    EXPECT_EQ(problem, "unset") << "no file: the caller's own words";

    struct Case {
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {[&] { std::filesystem::create_directories(SlotFile(1)); }, "is a folder"},
        {[&] { ASSERT_EQ(::mkfifo(SlotFile(1).c_str(), 0644), 0); }, "is a named pipe"},
        {[&] { folder.Write("SAVE/CVSAVE1.DAT", std::string(100, 'x')); }, "100 bytes"},
        {[&] { folder.Write("SAVE/CVSAVE1.DAT", std::string(kSaveImageSize + 1, 'x')); }, "larger than 12764 bytes"},
    };
    for (const Case& c : cases) {
        // Each case rebuilds SAVE and removes whatever slot 1 was, whether folder, pipe or file.
        // GameFiles().Invalidate() is then called after making the new entry and before the load.
        std::filesystem::create_directories(folder.Root() / "SAVE");
        std::filesystem::remove_all(SlotFile(1));
        c.make();
        GameFiles().Invalidate();
        problem.clear();
        EXPECT_FALSE(LoadGame(state, 1, nullptr, &problem)) << c.reason;
        EXPECT_NE(problem.find(SlotFile(1).string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
    EXPECT_EQ(AllFields(state), before);
}

// Values no game reaches refuse the slot, naming the field; the state stays as it was.
TEST_F(SaveSlotTest, ASlotWithValuesNoGameReachesIsRefused)
{
    // The cases bound each checked field: week and deepestFloor at least 1, floor within the
    // dungeon's rows, battleLost 0 or 1, scriptLine at least 0, and panels within 0..12.
    struct Case {
        const char* field;
        std::function<void(GameState&)> spoil;
    } cases[] = {
        {"week = 0", [](GameState& s) { s.week = 0; }},
        {"week = -3", [](GameState& s) { s.week = -3; }},
        {"floor = 2", [](GameState& s) { s.floor = 2; }},  // the test game has no dungeon rows
        {"floor = -1", [](GameState& s) { s.floor = -1; }},
        {"deepestFloor = 0", [](GameState& s) { s.deepestFloor = 0; }},
        {"battleLost = 2", [](GameState& s) { s.battleLost = 2; }},
        {"scriptLine = -5", [](GameState& s) { s.scriptLine = -5; }},
        {"characters[7].fieldPanel = 13", [](GameState& s) { s.characters[7].fieldPanel = 13; }},
        {"characters[0].dungeonPanel = -1", [](GameState& s) { s.characters[0].dungeonPanel = -1; }},
    };
    // g_dungeonFloors is emptied for the cases, and its rows are kept here and put back at the end
    // of the test.
    const std::vector<DungeonFloorRecord> floors = std::exchange(g_dungeonFloors, {});
    for (const Case& c : cases) {
        GameState spoilt = DistinctState();
        c.spoil(spoilt);
        // WriteSaveFile writes the spoilt state straight into slot 2's file.
        ASSERT_TRUE(WriteSaveFile(SlotFile(2), spoilt));
        GameFiles().Invalidate();
        GameState state;
        const std::string before = AllFields(state);
        std::string problem;
        EXPECT_FALSE(LoadGame(state, 2, nullptr, &problem)) << c.field;
        EXPECT_NE(problem.find(c.field), std::string::npos) << problem;
        EXPECT_NE(problem.find("CVSAVE2.DAT"), std::string::npos) << problem;
        EXPECT_EQ(AllFields(state), before) << c.field;
    }
    // The edges a game does reach load.
    GameState edge = DistinctState();
    // Floor 1 still loads with no dungeon rows, while floor 2 is refused.
    edge.week = 1;
    edge.floor = 1;
    edge.battleLost = 0;
    edge.scriptLine = 0;
    ASSERT_TRUE(WriteSaveFile(SlotFile(2), edge));
    GameState state;
    EXPECT_TRUE(LoadGame(state, 2, nullptr));
    g_dungeonFloors = floors;
}

// What an interrupted save leaves is removed at start-up and by the next save of its slot;
// files of other names stay.
TEST_F(SaveSlotTest, LeftoversOfInterruptedSavesAreRemoved)
{
    // Taken together with the expectation below, the removed names are a slot file name in any
    // case followed by a dot and six letters or digits. ".bak", a suffix with a dash, a directory
    // and unrelated names are kept.
    for (const char* name : {"CVSAVE1.DAT.Ab12Cd", "cvsave2.dat.XYZ123", "CVSAVE3.DAT.q1w2e3", "CVSAVE1.DAT.bak",
                             "CVSAVE1.DAT.ab-12c", "notes.txt"})
        folder.Write(std::string("SAVE/") + name, "partial");
    std::filesystem::create_directories(folder.Root() / "SAVE" / "CVSAVE0.DAT.dir000");
    RemoveInterruptedSaves();
    EXPECT_EQ(SaveFolderEntries(),
              (std::vector<std::string>{"CVSAVE0.DAT.dir000", "CVSAVE1.DAT.ab-12c", "CVSAVE1.DAT.bak", "notes.txt"}));

    // Saving slot 1 removes slot 1's leftover with this longer suffix. Slot 2's leftover stays,
    // and so do the names that start-up kept.
    folder.Write("SAVE/CVSAVE1.DAT.corvan-Zz9Zz9", "partial");
    folder.Write("SAVE/CVSAVE2.DAT.corvan-Zz9Zz9", "partial");
    GameState state;
    ASSERT_TRUE(SaveGame(state, 1, 5));
    EXPECT_EQ(SaveFolderEntries(),
              (std::vector<std::string>{"CVSAVE0.DAT.dir000", "CVSAVE1.DAT", "CVSAVE1.DAT.ab-12c", "CVSAVE1.DAT.bak",
                                        "CVSAVE2.DAT.corvan-Zz9Zz9", "notes.txt"}));
}

} // namespace

TEST(SaveFolderChoice, GameFolderWhenWritableElseTheDataFolder)
{
    TestGameFolder game;
    game.Write("save/cvsave0.dat", "x"); // an existing folder is found whatever its case
    const std::filesystem::path root = game.Root();
    const std::string name = root.filename().string();
    // Each helper builds a predicate that is false for just one path; writableExcept("/")
    // therefore makes every game path writable.
    auto writableExcept = [](std::filesystem::path denied) {
        return [denied](const std::filesystem::path& p) { return p != denied; };
    };
    auto notOwned = [](std::filesystem::path other) {
        return [other](const std::filesystem::path& p) { return p != other; };
    };
    struct Case {
        const char* what;
        SaveFolderInputs in;
        std::filesystem::path folder;
        bool inGameFolder;
    } cases[] = {
        {"writable SAVE", {root, "", "/xdg", "/home/p", writableExcept("/")}, root / "save", true},
        {"read-only SAVE", {root, "", "/xdg", "/home/p", writableExcept(root / "save")},
         std::filesystem::path("/xdg/corvan") / name / "SAVE", false},
        {"relative XDG_DATA_HOME is ignored", {root, "", "xdg", "/home/p", writableExcept(root / "save")},
         std::filesystem::path("/home/p/.local/share/corvan") / name / "SAVE", false},
        {"--save-dir wins", {root, "/mine", "/xdg", "/home/p", writableExcept("/")}, "/mine", false},
        {"nowhere else to go", {root, "", "", "", writableExcept(root / "save")}, root / "save", true},
        // Root may write anywhere: only where the game lies and who owns it keep it untouched.
        {"installed game run by root", {root, "", "/xdg", "/home/p", writableExcept("/"), nullptr, {root.parent_path()}},
         std::filesystem::path("/xdg/corvan") / name / "SAVE", false},
        {"installed data folder named with ..",
         {root, "", "/xdg", "/home/p", writableExcept("/"), nullptr, {root / ".." / ".." / root.parent_path().filename()}},
         std::filesystem::path("/xdg/corvan") / name / "SAVE", false},
        {"a data folder whose name begins the game folder's is no parent of it",
         {root, "", "/xdg", "/home/p", writableExcept("/"), nullptr, {root.parent_path() / name.substr(0, name.size() - 1)}},
         root / "save", true},
        {"SAVE of another owner", {root, "", "/xdg", "/home/p", writableExcept("/"), notOwned(root / "save")},
         std::filesystem::path("/xdg/corvan") / name / "SAVE", false},
        {"an existing SAVE decides, not the game folder's owner",
         {root, "", "/xdg", "/home/p", writableExcept("/"), notOwned(root)}, root / "save", true},
    };
    for (const Case& c : cases) {
        SaveFolderChoice got = ChooseSaveFolder(c.in);
        EXPECT_EQ(got.folder, c.folder) << c.what;
        EXPECT_EQ(got.inGameFolder, c.inGameFolder) << c.what;
    }

    // Without a SAVE folder the game folder itself decides.
    TestGameFolder bare;
    // Without a SAVE folder, an unwritable or foreign-owned game folder sends saves to the XDG
    // data home; otherwise they go to a new SAVE in the game folder.
    SaveFolderInputs in{bare.Root(), "", "/xdg", "", writableExcept(bare.Root())};
    EXPECT_EQ(ChooseSaveFolder(in).folder, std::filesystem::path("/xdg/corvan") / bare.Root().filename() / "SAVE");
    in.writable = writableExcept("/");
    EXPECT_EQ(ChooseSaveFolder(in).folder, bare.Root() / "SAVE");
    in.ownedByPlayer = notOwned(bare.Root());
    EXPECT_EQ(ChooseSaveFolder(in).folder, std::filesystem::path("/xdg/corvan") / bare.Root().filename() / "SAVE");

    // SaveGameName takes the last path component, ignoring a trailing slash, and returns "game"
    // when there is none.
    EXPECT_EQ(SaveGameName("/usr/share/corvan/demo/"), "demo");
    EXPECT_EQ(SaveGameName("/"), "game");
}

TEST_F(SaveSlotTest, ASaveFolderOfItsOwnTakesTheSavesAndTheGamesOwnAreStillFound)
{
    TestGameFolder elsewhere; // only its path is used; the game folder stays `folder`
    const std::filesystem::path saves = elsewhere.Root() / "corvan" / "SAVE";
    SetGameFolder(folder.Root());
    const std::vector<uint8_t> newGame = EncodeSaveImage(GameState());
    folder.Write("SAVE/CVSAVE1.DAT", std::string(newGame.begin(), newGame.end())); // shipped with a read-only game
    SetSaveFolder(saves);
    // The destructor clears the save folder even when an assertion leaves the test early.
    struct Restore {
        ~Restore() { SetSaveFolder({}); }
    } restore;

    GameState saved = DistinctState();
    ASSERT_TRUE(SaveGame(saved, 2, 41));
    EXPECT_TRUE(std::filesystem::exists(saves / "CVSAVE2.DAT"));
    EXPECT_FALSE(std::filesystem::exists(SlotFile(2)));
    GameState loaded;
    EXPECT_TRUE(LoadGame(loaded, 2, nullptr));
    EXPECT_EQ(AllFields(loaded), AllFields(saved));
    // Slot 1 exists only in the game folder's SAVE, so the load finds it there after missing it in
    // the save folder.
    EXPECT_TRUE(LoadGame(loaded, 1, nullptr)) << "the game folder's own slot";
    EXPECT_EQ(loaded.scriptLine, 0);
    EXPECT_FALSE(LoadGame(loaded, 0, nullptr));

    // A slot of the save folder shadows the game folder's, even when it is refused.
    std::ofstream(saves / "cvsave1.dat", std::ios::binary) << "short";
    EXPECT_FALSE(LoadGame(loaded, 1, nullptr));
}
