// The demo's story played by the real game binary from the replays in replays/: each replay
// checks the modes it passes through itself (expect-mode); the test then checks the shots it
// took against the pictures the story shows at those moments.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = CORVAN_DEMO_DIR;
const fs::path kReplays = fs::path(CORVAN_SOURCE_DIR) / "tests" / "demo" / "replays";

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A picture as 32-bit XRGB, so pixels compare as 0xRRGGBB.
Surface LoadPicture(const fs::path& path)
{
    Surface raw(IMG_Load(path.string().c_str()), SDL_FreeSurface);
    if (!raw)
        return Surface(nullptr, SDL_FreeSurface);
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_XRGB8888, 0), SDL_FreeSurface);
}

uint32_t Pixel(const Surface& s, int x, int y)
{
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// The demo folder for one test, removed at the end, so nothing a run writes lands in the build:
// its scripts are copied, the pictures, music and tables are links to the built ones.
class DemoCopy {
public:
    explicit DemoCopy(const std::string& tag)
        : m_root(fs::temp_directory_path() / ("corvan-story-" + tag + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_root);
        fs::create_directories(Game());
        fs::copy(kDemo / "SIN", Game() / "SIN", fs::copy_options::recursive);
        for (const char* folder : {"BMP", "MUSIC", "DAT", "lang"})
            fs::create_directory_symlink(kDemo / folder, Game() / folder);
    }
    ~DemoCopy() { fs::remove_all(m_root); }

    fs::path Game() const { return m_root / "game"; }
    fs::path Shots() const { return m_root / "shots"; }
    Surface Shot(const std::string& name) const { return LoadPicture(Shots() / (name + ".png")); }
    Surface Bmp(const std::string& name) const { return LoadPicture(Game() / "BMP" / name); }
    Surface EnglishBmp(const std::string& name) const { return LoadPicture(Game() / "lang" / "en" / "BMP" / name); }


    // Plays a replay; the exit status and what the game said on stderr.
    std::pair<int, std::string> Play(const std::string& replay, const std::string& options = "") const
    {
        const ProgramResult r = RunCorvanHeadless("--data " + Game().string() + " --input " +
                                                  (kReplays / replay).string() + " --shots " + Shots().string() +
                                                  " " + options);
        return {r.status, r.out};
    }

private:
    fs::path m_root;
};

// How many pixels of rows [top, bottom) differ from the picture the shot shows behind them.
int ChangedPixels(const Surface& shot, const Surface& picture, int top, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 800; ++x)
            if (Pixel(shot, x, y) != Pixel(picture, x, y))
                ++n;
    return n;
}

bool SameFrame(const Surface& a, const Surface& b)
{
    return ChangedPixels(a, b, 0, 625) == 0;
}

// Pixels of the rectangle [left, right) x [top, bottom) that differ between two frames.
int ChangedIn(const Surface& a, const Surface& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += Pixel(a, x, y) != Pixel(b, x, y);
    return n;
}

// What `corvan-tool save dump` prints for a save file.
std::string SaveDump(const fs::path& file)
{
    return RunCorvanTool("save dump " + file.string()).out;
}

// Places on the 800 x 625 screen that the story's windows leave alone or always cover.
constexpr int kOpenX = 700, kOpenY = 20;             // above the upper balloon
constexpr int kLowerX = 200, kLowerY = 500;          // inside the lower balloon
constexpr int kChoiceX = 239, kChoiceY = 63;         // inside the choice list, beside its text
constexpr int kBoardFreeX = 300, kBoardFreeY = 500;  // beside the kingdom's boards and menus

} // namespace

