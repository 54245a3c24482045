#include <gtest/gtest.h>

#include <SDL_surface.h>

#include <memory>
#include <string>
#include <vector>

#include "TestModeContext.h"
#include "comforts/SceneComfortMode.h"
#include "data/ConstantTables.h"
#include "gfx/GfxTestSupport.h"
#include "modes/SceneMode.h"

namespace {

constexpr uint32_t kNight = 0xC00000;  // the story's last picture, on the canvas
constexpr uint32_t kFace = 0x778899;
constexpr uint32_t kScreen = 0x30A030;  // the screen the words are pushed over
constexpr uint32_t kMenu = 0xE0E020;    // a menu drawn over that screen
constexpr uint32_t kList = 0x604020;    // the party selection's list of names
constexpr int kUpperFaceX = 30, kUpperFaceY = 300;
constexpr int kLowerFaceX = 600, kLowerFaceY = 400;
constexpr int kLowerFaceCorner = 540 + 218, kLowerFaceCornerY = 310 + 278;  // the last pixel it draws
constexpr int kFreeX = 400, kFreeY = 300;
constexpr int kMenuX = 600, kMenuY = 500;

void Fill(SDL_Surface* s, const SDL_Rect& r, uint32_t rgb)
{
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
}

std::vector<uint32_t> Pixels(const SDL_Surface* s)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(PixelAt(s, x, y));
    return out;
}

// A context that keeps the current mode and the stack under it as the mode machine does.
struct MachineContext : TestModeContext {
    using TestModeContext::TestModeContext;
    int mode = Scene;
    std::vector<int> stack;
    void PushMode(int m) override
    {
        TestModeContext::PushMode(m);
        stack.push_back(mode);
        mode = m;
    }
    // The current mode ends: the one under it comes back.
    void Return()
    {
        mode = stack.back();
        stack.pop_back();
    }
};

// A scene with an upper balloon and two portraits (the blank one transparent) behind the screen
// comforts, on or off.
struct ComfortScene {
    MachineContext c{"scene-comfort"};
    CScriptEngine script;
    SceneMode scene{c};
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    SceneComfortMode comfort{c, nullptr, scene, settings, c.mode, c.stack};

    explicit ComfortScene(bool on)
    {
        settings->screenComforts = on;
        c.WritePicture("night.bmp", SolidBmp(800, 625, kNight));
        c.WritePicture("upper.bmp", SolidBmp(100, 40, 0x404040));
        c.WritePicture("lower.bmp", SolidBmp(100, 40, 0x808080));
        c.WritePicture("FLM.BMP", SolidBmp(60, 60, 0x303030));
        c.WritePicture("blank.bmp", SolidBmp(440, 280, 0x0000FF));
        c.WritePicture("face1.bmp", SolidBmp(440, 280, kFace));
        c.WritePicture("select.bmp", SolidBmp(800, 625, kScreen));  // the party selection's
        c.WritePicture("list.bmp", SolidBmp(180, 405, kList));
        PlaceSceneWindows(c.m_messageWindows);
        c.m_display.LoadBitmap(34, "BMP\\blank.bmp");
        c.m_display.LoadBitmap(35, "BMP\\face1.bmp");
        script.SetVariableTable(&c.m_scriptVars);
        c.m_script = &script;
    }
    void Run(const std::string& lines)
    {
        script.LoadFromMemory("#%% test\n" + lines);
        comfort.Handle(0, 0, Enter);
    }
    uint32_t Back(int x, int y) const { return PixelAt(c.m_display.BackBuffer(), x, y); }
};

} // namespace

// A speaker's line, then a choice whose question has the blank portrait: the speaker's portrait
// stays on screen behind it. A right click and a left click must give that frame back.
TEST(SceneComforts, HideAndShowAtAChoiceGivesTheFrameBackExactlyWhenOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        ComfortScene f(on);
        f.Run("#PICTURE night.bmp\n'" + std::string(g_speakerNames[1]) +
              " a line\n#SEL 2,Q\n#S a,A\n#S b,B\n#LABEL A\n#LABEL B\n");
        f.comfort.Handle(0, 0, Click);  // past the line to the choice
        ASSERT_EQ(f.c.m_choicePanel.itemCount, 2);
        const std::vector<uint32_t> before = Pixels(f.c.m_display.BackBuffer());
        ASSERT_EQ(f.Back(kUpperFaceX, kUpperFaceY), kFace);

        f.comfort.Handle(5, 5, Cancel);
        EXPECT_EQ(f.Back(kFreeX, kFreeY), kNight) << "under the balloons: the scene's own picture";
        f.comfort.Handle(0, 0, Tick);
        const int presents = f.c.presents;
        f.comfort.Handle(0, 0, Click);
        EXPECT_EQ(f.c.m_windowsHidden, 0);
        EXPECT_GT(f.c.presents, presents);
        EXPECT_EQ(Pixels(f.c.m_display.BackBuffer()) == before, on);
        EXPECT_EQ(f.Back(kUpperFaceX, kUpperFaceY), on ? kFace : kNight);

        // The next click picks as it always does.
        f.c.m_choicePanel.highlighted = 1;
        f.comfort.Handle(0, 0, Click);
        EXPECT_EQ(f.c.m_choicePanel.itemCount, 0);
    }
}

