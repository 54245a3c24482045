#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameMode.h"
#include "app/TestGameFolder.h"
#include "gfx/WindowFrame.h"
#include "modes/ModeContext.h"
#include "platform/FileLookup.h"
#include "platform/GameClock.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"

// The headless devices a test context runs on; a base of its own so they exist before the
// ModeContext that refers to them.
struct TestDevices {
    VirtualClock clock;
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    HeadlessWindow window{clock};
};

// A mode context for driving one mode directly: a created 800 x 625 display whose panels can
// draw, a game folder of the test's own, and a log of what the mode asked of the machine.
class TestModeContext : private TestDevices, public ModeContext {
public:
    explicit TestModeContext(const std::string& tag) : ModeContext(music, sounds, clock), m_folder(tag)
    {
        SetGameFolder(m_folder.Root());
        m_display.Create(&window, 800, 625, CDisplay::kDefaultSlotCount, false);
        for (CMenuPanel* p : std::initializer_list<CMenuPanel*>{&m_messageWindows[0], &m_messageWindows[1],
                                                                &m_choicePanel, &m_okCancelPanel})
            p->display = &m_display;
    }
    ~TestModeContext() override
    {
        m_display.Release();
        SetGameFolder(".");
    }

    void PushMode(int mode) override { pushed.push_back(mode); }
    void SetNextEvent(int event) override { nextEvent = event; }
    void Present() override
    {
        m_display.PresentFrame();
        ++presents;
    }
    GameWindow& Window() override { return window; }
    GameClock& Clock() override { return clock; }
    void StartWorker() override {}
    void CloseGame() override { closed = true; }

    const TestGameFolder& Folder() const { return m_folder; }
    VirtualClock& VClock() { return clock; }
    HeadlessSoundPlayer& Sounds() { return sounds; }
    const HeadlessWindow& Screen() const { return window; }

    // Writes a picture into the game folder as "BMP/<name>".
    void WritePicture(const std::string& name, const std::string& bmp) const { m_folder.WriteText("BMP/" + name, bmp); }

    std::vector<int> pushed;
    int nextEvent = 0;
    int presents = 0;
    bool closed = false;

private:
    TestGameFolder m_folder;
};

// The scene's two message windows where the boot places them, each read from the picture the
// test wrote ("lower.bmp", "upper.bmp"), its face beside it.
inline void PlaceSceneWindows(CMessageWindow (&windows)[2])
{
    const struct {
        int slot, x, y, faceX, faceY;
        const char* file;
    } places[2] = {{70, 20, 380, 540, 310, "BMP\\lower.bmp"}, {71, 260, 60, 20, 40, "BMP\\upper.bmp"}};
    for (int i = 0; i < 2; ++i) {
        CMessageWindow& w = windows[i];
        ReadWindowBitmap(w, places[i].slot, places[i].file);
        w.x = places[i].x;
        w.y = places[i].y;
        w.faceX = places[i].faceX;
        w.faceY = places[i].faceY;
    }
}