TEST(DemoStory, FirstChoiceBellTowerNowLeadsToTheFight)
{
    DemoCopy demo("bell");
    auto [status, output] = demo.Play("bell-now.txt");
    ASSERT_EQ(status, 0) << output;

    const Surface town = demo.Bmp("town.bmp");
    const Surface opening = demo.Shot("opening");
    ASSERT_TRUE(town && opening);
    EXPECT_EQ(Pixel(opening, kOpenX, kOpenY), Pixel(town, kOpenX, kOpenY)) << "the story opens on the town";
    EXPECT_NE(Pixel(opening, kLowerX, kLowerY), Pixel(town, kLowerX, kLowerY)) << "with the narration balloon";

    const Surface hidden = demo.Shot("hidden");
    const Surface shown = demo.Shot("shown");
    EXPECT_EQ(Pixel(hidden, kLowerX, kLowerY), Pixel(town, kLowerX, kLowerY)) << "a right click hides it";
    EXPECT_EQ(Pixel(shown, kLowerX, kLowerY), Pixel(opening, kLowerX, kLowerY)) << "a left click shows it again";

    const Surface throne = demo.Bmp("gyokuza.bmp");
    const Surface choice = demo.Shot("choice");
    const Surface kept = demo.Shot("choice-kept");
    EXPECT_EQ(Pixel(choice, kOpenX, kOpenY), Pixel(throne, kOpenX, kOpenY));
    EXPECT_EQ(Pixel(choice, kChoiceX, kChoiceY), 0xFFFFFFu) << "fast-forward stopped at the open choice";
    EXPECT_EQ(Pixel(kept, kChoiceX, kChoiceY), 0xFFFFFFu) << "no click picked it";

    // The item under the mouse stays in the highlight colour through the ticks' redraws.
    const Surface hover = demo.Shot("choice-hover");
    auto magentaIn = [&](const Surface& s, int top) {
        int n = 0;
        for (int y = top; y < top + 28; ++y)
            for (int x = 100; x < 240; ++x) {
                const uint32_t p = Pixel(s, x, y);
                n += (p >> 16) > 0x80 && (p & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0x60;
            }
        return n;
    };
    EXPECT_GT(magentaIn(hover, 60), 0) << "the first item, hovered";
    EXPECT_EQ(magentaIn(hover, 88), 0);
    EXPECT_EQ(magentaIn(choice, 60), 0) << "before the mouse came";

    // The bell tower by day: the wall with the slime keyed onto it at (340, 300).
    const Surface wall = demo.Bmp("battle_wall.bmp");
    const Surface slime = demo.Bmp("b_slime.bmp");
    const Surface tower = demo.Shot("bell-tower");
    ASSERT_TRUE(wall && slime && tower);
    const uint32_t key = 0x0000FF;
    int slimePixels = 0;
    // Rows above the lower balloon, which covers the slime's foot.
    for (int y = 0; y < slime->h && 300 + y < 380; y += 4)
        for (int x = 0; x < slime->w; x += 4) {
            const uint32_t want = Pixel(slime, x, y) == key ? Pixel(wall, 340 + x, 300 + y) : Pixel(slime, x, y);
            if (Pixel(slime, x, y) != key)
                ++slimePixels;
            ASSERT_EQ(Pixel(tower, 340 + x, 300 + y), want) << x << "," << y;
        }
    EXPECT_GT(slimePixels, 0);
}

TEST(DemoStory, SecondChoiceGoesThroughTheWeekToTheEndingTheStaffRollAndTheTitle)
{
    DemoCopy demo("prepare");
    auto [status, output] = demo.Play("prepare.txt");
    ASSERT_EQ(status, 0) << output;

    const Surface town = demo.Bmp("town.bmp");
    const Surface throne = demo.Bmp("gyokuza.bmp");
    EXPECT_EQ(Pixel(demo.Shot("prepare"), kOpenX, kOpenY), Pixel(town, kOpenX, kOpenY));
    EXPECT_EQ(Pixel(demo.Shot("week"), kOpenX, kOpenY), Pixel(throne, kOpenX, kOpenY));

    // The festival question: the yes/no window's picture at its place (250, 150).
    const Surface window = demo.Bmp("ok_cancel_window.bmp");
    const Surface question = demo.Shot("yes-no");
    ASSERT_TRUE(window && question);
    for (int y = 0; y < window->h - 1; y += 3)
        for (int x = 0; x < window->w - 1; x += 3)
            if (Pixel(window, x, y) != 0x0000FF) {
                ASSERT_EQ(Pixel(question, 250 + x, 150 + y), Pixel(window, x, y)) << x << "," << y;
            }

    EXPECT_EQ(Pixel(demo.Shot("ending"), kOpenX, kOpenY), Pixel(town, kOpenX, kOpenY));

    // The first page alone, then two lines over it from y = 250, 35 pixels apart; nothing
    // moves while the wait lasts.
    const Surface logo = demo.Bmp("staff.bmp");
    const Surface rollLogo = demo.Shot("roll-logo");
    const Surface rollTitle = demo.Shot("roll-title");
    ASSERT_TRUE(logo && rollLogo && rollTitle);
    EXPECT_TRUE(SameFrame(rollLogo, logo));
    EXPECT_GT(ChangedPixels(rollTitle, logo, 250, 285), 0);
    EXPECT_GT(ChangedPixels(rollTitle, logo, 285, 320), 0);
    EXPECT_EQ(ChangedPixels(rollTitle, logo, 0, 250), 0);
    EXPECT_EQ(ChangedPixels(rollTitle, logo, 320, 625), 0);
    EXPECT_TRUE(SameFrame(demo.Shot("roll-still"), rollTitle));

    // The villain's page: the castle, the slime keyed on at (340, 420), two lines from 250 again.
    const Surface castle = demo.Bmp("battle_castle.bmp");
    const Surface slimePage = demo.Shot("roll-slime");
    ASSERT_TRUE(castle && slimePage);
    EXPECT_GT(ChangedPixels(slimePage, castle, 250, 285), 0);
    EXPECT_GT(ChangedPixels(slimePage, castle, 285, 320), 0);
    EXPECT_EQ(ChangedPixels(slimePage, castle, 0, 250), 0);
    EXPECT_EQ(ChangedPixels(slimePage, castle, 320, 420), 0);
    EXPECT_GT(ChangedPixels(slimePage, castle, 420, 625), 0) << "the slime";

    const Surface title = demo.Bmp("TITLE.BMP");
    EXPECT_TRUE(SameFrame(demo.Shot("title"), title)) << "back on the title screen";
}

// The two endings, each played from the title through four weeks of commands, a fight and the
// staff roll back to the title: both close at night, when the town has gone to sleep.
TEST(DemoStory, EachEndingFollowsTheChoicesAndTheFightsToTheTitle)
{
    const struct {
        const char* replay;
        const char* picture;
    } kEndings[] = {{"festival.txt", "night.bmp"}, {"postponed.txt", "night.bmp"}};
    for (const auto& ending : kEndings) {
        SCOPED_TRACE(ending.replay);
        DemoCopy demo(std::string("ending-") + ending.picture);
        auto [status, output] = demo.Play(ending.replay);
        ASSERT_EQ(status, 0) << output;
        const Surface picture = demo.Bmp(ending.picture);
        const Surface last = demo.Shot("ending");
        ASSERT_TRUE(picture && last);
        EXPECT_EQ(Pixel(last, kOpenX, kOpenY), Pixel(picture, kOpenX, kOpenY));
    }
}

TEST(DemoStory, AClickEndsTheStaffRollAndTheStory)
{
    DemoCopy demo("rollclick");
    auto [status, output] = demo.Play("staff-click.txt");
    EXPECT_EQ(status, 0) << output;
}

// The week after "prepare": ruler 0 saves into slot 1, glances at the status screen, looks at
// a troop it cannot afford and hunts; ruler 1 searches floor 1 and walks back out; ruler 2
// visits the shop and buys familiars, which ends the week. Slot 1 then loads from the title.
TEST(DemoStory, TheWeekOfCommandsSavesAndTheSaveLoads)
{
    DemoCopy demo("week");
    auto [status, output] = demo.Play("week.txt");
    ASSERT_EQ(status, 0) << output;

    const Surface throne = demo.Bmp("gyokuza.bmp");
    const Surface dungeon = demo.Bmp("dungeon.bmp");
    const Surface town = demo.Bmp("town.bmp");
    const Surface wall = demo.Bmp("battle_wall.bmp");
    const Surface turn = demo.Shot("turn");
    const Surface ruler1 = demo.Shot("ruler1");
    ASSERT_TRUE(throne && dungeon && town && wall && turn && ruler1);
    const int x = kBoardFreeX, y = kBoardFreeY;
    EXPECT_EQ(Pixel(turn, x, y), Pixel(throne, x, y)) << "the turn begins in the throne room";
    EXPECT_GT(ChangedIn(turn, ruler1, 560, 10, 739, 89), 0) << "the next ruler's name plate";
    EXPECT_EQ(Pixel(demo.Shot("floor1"), x, y), Pixel(dungeon, x, y));
    EXPECT_EQ(Pixel(demo.Shot("ruler2"), x, y), Pixel(throne, x, y)) << "walking out of floor 1 ends the walk";
    EXPECT_EQ(Pixel(demo.Shot("shop"), x, 600), Pixel(town, x, 600)) << "the shop draws the town";

    // Plus four times, then minus: the number window changes and nothing above it does.
    const Surface four = demo.Shot("four");
    const Surface three = demo.Shot("three");
    ASSERT_TRUE(four && three);
    EXPECT_GT(ChangedIn(four, three, 250, 150, 410, 250), 0);
    EXPECT_EQ(ChangedIn(four, three, 0, 0, 800, 150), 0);
    EXPECT_EQ(Pixel(demo.Shot("after"), kOpenX, kOpenY), Pixel(wall, kOpenX, kOpenY))
        << "the main script goes on after the week";

    // Slot 1 holds the game as the week began.
    const std::string dump = SaveDump(demo.Game() / "SAVE" / "CVSAVE1.DAT");
    EXPECT_NE(dump.find("\nweek 1\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\nkingdomValues 1000 0 0 0 0\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\ntroopStock 0 0 0 0 0 0\n"), std::string::npos) << dump;
    EXPECT_FALSE(fs::exists(demo.Game() / "SAVE" / "CVSAVE0.DAT"));

    auto [loaded, loadOutput] = demo.Play("load-week.txt");
    ASSERT_EQ(loaded, 0) << loadOutput;
    const Surface again = demo.Shot("loaded");
    ASSERT_TRUE(again);
    EXPECT_EQ(ChangedIn(again, turn, 0, 0, 800, 625), 0) << "the loaded game shows the turn as it was saved";
}

// Both endings in English: the story and every screen on the way take the English pictures of
// the translation's BMP/ (the title, the command menus) where the Chinese run shows the game's.
TEST(DemoStory, EachEndingPlaysInEnglishWithTheEnglishPictures)
{
    for (const char* ending : {"festival", "postponed"}) {
        SCOPED_TRACE(ending);
        DemoCopy demo(std::string("english-") + ending);
        auto [status, output] = demo.Play(std::string(ending) + "-en.txt", "--lang en");
        ASSERT_EQ(status, 0) << output;
        const Surface title = demo.Shot("title");
        const Surface english = demo.EnglishBmp("TITLE.BMP");
        const Surface chinese = demo.Bmp("TITLE.BMP");
        ASSERT_TRUE(title && english && chinese);
        EXPECT_TRUE(SameFrame(title, english));
        EXPECT_FALSE(SameFrame(title, chinese));
        EXPECT_EQ(Pixel(demo.Shot("ending"), kOpenX, kOpenY), Pixel(demo.Bmp("night.bmp"), kOpenX, kOpenY));
    }
    // The same turn in Chinese and in English differs in the command menu's words and nowhere in
    // the throne room behind it.
    DemoCopy chinese("turn-chinese");
    DemoCopy english("turn-english");
    ASSERT_EQ(chinese.Play("festival.txt").first, 0);
    ASSERT_EQ(english.Play("festival-en.txt", "--lang en").first, 0);
    const Surface zh = chinese.Shot("turn");
    const Surface en = english.Shot("turn");
    ASSERT_TRUE(zh && en);
    EXPECT_GT(ChangedIn(zh, en, 560, 100, 740, 304), 0) << "the command menu";
    EXPECT_EQ(ChangedIn(zh, en, 230, 320, 540, 625), 0) << "the throne room";
}