// Words pushed over another screen, without a picture of their own: the party selection's
// screen is drawn straight to the frame, the command turn's menu over its board on the canvas.
TEST(SceneComforts, WordsOverAnotherScreenStandOnItWithoutItsMenuWhenOn)
{
    struct Case {
        int under;
        uint32_t menuUnderWords, hiddenFree, hiddenMenu;  // on; off is the game's own rule
    } cases[] = {
        {PartySelect, kMenu, kScreen, kMenu},
        {CommandTurn, kScreen, kScreen, kScreen},
        {Shop, kNight, kNight, kNight},  // its greeting, before it has drawn the town on the canvas
    };
    for (const Case& k : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(testing::Message() << "under " << k.under << (on ? " on" : " off"));
            ComfortScene f(on);
            f.c.stack = {Title, Scene, k.under};
            f.c.m_display.LoadBitmap(0, "BMP\\night.bmp");
            if (k.under == CommandTurn)
                Fill(f.c.m_display.Slot(0), SDL_Rect{0, 0, 800, 625}, kScreen);  // the board
            Fill(f.c.m_display.BackBuffer(), SDL_Rect{0, 0, 800, 625}, kScreen);
            Fill(f.c.m_display.BackBuffer(), SDL_Rect{550, 450, 150, 150}, kMenu);
            if (k.under == Shop)
                f.c.m_activePanel = &f.c.m_shopPanel;
            f.Run("some words\n");
            ASSERT_TRUE(f.c.m_messageWindows[0].visible);
            EXPECT_EQ(f.Back(kMenuX, kMenuY), on ? k.menuUnderWords : kMenu);
            f.comfort.Handle(5, 5, Cancel);
            const uint32_t canvas = k.under == CommandTurn ? kScreen : kNight;
            EXPECT_EQ(f.Back(kFreeX, kFreeY), on ? k.hiddenFree : canvas);
            EXPECT_EQ(f.Back(kMenuX, kMenuY), on ? k.hiddenMenu : canvas);
        }
    }
}

// The main script's words after the command turn: the turn's board is on the canvas, its last
// menu over it in the frame; a scene of the turn ran in between.
TEST(SceneComforts, WordsAfterTheCommandTurnStandOnItsBoardWithoutItsMenuWhenOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        ComfortScene f(on);
        f.c.stack = {Title};
        f.c.m_display.LoadBitmap(0, "BMP\\night.bmp");
        ASSERT_TRUE(f.c.m_display.BackBuffer());
        f.Run("#COMSTART\nafter the turn\n");
        ASSERT_EQ(f.c.mode, CommandTurn);
        Fill(f.c.m_display.Slot(0), SDL_Rect{0, 0, 800, 625}, kScreen);  // the board
        Fill(f.c.m_display.BackBuffer(), SDL_Rect{0, 0, 800, 625}, kScreen);
        Fill(f.c.m_display.BackBuffer(), SDL_Rect{550, 450, 150, 150}, kMenu);
        // A command's scene, with its own engine, over the turn.
        CScriptEngine prom;
        prom.SetVariableTable(&f.c.m_scriptVars);
        prom.LoadFromMemory("#%% prom\n#PICTURE night.bmp\na command's words\n");
        f.c.m_script = &prom;
        f.c.PushMode(Scene);
        f.comfort.Handle(0, 0, Enter);
        f.comfort.Handle(0, 0, Click);
        f.c.Return();
        // The turn draws its board and menu again, then ends.
        Fill(f.c.m_display.Slot(0), SDL_Rect{0, 0, 800, 625}, kScreen);
        Fill(f.c.m_display.BackBuffer(), SDL_Rect{0, 0, 800, 625}, kScreen);
        Fill(f.c.m_display.BackBuffer(), SDL_Rect{550, 450, 150, 150}, kMenu);
        f.c.Return();
        f.c.m_script = &f.script;
        f.comfort.Handle(0, 0, Resume);
        ASSERT_TRUE(f.c.m_messageWindows[0].visible);
        EXPECT_EQ(f.c.m_messageWindows[0].text, "after the turn");
        EXPECT_EQ(f.Back(kMenuX, kMenuY), on ? kScreen : kMenu);
    }
}

