/*
 * Tests a script-driven scene mode by feeding it a script and events and reading back what it drew
 * and changed. SceneFixture builds a TestModeContext with solid-colour pictures, placed message
 * windows, face portraits and the yes/no panel, then points the context at its own CScriptEngine.
 * Enter loads a script and sends the enter event; Event sends later clicks, ticks, timers and
 * cancels through the same SceneMode::Handle. Checks sample single pixels of the back buffer and
 * of the canvas slot, the windows' text and face fields, the panels, the modes pushed and the next
 * event set. One test fills the global g_monsters table and empties it again at its end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TestModeContext.h"
#include "TestTranslation.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "gfx/GfxTestSupport.h"
#include "data/TextEncoding.h"
#include "modes/SceneMode.h"
#include "script/ScriptTextFilter.h"
#include "support/MessageBoxRecorder.h"

namespace {

// Colours of the fixture pictures, as 0xRRGGBB.
constexpr uint32_t kRed = 0xC00000;
constexpr uint32_t kGreen = 0x00C000;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kBlue = 0x0000FF;  // the transparent key
constexpr uint32_t kLowerBalloon = 0x808080;
constexpr uint32_t kUpperBalloon = 0x404040;
// Each face picture is 440 pixels wide, split into two 220-pixel halves with one colour each, so a
// single sampled pixel shows both which face and which frame was drawn.
constexpr uint32_t kFaceCells[2][2] = {{0x112233, 0x445566}, {0x778899, 0xAABBCC}};  // [face][frame]
constexpr uint32_t kOkCancel = 0x20A0A0;

// Places the scene draws to, away from each other and from any text.
constexpr int kFreeX = 400, kFreeY = 300;              // only the canvas
constexpr int kLowerX = 115, kLowerY = 415;            // the lower balloon, right of its text
constexpr int kUpperX = 355, kUpperY = 95;             // the upper balloon
constexpr int kLowerFaceX = 640, kLowerFaceY = 450;    // the lower portrait
constexpr int kUpperFaceX = 30, kUpperFaceY = 300;     // the upper portrait
constexpr int kChoiceX = 239, kChoiceY = 63;  // inside the choice list, right of the upper portrait
constexpr int kOkCancelX = 255, kOkCancelY = 155;      // the yes/no window

// A scene with the boot's message windows and panels, a few pictures and a script of its own.
struct SceneFixture {
    // The context is declared before the scene so it is built first; the scene is given a
    // reference to it when it is constructed.
    TestModeContext c;
    SceneMode scene{c};
    // The script is owned by the fixture, and the constructor points the context at it, so both
    // live exactly as long as the fixture.
    CScriptEngine script;

    explicit SceneFixture(const std::string& tag) : c(tag)
    {
        // The two full-screen pictures are 800 by 625, the same bounds the translated-choice test
        // holds the list frame inside.
        c.WritePicture("red.bmp", SolidBmp(800, 625, kRed));
        c.WritePicture("green.bmp", SolidBmp(800, 625, kGreen));
        // The left ten columns are the key colour and the right ten yellow, so keyed at 400,200
        // only x 410 to 419 turn yellow, which is what the layer case samples.
        c.WritePicture("lay.bmp", MakeBmp(20, 10, 24, {}, [](int x, int) { return x < 10 ? kBlue : kYellow; }));
        c.WritePicture("lower.bmp", SolidBmp(100, 40, kLowerBalloon));
        c.WritePicture("upper.bmp", SolidBmp(100, 40, kUpperBalloon));
        c.WritePicture("okc.bmp", SolidBmp(160, 80, kOkCancel));
        c.WritePicture("FLM.BMP", SolidBmp(60, 60, 0x303030));
        // The cell colour is picked by x / 220: x from 0 to 219 gives frame 0 and x from 220 to
        // 439 gives frame 1.
        for (int f = 0; f < 2; ++f)
            c.WritePicture("face" + std::to_string(f) + ".bmp",
                           MakeBmp(440, 280, 24, {}, [f](int x, int) { return kFaceCells[f][x / 220]; }));

        // Every window gets the same text offset, and the sample points above are picked to stay
        // clear of the text drawn with it.
        PlaceSceneWindows(c.m_messageWindows);
        for (CMessageWindow& w : c.m_messageWindows) {
            w.textOffsetX = 10;
            w.textOffsetY = 5;
        }
        // The cases expect face set 0 to draw face0's colours and face set 1 to draw face1's, so
        // these two slots must keep these pictures.
        c.m_display.LoadBitmap(34, "BMP\\face0.bmp");
        c.m_display.LoadBitmap(35, "BMP\\face1.bmp");
        // The yes/no panel is read into slot 111; its colour is what kOkCancelX,kOkCancelY reads
        // back while the panel is shown.
        ReadWindowBitmap(c.m_okCancelPanel, 111, "BMP\\okc.bmp");
        // The script shares the context's variable table, and the context is pointed at it last;
        // the no-script test sets that pointer back to null.
        script.SetVariableTable(&c.m_scriptVars);
        c.m_script = &script;
    }

    // Loads the script (after a first line the reader takes as a comment) and enters the scene.
    bool Enter(const std::string& text)
    {
        // Handle returns true when the scene hands over, by resuming its caller or pushing a mode,
        // and false when it waits for the player.
        script.LoadFromMemory("#%% test\n" + text);
        return scene.Handle(0, 0, ::Enter);
    }
    // Positions default to 0,0; tests pass 10,10 or 5,5 to click beside the panels.
    bool Event(int event, int x = 0, int y = 0) { return scene.Handle(x, y, event); }

    // Back reads the frame last drawn for the screen; Canvas reads slot 0, whose changes show only
    // once the scene copies it again.
    uint32_t Back(int x, int y) const { return PixelAt(c.m_display.BackBuffer(), x, y); }
    uint32_t Canvas(int x, int y) const { return PixelAt(c.m_display.Slot(0), x, y); }
    // The tests treat window 0 as the lower balloon and window 1 as the upper one.
    const CMessageWindow& Lower() const { return c.m_messageWindows[0]; }
    const CMessageWindow& Upper() const { return c.m_messageWindows[1]; }
    // The current script line lets a test check whether an event stepped the script.
    int Line() const { return script.GetCurrentLine(); }
};

// The lines of a test script are numbered from 1 (line 0 is the comment Enter adds).
std::string Script(std::initializer_list<std::string> lines)
{
    // Every line, the last one included, ends with a newline.
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

} // namespace

// FaceIndex returns a name's position in g_speakerNames when the whole name matches, and 0
// otherwise, so 0 stands for the blank portrait.
TEST(FaceIndex, EmptyAndUnknownSpeakersGetTheBlankPortrait)
{
    EXPECT_EQ(FaceIndex(""), 0);
    EXPECT_EQ(FaceIndex("nobody"), 0);
    EXPECT_EQ(FaceIndex(g_speakerNames[1]), 1);
    EXPECT_EQ(FaceIndex(g_speakerNames[34]), 34);
    // A name that only begins like a speaker's is no speaker.
    EXPECT_EQ(FaceIndex(std::string(g_speakerNames[2]) + "x"), 0);
}

// Each code of the scene's table: what one Enter does with it.
TEST(SceneCodes, EachCodeActsAndWaitsOrStepsOnOrHandsOver)
{
    // Each case gives the script, Handle's expected result, the modes it should push, the next
    // event it should set, and an optional extra check run on the fixture afterwards.
    struct Case {
        const char* name;
        std::string script;
        bool again;                 // Handle's result
        std::vector<int> pushed;    // modes pushed
        int nextEvent;              // 0 = none set
        std::function<void(SceneFixture&)> check;
    };
    // The name at index 1 gives face set 1, so its portrait reads kFaceCells[1].
    const std::string speaker1 = g_speakerNames[1];
    const std::vector<Case> cases = {
        {"narration waits with the lower window, blank face", Script({"ab text"}), false, {}, 0,
         [](SceneFixture& f) {
             EXPECT_EQ(f.Lower().text, "ab text");
             EXPECT_TRUE(f.Lower().visible);
             EXPECT_EQ(f.Lower().faceSet, 0);
             EXPECT_FALSE(f.Upper().visible);
             // The lower balloon is drawn, and so is the blank portrait at frame 0.
             EXPECT_EQ(f.Back(kLowerX, kLowerY), kLowerBalloon);
             EXPECT_EQ(f.Back(kLowerFaceX, kLowerFaceY), kFaceCells[0][0]);
             // Entering and stopping at the first wait presents exactly one frame.
             EXPECT_EQ(f.c.presents, 1);
         }},
        {"picture fills the canvas, clears the windows and is copied at the wait",
         Script({"'a upper", "#PICTURE red.bmp", "ab"}), false, {}, 0,
         [](SceneFixture& f) {
             // The speech before it waited; the click goes on to the picture.
             f.Event(Click);
             // After the click the picture fills both the canvas and the back buffer; the upper
             // speech is gone, so its balloon point now reads the picture.
             EXPECT_EQ(f.Canvas(kFreeX, kFreeY), kRed);
             EXPECT_EQ(f.Back(kFreeX, kFreeY), kRed);
             EXPECT_FALSE(f.Upper().visible);
             EXPECT_EQ(f.Back(kUpperX, kUpperY), kRed);
             EXPECT_EQ(f.Back(kLowerX, kLowerY), kLowerBalloon);
         }},
        {"a missing picture keeps the old one", Script({"#PICTURE red.bmp", "#PICTURE gone.bmp", "ab"}), false, {}, 0,
         [](SceneFixture& f) { EXPECT_EQ(f.Back(kFreeX, kFreeY), kRed); }},
        {"layer is keyed onto the canvas at its position",
         Script({"#PICTURE red.bmp", "#LAY lay.bmp,400,200", "ab"}), false, {}, 0,
         [](SceneFixture& f) {
             // At 405 the key colour lets the red show, from 410 to 419 the layer is yellow, and
             // 420 lies past its 20 columns.
             EXPECT_EQ(f.Canvas(405, 205), kRed);
             EXPECT_EQ(f.Canvas(415, 205), kYellow);
             EXPECT_EQ(f.Canvas(419, 209), kYellow);
             EXPECT_EQ(f.Canvas(420, 205), kRed);
             // The keyed canvas reached the back buffer, so it was copied when the scene waited.
             EXPECT_EQ(f.Back(415, 205), kYellow);
         }},
        {"music plays and an empty name keeps it", Script({"#MUSIC a.mid", "#MUSIC", "ab"}), false, {}, 0,
         [](SceneFixture& f) { EXPECT_EQ(f.c.m_audio.MidiFile(), "MUSIC\\a.mid"); }},
        {"sound plays to its end before the scene goes on", Script({"#SOUND s.wav", "ab"}), false, {}, 0,
         [](SceneFixture& f) {
             // The sound is looked up under MUSIC\, the same folder the music case uses, and the
             // recorder must hold a playsync call for it.
             const std::vector<std::string> calls = f.c.Sounds().Calls();
             EXPECT_NE(std::find(calls.begin(), calls.end(), "playsync MUSIC\\s.wav"), calls.end());
         }},
        {"end resumes the caller", Script({"#END"}), true, {}, Resume, nullptr},
        {"fight pushes the party selection", Script({"#FIGHT"}), true, {PartySelect}, Enter,
         [](SceneFixture& f) { EXPECT_EQ(f.c.m_guestInParty, 1) << "no castle battle: the guest stays"; }},
        {"roll pushes the staff roll", Script({"#ROLL"}), true, {StaffRoll}, Enter, nullptr},
        {"command start pushes the command turn", Script({"#COMSTART"}), true, {CommandTurn}, Enter, nullptr},
        {"upper speech shows the speaker's face", Script({"'" + speaker1 + " hello"}), false, {}, 0,
         [](SceneFixture& f) {
             // A leading apostrophe puts speech in the upper window and a comma puts it in the
             // lower one; the speaker is the word up to the first space, and the text is what
             // follows it.
             EXPECT_EQ(f.Upper().text, "hello");
             EXPECT_EQ(f.Upper().faceSet, 1);
             EXPECT_EQ(f.Back(kUpperFaceX, kUpperFaceY), kFaceCells[1][0]);
             EXPECT_EQ(f.Back(kUpperX, kUpperY), kUpperBalloon);
             // Drawn once by the speech and once by the wait: two bytes typed.
             EXPECT_EQ(f.Upper().shownBytes, 2);
         }},
        {"lower speech of an unknown speaker shows the blank face", Script({",stranger hi there"}), false, {}, 0,
         [](SceneFixture& f) {
             // An unknown speaker gets face set 0, like narration.
             EXPECT_EQ(f.Lower().text, "hi there");
             EXPECT_EQ(f.Lower().faceSet, 0);
             EXPECT_EQ(f.Back(kLowerFaceX, kLowerFaceY), kFaceCells[0][0]);
         }},
        {"speech with the empty speaker shows the blank face", Script({", said by no one"}), false, {}, 0,
         [](SceneFixture& f) {
             // Comma then space gives an empty speaker, and the text starts after that space.
             EXPECT_EQ(f.Lower().text, "said by no one");
             EXPECT_EQ(f.Lower().faceSet, 0);
         }},
        {"narration after a speech goes back to the blank face", Script({"," + speaker1 + " hi", "plain"}), false, {},
         0,
         [](SceneFixture& f) {
             // The click steps from the speech to the narration, which sets the lower face back to
             // 0.
             f.Event(Click);
             EXPECT_EQ(f.Lower().text, "plain");
             EXPECT_EQ(f.Lower().faceSet, 0);
             EXPECT_EQ(f.Back(kLowerFaceX, kLowerFaceY), kFaceCells[0][0]);
         }},
        {"a choice after a speech asks with the blank face",
         Script({"'" + speaker1 + " hi", "#SEL 1,Q", "#S a,A"}), false, {}, 0,
         [](SceneFixture& f) {
             f.Event(Click);
             // The upper window shows the #SEL argument up to its comma, here "1".
             EXPECT_EQ(f.Upper().text, "1");
             EXPECT_EQ(f.Upper().faceSet, 0);
             EXPECT_EQ(f.Back(kUpperFaceX, kUpperFaceY), kFaceCells[0][0]);
         }},
        {"face frames pick the portrait cell", Script({"#UFACE 0,1", "#LFACE 0,1", "'" + speaker1 + " x1", ",y y2"}),
         false, {}, 0,
         [](SceneFixture& f) {
             // The second argument of #UFACE and #LFACE sets the frame of that window, so frame 1
             // of face 1 draws the right half, kFaceCells[1][1].
             EXPECT_EQ(f.Upper().faceFrame, 1);
             EXPECT_EQ(f.Lower().faceFrame, 1);
             EXPECT_EQ(f.Back(kUpperFaceX, kUpperFaceY), kFaceCells[1][1]);
         }},
        // 220 x 19522579 is 2^32 + 84: computed in int it wraps round to a cell of the picture.
        {"a face frame far past the picture shows no portrait",
         Script({"#UFACE 0,19522579", "'" + speaker1 + " hi"}), false, {}, 0,
         [](SceneFixture& f) {
             EXPECT_EQ(f.Upper().faceFrame, 19522579);
             // Neither of face 1's cells may appear at the portrait point.
             EXPECT_NE(f.Back(kUpperFaceX, kUpperFaceY), kFaceCells[1][0]);
             EXPECT_NE(f.Back(kUpperFaceX, kUpperFaceY), kFaceCells[1][1]);
             EXPECT_EQ(f.Back(kUpperX, kUpperY), kUpperBalloon) << "the window itself is drawn";
         }},
        {"commands the scene does not handle step on",
         Script({"#SPEED 3", "#SAVE 1", "#REPAIR", "#MSTART", "#MCONT", "#MINIT", "#WAIT 3", "ab"}), false, {}, 0,
         [](SceneFixture& f) { EXPECT_EQ(f.Lower().text, "ab"); }},
        {"choice opens the list under its question", Script({"#SEL 3,Which?", "#S one,A", "#S two,B", "#S three,C"}),
         false, {}, 0,
         [](SceneFixture& f) {
             // The choice list becomes the active panel; each #S line adds the text before its
             // comma, and the label after the comma is where picking that item jumps.
             const CListPanel& p = f.c.m_choicePanel;
             EXPECT_EQ(f.c.m_activePanel, &p);
             EXPECT_EQ(f.Upper().text, "3");
             EXPECT_EQ(f.Upper().faceSet, 0);
             EXPECT_EQ(p.itemCount, 3);
             EXPECT_EQ(p.items[0], "one");
             EXPECT_EQ(p.items[2], "three");
             // The game's own list keeps the fixed place 100,60 and rows 28 high.
             EXPECT_EQ(p.x, 100);
             EXPECT_EQ(p.y, 60);
             EXPECT_EQ(p.itemHeight, 28);
             EXPECT_EQ(p.height, 3 * 28 + 16) << "three rows, rounded up to whole frame tiles";
             EXPECT_GE(p.width, 140);
             // Slot 112 holds the list's frame, which the next check shows is built.
             EXPECT_EQ(p.slot, 112);
             EXPECT_EQ(p.highlighted, 0);
             EXPECT_NE(f.c.m_display.Slot(112), nullptr) << "the frame is built";
             EXPECT_EQ(f.Back(kChoiceX, kChoiceY), 0xFFFFFF) << "the list's white box is drawn";
             // Every case starts with m_skip at 1, so a 0 here shows the choice turned
             // fast-forward off.
             EXPECT_EQ(f.c.m_skip, 0);
         }},
        {"yes/no window becomes the active panel", Script({"#YNSEL 2", "#S yes,A", "#S no,B"}), false, {}, 0,
         [](SceneFixture& f) {
             // The yes/no window takes both #S lines, stops fast-forward and is drawn at its
             // sample point.
             EXPECT_EQ(f.c.m_activePanel, &f.c.m_okCancelPanel);
             EXPECT_EQ(f.c.m_okCancelPanel.itemCount, 2);
             EXPECT_EQ(f.c.m_skip, 0);
             EXPECT_EQ(f.Back(kOkCancelX, kOkCancelY), kOkCancel);
         }},
    };
    // Each case gets a fresh fixture; the guest and fast-forward flags start at 1 so a case can
    // show a code clearing them.
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        SceneFixture f("scene-codes");
        f.c.m_guestInParty = 1;
        f.c.m_skip = 1;
        EXPECT_EQ(f.Enter(tc.script), tc.again);
        // pushed and nextEvent record how the scene handed over; an empty list and 0 mean it
        // waited.
        EXPECT_EQ(f.c.pushed, tc.pushed);
        EXPECT_EQ(f.c.nextEvent, tc.nextEvent);
        if (tc.check)
            tc.check(f);
    }
}

TEST(SceneCodes, ChoiceOfTwentyOneItemsKeepsTwenty)
{
    // The engine hands over at most 14 items, so the list's own limit is met through AddLine.
    SceneFixture f("scene-twenty");
    f.Enter(Script({"#SEL 14,Q", "#S a,A", "#S b,B", "#S c,C", "#S d,D", "#S e,E", "#S f,F", "#S g,G", "#S h,H",
                    "#S i,I", "#S j,J", "#S k,K", "#S l,L", "#S m,M", "#S n,N"}));
    // All 14 script items arrive.
    EXPECT_EQ(f.c.m_choicePanel.itemCount, 14);
    // Six more lines bring the list to 20; the 21st is refused and the count stays at 20.
    for (int i = 14; i < 20; ++i)
        EXPECT_TRUE(f.c.m_choicePanel.AddLine("more"));
    EXPECT_FALSE(f.c.m_choicePanel.AddLine("21st"));
    EXPECT_EQ(f.c.m_choicePanel.itemCount, 20);
}

TEST(SceneCodes, FightAtTheCastleLeavesTheGuestBehind)
{
    SceneFixture f("scene-castle");
    f.c.m_guestInParty = 1;
    f.c.m_castleBattle = 1;
    EXPECT_TRUE(f.Enter(Script({"#FIGHT"})));
    // With the castle flag set, the fight takes the guest out of the party before pushing the
    // party selection.
    EXPECT_EQ(f.c.m_guestInParty, 0);
    EXPECT_EQ(f.c.pushed, std::vector<int>{PartySelect});
}

TEST(SceneCodes, EnemySetUpFillsTheSlotsRestoresTheMonstersAndReadsTheGuests)
{
    // Each case gives the #FINIT line, the value put in guestPresent[3], the record each enemy
    // slot should point to, and the expected guest flag.
    struct Case {
        const char* line;
        int guest;  // guestPresent[3]
        const CharacterRecord* enemies[4];
        int guestInParty;
    };
    // g_monsters is global; three records start below their maxima so a restore shows, and the
    // test empties the table at its end.
    g_monsters.assign(3, CharacterRecord{});
    for (int i = 0; i < 3; ++i) {
        g_monsters[size_t(i)].maxHp = 100 + i;
        g_monsters[size_t(i)].hp = 1;
        g_monsters[size_t(i)].maxMp = 50 + i;
        g_monsters[size_t(i)].mp = 2;
    }
    const CharacterRecord* m = g_monsters.data();
    // Arguments index the three-record table slot by slot: in "-1,0,-5,1" the negatives leave
    // slots 0 and 2 empty while 0 and 1 pick m[0] and m[1]; in "3,99999,2" the first two are past
    // the table, the third picks m[2] and the missing fourth stays empty.
    const Case cases[] = {
        {"#FINIT 0,2", 0, {&m[0], &m[2], nullptr, nullptr}, 0},
        {"#FINIT 1,1,1,1", 1, {&m[1], &m[1], &m[1], &m[1]}, 1},
        {"#FINIT -1,0,-5,1", 0, {nullptr, &m[0], nullptr, &m[1]}, 0},
        {"#FINIT 3,99999,2", 0, {nullptr, nullptr, &m[2], nullptr}, 0},  // rows past the table are empty
        {"#FINIT", 1, {nullptr, nullptr, nullptr, nullptr}, 1},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.line);
        SceneFixture f("scene-finit");
        // Every slot starts at m[0], so an empty expected slot proves #FINIT cleared it.
        for (CharacterRecord*& e : f.c.m_enemies)
            e = &g_monsters[0];
        f.c.m_gameState.guestPresent[3] = tc.guest;
        f.c.m_castleBattle = 1;
        f.Enter(Script({tc.line, "ab"}));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.c.m_enemies[i], tc.enemies[i]) << "slot " << i;
        // Every filled slot has hp and mp back at their maxima, where they had been set to 1 and
        // 2.
        for (const CharacterRecord* e : f.c.m_enemies)
            if (e) {
                EXPECT_EQ(e->hp, e->maxHp);
                EXPECT_EQ(e->mp, e->maxMp);
            }
        // The guest flag follows guestPresent[3], and the castle flag, set above, is cleared.
        EXPECT_EQ(f.c.m_guestInParty, tc.guestInParty);
        EXPECT_EQ(f.c.m_castleBattle, 0);
        // #FINIT does not wait, so the same Enter goes on to "ab".
        EXPECT_EQ(f.Lower().text, "ab") << "the scene steps on";
    }
    g_monsters.clear();
}

TEST(SceneEvents, ClickShowsTheNextStatementAndTheLastEndsTheScene)
{
    SceneFixture f("scene-click");
    f.Enter(Script({"#PICTURE red.bmp", "first", "#PICTURE green.bmp", "second", "#END"}));
    EXPECT_EQ(f.Lower().text, "first");
    // While the scene waits, Handle returns false; the click runs the green picture and stops at
    // "second".
    EXPECT_FALSE(f.Event(Click));
    EXPECT_EQ(f.Lower().text, "second");
    EXPECT_EQ(f.Back(kFreeX, kFreeY), kGreen);
    // The click that reaches #END returns true and sets Resume as the next event.
    EXPECT_TRUE(f.Event(Click));
    EXPECT_EQ(f.c.nextEvent, Resume);
}

TEST(SceneEvents, EnterAndResumeClearTheWindowsAndReopenTheChoiceList)
{
    SceneFixture f("scene-resume");
    // #FIGHT pushes a mode at once, so "ab" is still to come when the scene resumes.
    f.Enter(Script({"#FIGHT", "ab"}));
    // The windows and the active panel are set to stale values so the checks below show what
    // Resume clears.
    for (CMessageWindow& w : f.c.m_messageWindows) {
        w.SetText("old");
        w.faceSet = 3;
        w.faceFrame = 2;
    }
    f.c.m_activePanel = &f.c.m_okCancelPanel;
    f.Event(Resume);
    EXPECT_EQ(f.c.m_activePanel, nullptr) << "the yes/no window closes";
    EXPECT_EQ(f.Upper().text, "");
    EXPECT_FALSE(f.Upper().visible);
    EXPECT_EQ(f.Upper().faceSet, 0);
    EXPECT_EQ(f.Upper().faceFrame, 0);
    EXPECT_EQ(f.Lower().text, "ab") << "the script goes on where it stood";

    // A left-over item and a command menu as active panel show that Enter empties the choice list
    // and makes it the active panel again.
    f.c.m_choicePanel.Open(0, 140, 28, 100, 60, "left over");
    f.c.m_activePanel = &f.c.m_commandMenus[0];
    f.Enter(Script({"ab"}));
    EXPECT_EQ(f.c.m_activePanel, &f.c.m_choicePanel);
    EXPECT_EQ(f.c.m_choicePanel.itemCount, 0);
}

TEST(SceneEvents, AChoiceIsPickedOnlyByAClickOnAnItemWithoutFastForward)
{
    const std::string script = Script({"#PICTURE red.bmp", "#SEL 2,Q", "#S go,A", "#S stay,B", "#LABEL A",
                                       "went", "#END", "#LABEL B", "stayed", "#END"});
    SceneFixture f("scene-choice");
    f.Enter(script);
    // The line is saved so later checks can show that a click did not step the script.
    const int line = f.Line();

    // Beside the items: nothing changes.
    EXPECT_FALSE(f.Event(Click, 10, 10));
    EXPECT_EQ(f.Line(), line);
    EXPECT_EQ(f.c.m_choicePanel.itemCount, 2);

    // On an item while fast-forward is on: nothing is picked.
    f.c.m_choicePanel.highlighted = 2;
    f.c.m_skip = 1;
    EXPECT_FALSE(f.Event(Click));
    EXPECT_EQ(f.Line(), line);

    f.c.m_skip = 0;
    // With fast-forward off, the same click picks item 2, "stay", which jumps to label B and shows
    // "stayed".
    EXPECT_FALSE(f.Event(Click));
    EXPECT_EQ(f.Lower().text, "stayed");
    EXPECT_EQ(f.c.m_activePanel, &f.c.m_choicePanel) << "the list stays active, emptied";
    EXPECT_EQ(f.c.m_choicePanel.itemCount, 0);
    EXPECT_EQ(f.c.m_choicePanel.highlighted, 0);
    EXPECT_EQ(f.Back(kChoiceX, kChoiceY), kRed) << "the canvas covers the closed list";
}

TEST(SceneEvents, TheYesNoWindowClosesWhenAnsweredAndAClickThenStepsOn)
{
    SceneFixture f("scene-yesno");
    f.Enter(Script({"#PICTURE red.bmp", "#YNSEL 2", "#S yes,Y", "#S no,N", "#LABEL Y", "yes!", "more", "#END",
                    "#LABEL N", "no!", "#END"}));
    // Highlight 1 is "yes", so the click jumps to Y.
    f.c.m_okCancelPanel.highlighted = 1;
    f.Event(Click);
    EXPECT_EQ(f.Lower().text, "yes!");
    // The answered window closes, and the canvas shows again where it stood.
    EXPECT_EQ(f.c.m_activePanel, nullptr);
    EXPECT_EQ(f.Back(kOkCancelX, kOkCancelY), kRed);
    // With no panel open, the next click simply steps the script.
    f.Event(Click);
    EXPECT_EQ(f.Lower().text, "more");
}

TEST(SceneEvents, AnEarlierAnswerDoesNotAnswerTheNextYesNoQuestion)
{
    SceneFixture f("scene-yesno-again");
    // Both answers of the first question lead to Y, which asks a second yes/no question.
    f.Enter(Script({"#YNSEL 2", "#S yes,Y", "#S no,Y", "#LABEL Y", "#YNSEL 2", "#S yes,Z", "#S no,Z", "#LABEL Z",
                    "answered"}));
    f.c.m_okCancelPanel.highlighted = 2;
    f.Event(Click);
    ASSERT_EQ(f.c.m_activePanel, &f.c.m_okCancelPanel) << "the second question";
    // The mouse has not come back to the window: a click beside it answers nothing.
    EXPECT_FALSE(f.Event(Click, 10, 10));
    EXPECT_EQ(f.c.m_activePanel, &f.c.m_okCancelPanel);
    // The script never reached "answered".
    EXPECT_EQ(f.Lower().text, "");
}

TEST(SceneEvents, RightClickHidesTheWindowsKeepsTheListAndTheNextClickOnlyShowsThem)
{
    SceneFixture f("scene-hide");
    f.Enter(Script({"#PICTURE red.bmp", "#UFACE 0,0", "'a question", "#SEL 2,Q", "#S a,A", "#S b,B", "#LABEL A",
                    "#LABEL B", "done"}));
    // Past the speech to the choice.
    f.Event(Click);
    const int line = f.Line();
    const int presents = f.c.presents;
    // A cancel event hides the windows and presents two frames; the balloon and the portrait give
    // way to the picture, while the choice list's white box stays.
    EXPECT_FALSE(f.Event(Cancel, 5, 5));
    EXPECT_EQ(f.c.m_windowsHidden, 1);
    EXPECT_EQ(f.c.presents, presents + 2);
    EXPECT_EQ(f.Back(kUpperX, kUpperY), kRed);
    EXPECT_EQ(f.Back(kLowerFaceX, kLowerFaceY), kRed);
    EXPECT_EQ(f.Back(kChoiceX, kChoiceY), 0xFFFFFFu);

    // Ticks keep them hidden.
    f.Event(Tick);
    EXPECT_EQ(f.Back(kUpperX, kUpperY), kRed);

    // An item is hovered before the click, yet the click only shows the windows again.
    f.c.m_choicePanel.highlighted = 1;
    EXPECT_FALSE(f.Event(Click));
    EXPECT_EQ(f.c.m_windowsHidden, 0);
    EXPECT_EQ(f.Line(), line) << "the click that shows the windows picks nothing";
    EXPECT_EQ(f.Back(kUpperX, kUpperY), kUpperBalloon);
    EXPECT_EQ(f.c.m_choicePanel.itemCount, 2);
}

TEST(SceneEvents, TicksTypeTheTextWithoutCopyingTheCanvas)
{
    SceneFixture f("scene-tick");
    f.Enter(Script({"#PICTURE red.bmp", "abcdef"}));
    // Entering shows the first byte of the narration.
    EXPECT_EQ(f.Lower().shownBytes, 1);
    // A change to the canvas shows only when the scene copies it again.
    f.c.m_display.FillSlot(0, CDisplay::MatchColour(f.c.m_display.Slot(0), 0x00FF00));
    const int presents = f.c.presents;
    EXPECT_FALSE(f.Event(Tick));
    EXPECT_FALSE(f.Event(Timer));
    // The tick and the timer each type one more byte and present a frame, yet the back buffer
    // keeps the red picture.
    EXPECT_EQ(f.Lower().shownBytes, 3);
    EXPECT_EQ(f.c.presents, presents + 2);
    EXPECT_EQ(f.Back(kFreeX, kFreeY), kRed);
    EXPECT_EQ(f.Lower().text, "abcdef") << "ticks never advance the script";
}

// A scene that waits for a click presents a frame per tick only while text types; once all is
// shown (or hidden) the ticks present nothing, and what they skip is what they would have drawn.
TEST(SceneEvents, TicksPresentOnlyWhileTextTypes)
{
    // Worked counts for typingTicks: "abcd" shows one byte on entry, leaving 3; the speech shows
    // two on entry, as in the portrait case, so "hello" leaves 3; the question "2Q?" leaves 2.
    const struct Case {
        const char* name;
        std::string script;
        int clicks;  // each after the text so far is typed out
        bool hide;   // right-click before the ticks
        int typingTicks;
    } cases[] = {
        {"narration", Script({"#PICTURE red.bmp", "abcd"}), 0, false, 3},
        {"speech with a portrait", Script({"#PICTURE red.bmp", "#UFACE 0,1", "'a hello"}), 0, false, 3},
        {"open choice", Script({"#PICTURE red.bmp", "#SEL 2Q?", "#S a,A", "#S b,A", "#LABEL A"}), 0, false, 2},
        {"yes/no under its question", Script({"#PICTURE red.bmp", "ok?", "#YNSEL 2", "#S yes,A", "#S no,A", "#LABEL A"}),
         1, false, 0},
        {"hidden in the middle of typing", Script({"#PICTURE red.bmp", "abcdef"}), 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own tag from its position in the array.
        SceneFixture f(std::string("scene-rest-") + std::to_string(&c - cases));
        f.Enter(c.script);
        // Before each click, ten ticks type out the text shown so far.
        for (int k = 0; k < c.clicks; ++k) {
            for (int i = 0; i < 10; ++i)
                f.Event(Tick);
            f.Event(Click);
        }
        if (c.hide)
            f.Event(Cancel, 5, 5);
        const int shownBefore = f.Lower().shownBytes;
        // The present count is read from the screen, and only the 60 ticks below are counted.
        const int entered = f.c.Screen().PresentCount();
        for (int i = 0; i < 60; ++i)
            EXPECT_FALSE(f.Event(Tick));
        EXPECT_EQ(f.c.Screen().PresentCount(), entered + c.typingTicks) << "one frame per typed byte, then none";
        if (c.hide) {
            EXPECT_EQ(f.Lower().shownBytes, shownBefore) << "hidden windows do not type";
            continue;
        }
        // A redraw now (the click that shows hidden windows draws them and the list again) must
        // give the frame the skipped ticks left on screen.
        const std::vector<uint32_t> rested = f.c.Screen().Frame();
        // Marking the windows hidden makes the click only redraw, as in the right-click test, so
        // it neither picks nor steps.
        f.c.m_windowsHidden = 1;
        f.Event(Click);
        EXPECT_EQ(f.c.Screen().Frame(), rested);
    }
}

TEST(SceneEvents, FastForwardClicksRunNarrationAndSpeechButStopAtChoices)
{
    SceneFixture f("scene-skip");
    f.Enter(Script({"one", "'a two", ",b three", "#SEL 2,Q", "#S x,A", "#S y,A", "#LABEL A", "after"}));
    f.c.m_skip = 1;
    // With fast-forward on, each click runs on to the next speech without the text being typed
    // first.
    f.Event(Click);
    EXPECT_EQ(f.Upper().text, "two");
    f.Event(Click);
    EXPECT_EQ(f.Lower().text, "three");
    f.Event(Click);
    // The choice stops there and turns fast-forward off.
    EXPECT_EQ(f.c.m_choicePanel.itemCount, 2);
    EXPECT_EQ(f.c.m_skip, 0) << "the choice stops fast-forward";
    // The worker's next clicks find no skip flag and an unhovered list: they pick nothing.
    f.Event(Click);
    EXPECT_EQ(f.c.m_choicePanel.itemCount, 2);
}

TEST(SceneEvents, TheHoveredChoiceStaysHighlightedOnEveryRedraw)
{
    SceneFixture f("scene-highlight");
    f.Enter(Script({"#PICTURE red.bmp", "#SEL 2,Q", "#S AAAA,A", "#S BBBB,A", "#LABEL A", "x"}));
    CListPanel& list = f.c.m_choicePanel;
    // Middle of item 2.
    ASSERT_TRUE(list.Hover(list.x + 70, list.y + 28 + 14));
    ASSERT_EQ(list.highlighted, 2);
    f.Event(Tick);
    // A pixel counts as the highlight when red and blue are both above 0x80 and green is below
    // 0x60.
    auto magentaIn = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = list.x; x < list.x + list.width; ++x) {
                const uint32_t p = f.Back(x, y);
                if ((p >> 16) > 0x80 && (p & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0x60)
                    ++n;
            }
        return n;
    };
    EXPECT_GT(magentaIn(list.y + 28, list.y + 56), 0) << "item 2 is drawn in the highlight colour";
    EXPECT_EQ(magentaIn(list.y, list.y + 28), 0) << "item 1 is not";
}

TEST(SceneEvents, NoScriptEndsTheScene)
{
    SceneFixture f("scene-none");
    f.c.m_script = nullptr;
    // With no script set, entering ends the scene at once.
    EXPECT_TRUE(f.Event(Enter));
    EXPECT_EQ(f.c.nextEvent, Resume);
}

TEST(SceneEvents, ALoopThatNeverWaitsEndsTheSceneWithOneMessage)
{
    SceneFixture f("scene-runaway");
    MessageBoxRecorder boxes;
    // Line 2 is the label, line 3 the music, line 4 the jump back.
    EXPECT_TRUE(f.Enter(Script({"#MUSIC a.mid", "#LABEL AGAIN", "#MUSIC b.mid", "#JMP AGAIN", "never shown"})));
    EXPECT_EQ(f.c.nextEvent, Resume) << "back to the mode that started the scene";
    // Exactly one message box comes up, and it names the script's source and the label.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("<memory>:"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("AGAIN"), std::string::npos) << boxes.texts[0];
    EXPECT_TRUE(f.Lower().text.empty());

    // A scene that waits for the player between its rounds is no runaway.
    EXPECT_FALSE(f.Enter(Script({"#LABEL AGAIN", "#MUSIC b.mid", "again", "#JMP AGAIN"})));
    for (int i = 0; i < 20000; ++i)
        ASSERT_FALSE(f.Event(Click));
    // Twenty thousand rounds raise no further message.
    EXPECT_EQ(boxes.texts.size(), 1u);
}

namespace {

Rect ListFrame(const CListPanel& p)
{
    // The list rectangle grows by one tile on every side, the frame drawn around its rows; Rect is
    // left, top, right and bottom.
    return Rect{p.x - p.tileSize, p.y - p.tileSize, p.x + p.width + p.tileSize, p.y + p.height + p.tileSize};
}

bool Overlap(const Rect& a, const Rect& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// A translated choice is sized by its answers' measured width and never covers its question;
// answers too wide for the screen wrap, and every one stays on screen.
TEST(TranslatedScene, LongAnswersLeaveTheQuestionVisibleAndStayOnScreen)
{
    const struct {
        const char* name;
        std::vector<std::string> answers;
        bool wraps;
    } cases[] = {
        {"a realistic French answer",
         {"Nous partons ensemble vers le nord à l’aube", "Non, je reste ici pour garder le château"}, false},
        {"answers wider than the screen",
         {"Nous partons ensemble vers le nord à l’aube, avec les chevaux, les vivres et tous les gardes qui "
          "voudront bien nous suivre jusqu’aux montagnes",
          "Non"},
         true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        SceneFixture f("scene-translated-choice");
        TestTranslation french;
        // The filter maps the script's texts to their translations, and it is set on the script
        // before the scene enters.
        french.to = {{"Q", "Que faisons-nous d’abord ?"}, {"a", tc.answers[0]}, {"b", tc.answers[1]}};
        f.script.SetTextFilter(&french);
        f.Enter(Script({"#SEL 2,Q", "#S a,A", "#S b,B"}));
        const CListPanel& p = f.c.m_choicePanel;
        ASSERT_EQ(p.itemCount, 2);
        const CMessageWindow& question = f.Upper();
        // The question's balloon is the upper window's own rectangle.
        const Rect balloon{question.x, question.y, question.x + question.width, question.y + question.height};
        const Rect frame = ListFrame(p);
        EXPECT_FALSE(Overlap(frame, balloon)) << "the list keeps off the question";
        EXPECT_EQ(f.Back(kUpperX, kUpperY), kUpperBalloon);
        // The whole frame stays inside the 800 by 625 screen.
        EXPECT_GE(frame.left, 0);
        EXPECT_GE(frame.top, 0);
        EXPECT_LE(frame.right, 800);
        EXPECT_LE(frame.bottom, 625);
        EXPECT_GT(p.width, 140) << "sized by the answers";
        // Rows grow past 28 only when an answer wraps.
        EXPECT_EQ(p.itemHeight > 28, tc.wraps);
        // Each answer is picked where it is drawn.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(f.c.m_choicePanel.HitTest(p.x + p.width / 2, p.y + i * p.itemHeight + p.itemHeight / 2), i + 1);
    }
}

// The count a script writes before its question lies under the game's own list; a translated
// list keeps off the balloon, so there the question shows without the count and its spaces.
TEST(TranslatedScene, AQuestionShowsWithoutTheCountItsListNoLongerCovers)
{
    // With no comma, the whole argument, count and spaces included, is the question.
    const auto script = [] { return Script({"#SEL 2   Which first?", "#S a,A", "#S b,B"}); };
    {
        SceneFixture f("scene-translated-count");
        TestTranslation french;
        french.to = {{"2   Which first?", "2   Par quoi commencer ?"}, {"a", "Partir"}, {"b", "Rester"}};
        f.script.SetTextFilter(&french);
        f.Enter(script());
        // Translated text is held in the window in its own encoding, so it is turned into UTF-8
        // before the comparison.
        EXPECT_EQ(ShownTextToUtf8(f.Upper().text), "Par quoi commencer ?");
    }
    SceneFixture f("scene-own-count");
    f.Enter(script());
    EXPECT_EQ(f.Upper().text, "2   Which first?") << "the game's own question keeps its layout";
}

TEST(TranslatedScene, TheGamesOwnChoiceKeepsItsPlace)
{
    SceneFixture f("scene-own-choice");
    f.Enter(Script({"#SEL 2,Q", "#S a much longer answer than the list,A", "#S b,B"}));
    // However long an answer, the game's own list keeps its place and its row height.
    EXPECT_EQ(f.c.m_choicePanel.y, 60);
    EXPECT_EQ(f.c.m_choicePanel.itemHeight, 28);
}

// A translation longer than its balloon continues on the next click instead of being clipped:
// the click turns the page, and only the click on the last page goes on with the script.
TEST(TranslatedScene, AnOverlongTextPagesAndShowsThatMoreFollows)
{
    SceneFixture f("scene-pages");
    std::string longText;
    // Twenty-four repeats of one sentence make a text far longer than one balloon holds.
    for (int i = 0; i < 24; ++i)
        longText += "Une phrase de plus dans ce très long récit. ";
    TestTranslation french;
    french.to = {{"long", longText}};
    f.script.SetTextFilter(&french);
    f.Enter(Script({"long", "next"}));
    CMessageWindow& w = f.c.m_messageWindows[0];
    // The translated text is marked UTF-8 and is split into pages.
    ASSERT_TRUE(IsMarkedUtf8Text(w.text));
    ASSERT_TRUE(w.HasMorePages());
    int pages = 1;
    while (w.HasMorePages()) {
        // The ticks are capped at 4000, so a page that never ends typing fails the check below
        // instead of hanging.
        for (int tick = 0; tick < 4000 && w.Typing(); ++tick)
            f.Event(Tick);
        EXPECT_FALSE(w.Typing()) << "typing stops at the page's end";
        // Typing stopped before the end of the text, at the end of the page.
        EXPECT_LT(w.shownBytes, static_cast<int>(w.text.size()));
        f.Event(Click);
        ++pages;
        ASSERT_TRUE(IsMarkedUtf8Text(f.Lower().text)) << "the click turned the page, the script did not go on";
        // The cap of 40 pages stops the loop from running forever.
        ASSERT_LT(pages, 40);
    }
    EXPECT_GE(pages, 3);
    // Only the click on the last page goes on to "next".
    f.Event(Click);
    EXPECT_EQ(f.Lower().text, "next");
}

namespace {

// A mono 8-bit wave of silence at 1000 Hz: `ms` samples last `ms` milliseconds.
std::string SilentWave(uint32_t ms)
{
    // Appends the lowest bytes of v, low byte first, as RIFF requires.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += char(uint8_t(v >> (8 * i)));
    };
    std::string w = "RIFF";
    // The RIFF size is 36 bytes of headers after it plus the data: 3000 ms gives 3036.
    le(w, 36 + ms, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);     // PCM
    le(w, 1, 2);     // mono
    le(w, 1000, 4);  // samples per second
    le(w, 1000, 4);  // bytes per second
    le(w, 1, 2);     // block
    le(w, 8, 2);     // bits
    w += "data";
    le(w, ms, 4);
    // In 8-bit PCM, 0x80 is the mid level, so every sample is silence.
    w += std::string(ms, char(0x80));
    return w;
}

} // namespace

TEST(SceneSound, TheSceneWaitsForItsSoundByTicksAndThenShowsWhatCameBefore)
{
    SceneFixture f("scene-sound");
    // The wave is written into the context's folder, and the cached file list is dropped so the
    // new file is found.
    f.c.Folder().WriteText("MUSIC/s.wav", SilentWave(3000));
    GameFiles().Invalidate();
    // The picture before the sound is shown with the text after it, as one frame.
    EXPECT_FALSE(f.Enter(Script({"#PICTURE red.bmp", "#SOUND s.wav", "ab"})));
    // The scene waits for the sound, having shown neither the picture nor the text and presented
    // nothing.
    EXPECT_FALSE(f.Lower().visible) << "the text came before the sound ended";
    EXPECT_EQ(f.c.presents, 0);
    // At 2999 of 3000 milliseconds, every kind of event is still held off.
    f.c.VClock().Advance(2999);
    for (int event : {Tick, Timer, Click, Cancel})
        EXPECT_FALSE(f.Event(event));
    EXPECT_FALSE(f.Lower().visible);
    EXPECT_EQ(f.Line(), 3) << "a click during the sound stepped the script";

    // Once the last millisecond passes, a click still shows nothing; the following tick shows the
    // text.
    f.c.VClock().Advance(1);
    f.Event(Click);
    EXPECT_FALSE(f.Lower().visible) << "the player's click does not wait for the sound's end";
    f.Event(Tick);
    EXPECT_TRUE(f.Lower().visible);
    EXPECT_EQ(f.Lower().text, "ab");
    EXPECT_EQ(f.Back(kFreeX, kFreeY), kRed) << "the picture from before the sound was not copied";
}

TEST(SceneSound, FastForwardWaitsForTheSoundAndEnterForgetsIt)
{
    SceneFixture f("scene-sound-skip");
    f.c.Folder().WriteText("MUSIC/s.wav", SilentWave(500));
    GameFiles().Invalidate();
    // The sound is 500 ms long.
    EXPECT_FALSE(f.Enter(Script({"#SOUND s.wav", "ab"})));
    f.c.m_skip = 1;
    // A fast-forward click during the sound waits like any other.
    EXPECT_FALSE(f.Event(Click));
    EXPECT_FALSE(f.Lower().visible);
    f.c.VClock().Advance(500);
    f.Event(Click);
    EXPECT_TRUE(f.Lower().visible) << "fast-forward's click after the sound goes on";

    // A scene entered anew runs its script, whatever the last one waited for.
    f.c.m_skip = 0;
    // Entering again with another sound, then once more with "ef", runs the new script at once.
    EXPECT_FALSE(f.Enter(Script({"#SOUND s.wav", "cd"})));
    EXPECT_FALSE(f.Enter(Script({"ef"})));
    EXPECT_TRUE(f.Lower().visible);
    EXPECT_EQ(f.Lower().text, "ef");
}
