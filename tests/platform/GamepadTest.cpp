/*
 * Drives SdlGamepads with a virtual SDL game controller and writes down, as text in Recorder, the
 * window messages it sends. The fixture attaches the pad and pumps SDL's events into HandleEvent,
 * stamped with its own millisecond counter `now`. Hold advances that counter and calls Update
 * every 16 ms, so no real time passes. The tests cover four things: the button mapping (A and B
 * click, Start sends 13, either shoulder holds 17, two Backs close together send 27); pointer
 * movement with its dead zone, acceleration and screen edges; the pointer click; and pads plugged
 * and pulled while running.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/SdlGamepads.h"

namespace {

// Writes down every message the pads send, as text.
class Recorder : public WindowMessages {
public:
    std::vector<std::string> log;
    // Both stay -1 until the pads first report a move.
    int mouseX = -1, mouseY = -1;

    bool OnCreate() override { return true; }
    void OnPaint() override {}
    void OnMove(int, int) override {}
    // Clicks log the position they carry, so tests see where the pointer stood.
    void OnLButtonDown(int x, int y) override { log.push_back("left " + Where(x, y)); }
    void OnRButtonDown(int x, int y) override { log.push_back("right " + Where(x, y)); }
    void OnMouseMove(int x, int y) override
    {
        mouseX = x;
        mouseY = y;
    }
    void OnKeyDown(int key) override { log.push_back("down " + std::to_string(key)); }
    void OnKeyUp(int key) override { log.push_back("up " + std::to_string(key)); }
    void OnTimer(int) override {}
    void OnClose() override {}
    void OnDestroy() override {}
    void OnMusicNotify(int) override {}

private:
    static std::string Where(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

// A virtual game controller plugged into SDL, driven button by button.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // 800 by 625 is the area the pointer moves in; the expected clicks at 400,312 show it
        // starts at the centre, with 625 / 2 rounded down.
        pads = std::make_unique<SdlGamepads>(800, 625);
        Plug();
        ASSERT_EQ(pads->Count(), 1);
    }
    void TearDown() override
    {
        pads.reset();
        SDL_Quit();
    }

    void Plug()
    {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        // Pumping delivers the attach event to the pads before the joystick is looked up or Count
        // is checked.
        Pump();
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_TRUE(joystick);
    }
    void Unplug()
    {
        SDL_JoystickDetachVirtual(device);
        Pump();
    }
    void Pump()
    {
        SDL_PumpEvents();
        SDL_Event e;
        // Each queued event reaches HandleEvent with the current `now`, so a Tap's press and
        // release carry the same time.
        while (SDL_PollEvent(&e))
            pads->HandleEvent(e, out, now);
    }
    void Press(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        Pump();
    }
    void Tap(SDL_GameControllerButton button)
    {
        Press(button, true);
        Press(button, false);
    }
    void Stick(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        Pump();
    }
    // Updates every 16 ms for `ms`; the pointer's position at the end.
    std::pair<int, int> Hold(uint32_t ms)
    {
        // Update runs every 16 ms of virtual time until at least ms have passed: Hold(496) makes
        // exactly 31 updates, Hold(500) makes 32.
        for (uint32_t end = now + ms; now < end;) {
            now += 16;
            pads->Update(out, now);
        }
        return {pads->PointerX(), pads->PointerY()};
    }

    std::unique_ptr<SdlGamepads> pads;
    Recorder out;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
    uint32_t now = 1000;
};

} // namespace

TEST_F(GamepadTest, ButtonsAreTheMouseButtonsEnterCtrlAndADoubleBackForEsc)
{
    Tap(SDL_CONTROLLER_BUTTON_A);
    Tap(SDL_CONTROLLER_BUTTON_B);
    Tap(SDL_CONTROLLER_BUTTON_START);
    Tap(SDL_CONTROLLER_BUTTON_X);  // not mapped
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    // Ctrl is released only once neither shoulder is held, so the log has a single down 17 and a
    // single up 17.
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);  // still one held
    Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    EXPECT_EQ(out.log, (std::vector<std::string>{"left 400,312", "right 400,312", "down 13", "down 17", "up 17"}));

    out.log.clear();
    Tap(SDL_CONTROLLER_BUTTON_BACK);
    // 2500 ms is past the window for a second Back, so the next tap counts as a new first press;
    // the one 1900 ms after it falls inside and sends Esc.
    now += 2500;
    Tap(SDL_CONTROLLER_BUTTON_BACK);  // too late: this one starts again
    EXPECT_TRUE(out.log.empty()) << "one press of Back must not quit";
    now += 1900;
    Tap(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(out.log, std::vector<std::string>{"down 27"});
    now += 100;
    Tap(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(out.log.size(), 1u) << "the press after an Esc counts as a first one";
}

TEST_F(GamepadTest, SticksAndTheDpadMoveThePointerFasterTheLongerTheyAreHeld)
{
    pads->SetPointer(100, 100);
    // 5000 out of 32767 lies inside the dead zone, so even 500 ms of holding moves nothing.
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 5000);  // inside the dead zone
    EXPECT_FALSE(pads->Moving());
    EXPECT_EQ(Hold(500), std::make_pair(100, 100));

    Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_TRUE(pads->Moving());
    const int first = Hold(496).first - 100;
    // Two equal holds of 31 updates each; the second covers more distance than the first.
    const int second = Hold(496).first - 100 - first;
    EXPECT_GT(first, 40);
    EXPECT_GT(second, first) << "acceleration";
    EXPECT_EQ(out.mouseX, pads->PointerX()) << "the game hears where the pointer went";
    EXPECT_EQ(out.mouseY, 100);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);

    const int x = pads->PointerX();
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    EXPECT_LT(Hold(200).second, 100);
    // Five seconds of holding pins y at the top edge while x stays where the stick left it.
    EXPECT_EQ(Hold(5000), std::make_pair(x, 0)) << "stops at the edge";
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    Stick(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    // 624 is the last row of 625.
    EXPECT_EQ(Hold(10000).second, 624) << "the right stick too";
    Stick(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    EXPECT_FALSE(pads->Moving());

    // A, after moving, clicks where the pointer is.
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(out.log.back(), "left " + std::to_string(x) + ",624");
}

TEST_F(GamepadTest, PadsComeAndGoWhileTheGameRuns)
{
    Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    // Pulling the pad out while a shoulder is held sends Ctrl's release.
    Unplug();
    EXPECT_EQ(pads->Count(), 0);
    EXPECT_EQ(out.log, (std::vector<std::string>{"down 17", "up 17"})) << "a pad pulled out lets go of Ctrl";

    Plug();
    EXPECT_EQ(pads->Count(), 1);
    // A pad plugged in again is picked up, and its A clicks at the pointer.
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(out.log.back(), "left 400,312");
}