// Narration after a lower speaker's line, in a scene with its own picture and in words pushed
// over another screen: the speaker's portrait goes with the line when on; the next speaker's
// portrait comes back.
TEST(SceneComforts, NarrationShowsNoPortraitWhenOn)
{
    const std::string speaker = g_speakerNames[1];
    struct Case {
        const char* name;
        std::string script;
        int under;           // the mode the words are pushed over, or Title for a scene of its own
        uint32_t behindFace; // what the portrait's place shows once it is gone
    } cases[] = {
        {"own picture", "#PICTURE night.bmp\n," + speaker + " a line\nnarration\n," + speaker + " more\n", Title,
         kNight},
        {"over a screen", "," + speaker + " a line\nnarration\n," + speaker + " more\n", PartySelect, kScreen},
    };
    for (const Case& k : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(testing::Message() << k.name << (on ? " on" : " off"));
            ComfortScene f(on);
            f.c.stack = {Title, Scene, k.under};
            if (k.under != Title)
                f.c.m_display.LoadBitmap(0, "BMP\\night.bmp");
            Fill(f.c.m_display.BackBuffer(), SDL_Rect{0, 0, 800, 625}, kScreen);
            f.Run(k.script);
            ASSERT_EQ(f.Back(kLowerFaceX, kLowerFaceY), kFace);
            const int presents = f.c.presents;
            f.comfort.Handle(0, 0, Click);
            ASSERT_EQ(f.c.m_messageWindows[0].text, "narration");
            EXPECT_EQ(f.Back(kLowerFaceX, kLowerFaceY), on ? k.behindFace : kFace);
            EXPECT_EQ(f.Back(kLowerFaceCorner, kLowerFaceCornerY), on ? k.behindFace : kFace);
            EXPECT_EQ(f.Back(kFreeX, kFreeY), k.behindFace) << "nothing else changes";
            EXPECT_GT(f.c.presents, presents);
            // Typing the line on does not bring the portrait back.
            for (int i = 0; i < 12; ++i)
                f.comfort.Handle(0, 0, Tick);
            EXPECT_EQ(f.Back(kLowerFaceX, kLowerFaceY), on ? k.behindFace : kFace);
            f.comfort.Handle(0, 0, Click);
            EXPECT_EQ(f.Back(kLowerFaceX, kLowerFaceY), kFace);
        }
    }
}

// A choice list long enough to reach into the portrait's place stays drawn over it.
TEST(SceneComforts, ChoiceListOverTheCleanedPortraitStaysWhole)
{
    std::string choice = "#SEL 10,Q\n#S " + std::string(40, 'a') + ",A\n";
    for (int i = 2; i <= 10; ++i)
        choice += "#S b,A\n";
    std::vector<uint32_t> frames[2];
    for (bool on : {true, false}) {
        ComfortScene f(on);
        f.Run("#PICTURE night.bmp\n," + std::string(g_speakerNames[1]) + " a line\nnarration\n" + choice +
              "#LABEL A\n");
        f.comfort.Handle(0, 0, Click);
        f.comfort.Handle(0, 0, Click);
        ASSERT_EQ(f.c.m_choicePanel.itemCount, 10);
        frames[on] = Pixels(f.c.m_display.BackBuffer());
    }
    // The list's frame and its last row lie where the portrait was.
    ASSERT_NE(frames[0][size_t(345 * 800 + 560)], kFace);
    EXPECT_EQ(frames[1][size_t(345 * 800 + 560)], frames[0][size_t(345 * 800 + 560)]);
    EXPECT_EQ(frames[1][size_t(500 * 800 + 700)], kNight);
    EXPECT_EQ(frames[0][size_t(500 * 800 + 700)], kFace);
}

// The pick that fills the party pushes the confirmation's words before the selection has drawn
// its mark: the words stand on the selection with that mark shown when on.
TEST(SceneComforts, ThePartysConfirmationShowsThePickThatFilledIt)
{
    constexpr int kThirdRowX = 320 + 10 + 80, kThirdRowY = 100 + 17 + 2 * 29 + 12;
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        ComfortScene f(on);
        f.c.m_display.LoadBitmap(0, "BMP\\night.bmp");
        f.c.m_display.LoadBitmap(33, "BMP\\select.bmp");
        Fill(f.c.m_display.BackBuffer(), SDL_Rect{0, 0, 800, 625}, kScreen);
        CMarkListPanel& list = f.c.m_characterPanel;
        list.display = &f.c.m_display;
        ReadWindowBitmap(list, 108, "BMP\\list.bmp");
        list.markMode = 1;
        list.Draw();  // the selection as drawn before the last pick
        list.marks[2] = 1;
        f.c.stack = {Title, Scene, PartySelect};
        f.Run("the party is full\n");
        EXPECT_EQ(f.Back(kThirdRowX, kThirdRowY), on ? (~kList & 0xFFFFFF) : kList);
        f.comfort.Handle(5, 5, Cancel);
        EXPECT_EQ(f.Back(kThirdRowX, kThirdRowY), on ? (~kList & 0xFFFFFF) : kNight)
            << "under the balloons: the selection";
    }
}
