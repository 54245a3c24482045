// End-to-end: the game run headless with --lang shows the translations in its frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TranslationTestSupport.h"
#include "support/BitmapFile.h"
#include "support/RunProgram.h"

using namespace translationtest;

namespace {

// Starts a new game from the title and shoots the first narration once it is typed out. The
// balloons are hidden and shown again before the shot: this folder has no balloon pictures, so
// the typing draws its glyphs over themselves as many times as it took steps, and a UTF-8 text
// takes more steps than the same text in the game's encoding. Shown again, each is drawn once.
const char kInput[] =
    "wait 1000\n"
    "expect-mode Title\n"
    "move 530 330\n"
    "click 530 330\n"
    "expect-mode Scene\n"
    "tick 80\n"
    "rclick 400 300\n"
    "click 400 300\n"
    "shot scene\n";

std::string SceneShot(const TempFolder& folder, const std::string& run, const std::string& options)
{
    const std::string shots = (folder.Root() / run).string();
    const ProgramResult r = RunCorvanHeadless("--data '" + (folder.Root() / "game").string() + "' --input '" +
                                              (folder.Root() / "input.txt").string() + "' --shots '" + shots + "' " +
                                              options);
    EXPECT_EQ(r.status, 0) << r.out;
    return folder.Read(run + "/scene.png");
}

}  // namespace

TEST(TranslatedRun, TheSceneShowsTheTranslationAndDrawsUtf8AsTheGameDrawsItsOwnText)
{
    TempFolder folder("run");
    folder.Write("game/SIN/main.sin", ScriptFileOf("北方的山谷里，有一座小小的城。\n#END\n", false));
    folder.Write("input.txt", kInput);
    folder.Write("same/main.po", PoFileText({{"main.sin:2", "北方的山谷里，有一座小小的城。", "北方的山谷里，有一座小小的城。"}}));
    folder.Write("en/main.po", PoFileText({{"main.sin:2", "北方的山谷里，有一座小小的城。", "A small castle stands in a valley of the north."}}));

    const std::string original = SceneShot(folder, "original", "");
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(SceneShot(folder, "same", "--lang '" + (folder.Root() / "same").string() + "'"), original);
    const std::string english = SceneShot(folder, "en", "--lang '" + (folder.Root() / "en").string() + "'");
    ASSERT_FALSE(english.empty());
    EXPECT_NE(english, original);
    // A plain name is one of the game's own translations, in its lang folder.
    folder.Write("game/lang/en/main.po", folder.Read("en/main.po"));
    EXPECT_EQ(SceneShot(folder, "shipped", "--lang en"), english);
    // A catalogue keyed on the text's label keeps working when lines are inserted above it.
    folder.Write("game/SIN/main.sin",
                 ScriptFileOf("%% a line added since\n#$x=1\n北方的山谷里，有一座小小的城。\n#END\n", false));
    folder.Write("keyed/main.po", PoFileText({{"main.sin", "北方的山谷里，有一座小小的城。",
                                              "A small castle stands in a valley of the north."}}));
    EXPECT_EQ(SceneShot(folder, "keyed", "--lang '" + (folder.Root() / "keyed").string() + "'"), english);
    folder.Write("game/SIN/main.sin", ScriptFileOf("北方的山谷里，有一座小小的城。\n#END\n", false));
    // The scripts are not touched.
    EXPECT_EQ(folder.Read("game/SIN/main.sin"), ScriptFileOf("北方的山谷里，有一座小小的城。\n#END\n", false));

    const ProgramResult missing = RunCorvanHeadless("--data '" + (folder.Root() / "game").string() + "' --input '" +
                                                    (folder.Root() / "input.txt").string() + "' --lang '" +
                                                    (folder.Root() / "nowhere").string() + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("is not a folder"), std::string::npos) << missing.out;
}

// A translation's BMP/ replaces the game's pictures it holds, with --lang only: the title with
// the English picture looks as a game whose own picture it is.
TEST(TranslatedRun, PicturesInTheTranslationReplaceTheGamesOnlyWithItsLanguage)
{
    TempFolder folder("pictures");
    const char kTitleOnly[] = "wait 1000\nexpect-mode Title\nshot title\n";
    folder.Write("input.txt", kTitleOnly);
    for (const char* game : {"game", "english"}) {
        folder.Write(std::string(game) + "/SIN/main.sin", ScriptFileOf("#END\n", false));
        folder.Write(std::string(game) + "/lang/en/main.po", PoFileText({}));
    }
    folder.Write("game/BMP/TITLE.BMP", SolidBmp(800, 625, 0xC02020));
    folder.Write("game/lang/en/BMP/title.bmp", SolidBmp(800, 625, 0x2040C0));
    folder.Write("english/BMP/TITLE.BMP", SolidBmp(800, 625, 0x2040C0));

    auto titleShot = [&](const std::string& game, const std::string& run, const std::string& options) {
        const std::string shots = (folder.Root() / run).string();
        const ProgramResult r = RunCorvanHeadless("--data '" + (folder.Root() / game).string() + "' --input '" +
                                                  (folder.Root() / "input.txt").string() + "' --shots '" + shots +
                                                  "' " + options);
        EXPECT_EQ(r.status, 0) << r.out;
        return folder.Read(run + "/title.png");
    };
    const std::string original = titleShot("game", "original", "");
    const std::string replaced = titleShot("game", "replaced", "--lang en");
    const std::string own = titleShot("english", "own", "--lang en");
    ASSERT_FALSE(original.empty());
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(replaced, own);
    EXPECT_NE(replaced, original);
    // The game's own picture is untouched.
    EXPECT_EQ(folder.Read("game/BMP/TITLE.BMP"), SolidBmp(800, 625, 0xC02020));
}
