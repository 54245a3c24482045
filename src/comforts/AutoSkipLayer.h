#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "comforts/ReadMarks.h"
#include "comforts/SceneLines.h"
#include "overlay/GameLayer.h"
#include "settings/Settings.h"

class CGameDlg;
class ModeMarkOverlay;

// A goes on by itself once a line has typed out and the pause for its length has passed; S
// skips text read before (in this run or an earlier one, see ReadMarks) as Ctrl does, and
// stops at the first unread line, a choice or a yes/no question. Both act in scenes only and
// only by clicking as the player would, and end when the scene they act in ends (turned on
// outside a scene, in the next scene entered).
class AutoSkipLayer final : public GameLayer {
public:
    static constexpr uint32_t kBasePauseMs = 500;

    // readFile: where the read positions live; empty keeps them for this run only.
    AutoSkipLayer(CGameDlg& dlg, std::shared_ptr<const Settings> settings, std::filesystem::path readFile);
    ~AutoSkipLayer() override;

    bool OnKeyDown(int key) override;
    bool BeforeTick() override;
    void AfterDispatch() override;

    bool AutoOn() const { return m_auto; }
    bool SkipOn() const { return m_skip; }
    // How long a typed-out text waits in auto mode: a base plus auto_delay per character.
    static uint32_t PauseMs(const std::string& text, int msPerCharacter);

private:
    bool SceneWaitsForClick() const;
    bool QuestionOpen() const;
    bool TextTypedOut() const;
    std::string ShownText() const;
    bool SkipStep();
    bool AutoStep();
    void NoteLine();
    void SaveMarks();
    void ShowMark();
    void Advance();
    void EndWithTheirScene();

    CGameDlg& m_dlg;
    std::shared_ptr<const Settings> m_settings;
    std::filesystem::path m_readFile;
    ReadMarks m_marks;
    bool m_marksChanged = false;
    bool m_saveFailed = false;  // the last write of the marks failed, and the player was told
    SceneLines m_lines;
    bool m_lineRead = false;  // the line on screen was read before it was shown this time
    bool m_auto = false;
    bool m_skip = false;
    std::optional<uint32_t> m_typedOutAt;
    // Where the scene auto or skip acts in stands among the modes in play (1 the oldest); 0
    // until one is entered.
    size_t m_sceneDepth = 0;
    ModeMarkOverlay* m_mark = nullptr;  // owned by the overlay stack while open
};
