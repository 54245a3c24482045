#pragma once
// A real window object on headless devices over a small game folder of the test's own, started
// and brought to its title; the test adds the layers it looks at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameDlg.h"
#include "app/TestGameFolder.h"
#include "data/SaveSlots.h"
#include "overlay/QuestionOverlay.h"
#include "platform/FileLookup.h"
#include "platform/headless/HeadlessMusicDevice.h"
#include "platform/headless/HeadlessSoundPlayer.h"
#include "platform/headless/HeadlessWindow.h"

namespace comforttest {

// "New game" on the title picture.
constexpr int kNewGameX = 600;
constexpr int kNewGameY = 330;

struct ComfortGame {
    const TestGameFolder& folder;
    VirtualClock clock;
    HeadlessWindow window{clock};
    HeadlessMusicDevice music{clock};
    HeadlessSoundPlayer sounds{clock};
    std::unique_ptr<CGameDlg> dlg = std::make_unique<CGameDlg>(window, clock, music, sounds);

    // Games of one test that follow each other share the folder and its saves.
    ComfortGame(const TestGameFolder& gameFolder, const std::string& mainScript) : folder(gameFolder)
    {
        folder.WriteText("SIN/main.sin", mainScript);
        SetGameFolder(folder.Root());
        SetSaveFolder(folder.Root() / "saves");
        dlg->UseManualWorker();
    }
    ~ComfortGame()
    {
        dlg.reset();
        SetSaveFolder({});
        SetGameFolder(".");
    }

    template <class Layer, class... Args>
    Layer& Add(Args&&... args)
    {
        auto layer = std::make_unique<Layer>(*dlg, std::forward<Args>(args)...);
        Layer& ref = *layer;
        dlg->AddLayer(std::move(layer));
        return ref;
    }

    // Boots and lets the boot's timer run out, which leads to the title.
    void Start()
    {
        ASSERT_TRUE(dlg->OnCreate());
        dlg->OnTimer(1);
    }
    void StartAtTitle()
    {
        Start();
        ASSERT_EQ(dlg->m_mode, Title);
    }
    void NewGame()
    {
        StartAtTitle();
        dlg->OnMouseMove(kNewGameX, kNewGameY);
        dlg->OnLButtonDown(kNewGameX, kNewGameY);
        ASSERT_EQ(dlg->m_mode, Scene);
    }
    // Points at "yes" in the open question and presses Enter, as a player answering would.
    void AnswerYes()
    {
        auto* question = dynamic_cast<const QuestionOverlay*>(dlg->Overlays().Top());
        ASSERT_NE(question, nullptr);
        const Rect yes = question->ButtonRect(QuestionOverlay::kYes);
        dlg->OnMouseMove(yes.left + 2, yes.top + 2);
        dlg->OnKeyDown(WindowMessages::kKeyEnter);
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            dlg->WorkerTick();
    }
    // Clicks until a balloon shows `text` (at most `limit` clicks).
    void ClickTo(const std::string& text, int limit = 20)
    {
        for (int i = 0; i < limit && !Shows(text); ++i)
            dlg->OnLButtonDown(5, 5);
        ASSERT_TRUE(Shows(text)) << text;
    }
    bool Shows(const std::string& text) const
    {
        for (const CMessageWindow& w : dlg->m_messageWindows)
            if (w.visible && w.text == text)
                return true;
        return false;
    }
    std::string LowerText() const { return dlg->m_messageWindows[0].visible ? dlg->m_messageWindows[0].text : ""; }
    std::vector<uint32_t> Frame() const { return window.Frame(); }
};

} // namespace comforttest
