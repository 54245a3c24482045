#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestGameFolder.h"
#include "app/GameDlg.h"
#include "app/HeadlessDriver.h"
#include "app/SessionRecorder.h"
#include "audio/AudioDevices.h"
#include "platform/FileLookup.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/sdl/SdlWindow.h"

namespace {

// The pieces of a headless run, in the order the program builds them.
struct HeadlessGame {
    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    CGameDlg dlg{window, clock, music, sounds};
    HeadlessDriver driver{dlg, window, clock, HeadlessRun{"input", "", {}}};
    HeadlessGame() { dlg.UseManualWorker(); }
};

// A player at the SDL window: pushes prepared SDL events when their real time comes, checked
// at each of the recorder's pacing timers; everything else goes straight to the recorder.
class ScriptedPlayer final : public WindowMessages {
public:
    struct Step {
        uint32_t atMs;
        SDL_Event event;
    };

    ScriptedPlayer(SessionRecorder& recorder, GameClock& clock, std::vector<Step> steps)
        : m_recorder(recorder), m_clock(clock), m_steps(std::move(steps))
    {
    }

    bool OnCreate() override
    {
        m_start = m_clock.Milliseconds();
        return m_recorder.OnCreate();
    }
    void OnTimer(int id) override
    {
        m_recorder.OnTimer(id);
        while (m_next < m_steps.size() && m_clock.Milliseconds() - m_start >= m_steps[m_next].atMs)
            SDL_PushEvent(&m_steps[m_next++].event);
    }
    void OnPaint() override { m_recorder.OnPaint(); }
    void OnMove(int x, int y) override { m_recorder.OnMove(x, y); }
    void OnLButtonDown(int x, int y) override { m_recorder.OnLButtonDown(x, y); }
    void OnRButtonDown(int x, int y) override { m_recorder.OnRButtonDown(x, y); }
    void OnMouseMove(int x, int y) override { m_recorder.OnMouseMove(x, y); }
    void OnKeyDown(int key) override { m_recorder.OnKeyDown(key); }
    void OnKeyUp(int key) override { m_recorder.OnKeyUp(key); }
    void OnClose() override { m_recorder.OnClose(); }
    void OnDestroy() override { m_recorder.OnDestroy(); }
    void OnMusicNotify(int code) override { m_recorder.OnMusicNotify(code); }

private:
    SessionRecorder& m_recorder;
    GameClock& m_clock;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    uint32_t m_start = 0;
};

SDL_Event Button(uint8_t button, int x, int y)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Key(uint32_t type, SDL_Keycode key)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event Quit()
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    return e;
}

} // namespace

// The title reseeds the generator from time() whenever it runs, so the generator's state after
// a run shows what the clock's seconds read at that moment.
TEST(HeadlessEpoch, TheTitleSeedsFromTheEpochAndTheVirtualTimeSinceIt)
{
    TestGameFolder folder("epoch");
    folder.WriteSolidBitmap("BMP/LOGO.BMP", 8, 8, 1, 2, 3);
    SetGameFolder(folder.Root());
    struct Case {
        const char* input;
        uint32_t seed;
    } cases[] = {
        {"wait 1000\n", 1000000001u},                       // the default epoch, the title 1 s in
        {"epoch 777\nwait 1000\n", 778u},                  // a leading epoch counts from the start
        {"# recorded\n\nepoch 777\nwait 2999\ntick\n", 779u},
        {"wait 500\nepoch 50\nwait 500\n", 50u},           // a later epoch counts from its line
        {"epoch 4294967296\nwait 1000\n", 1u},             // srand takes the low 32 bits
    };
    for (const Case& c : cases) {
        HeadlessGame game;
        std::istringstream input(c.input);
        EXPECT_EQ(game.driver.Run(input), 0) << c.input;
        EXPECT_EQ(game.dlg.m_mode, Title) << c.input;
        EXPECT_EQ(game.dlg.Random().State(), c.seed) << c.input;
    }

    // The last two lie past the end of year 9999, which --epoch refuses as well.
    for (const char* bad : {"epoch\n", "epoch -3\n", "epoch 12x\n", "epoch 1 2\n", "epoch 253402300800\n",
                            "epoch 99999999999999999999\n"}) {
        HeadlessGame game;
        std::istringstream input(bad);
        EXPECT_EQ(game.driver.Run(input), 2) << bad;
    }
}

// A session played at the SDL window (on SDL's dummy video driver) and recorded, then the file
// replayed headless: the replay must present as many frames, end on the same one and leave the
// game in the same mode with the same random state.
TEST(SessionRecording, ARecordedWindowSessionReplaysToTheSameFrame)
{
    SetGameFolder(std::string(CORVAN_BINARY_DIR) + "/demo");
    SystemClock realClock;
    AudioOptions mute;
    mute.mute = true;
    AudioDevices devices = CreateAudioDevices(mute, realClock, false);
    SdlWindow screen(800, 625, SdlWindowOptions{1, false, false});
    std::ostringstream recorded;
    SessionRecorder recorder(screen, realClock, *devices.music, *devices.sounds, recorded, RecordingOptions{});

    // The title's load button is at (502..772, 373..414); the boot shows the logo for 1 s.
    ScriptedPlayer player(recorder, realClock,
                          {
                              {1150, Motion(600, 390)},
                              {1200, Button(SDL_BUTTON_LEFT, 600, 390)},
                              {1300, Motion(400, 300)},
                              {1350, Motion(420, 330)},
                              {1400, Button(SDL_BUTTON_RIGHT, 10, 10)},
                              // Clicks at the mouse, which is on no title button.
                              {1450, Key(SDL_KEYDOWN, SDLK_LCTRL)},
                              {1500, Key(SDL_KEYUP, SDLK_LCTRL)},
                              {1550, Key(SDL_KEYDOWN, SDLK_RETURN)},
                              {1600, Button(SDL_BUTTON_LEFT, 700, 380)},
                              {1700, Motion(380, 280)},
                              {1900, Quit()},
                          });
    ASSERT_EQ(screen.RunModal(player), 0);
    EXPECT_EQ(recorder.Status(), 0);
    const std::string text = recorded.str();
    for (const char* line : {"\nepoch ", "\nwait ", "\ntick\n", "\nmove 600 390\n", "\nclick 600 390\n",
                             "\nkey ctrl-down\n", "\nkey ctrl-up\n", "\nrclick 10 10\n", "\nkey enter\n",
                             "\nclick 700 380\n", "\nmove 380 280\n", "\nclose\n"})
        EXPECT_NE(text.find(line), std::string::npos) << "missing " << line;
    EXPECT_EQ(recorder.Game().m_mode, Title);
    EXPECT_NE(recorder.Game().m_activePanel, nullptr) << "the second click opened the save-slot list";
    const HeadlessWindow& live = recorder.Frames();
    ASSERT_TRUE(live.HasFrame());

    HeadlessGame replay;
    std::istringstream input(text);
    EXPECT_EQ(replay.driver.Run(input), 0);
    EXPECT_EQ(replay.dlg.m_mode, recorder.Game().m_mode);
    EXPECT_EQ(replay.dlg.Random().State(), recorder.Game().Random().State()) << "the epoch carried over";
    EXPECT_EQ(replay.window.PresentCount(), live.PresentCount());
    EXPECT_EQ(replay.window.Frame(), live.Frame()) << "the replay ends on another frame";
}
