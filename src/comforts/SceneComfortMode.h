#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "modes/ModeHandler.h"
#include "settings/Settings.h"

class CGameDlg;
struct SDL_Surface;

// Stands in front of the scene's handler while screen comforts are on.
// - The left click that shows the balloons again after a right click gives back the frame
//   exactly as it was hidden. The game draws the balloons afresh over the bare picture
//   instead, which loses what the frame showed beside them: at a choice, the question's
//   balloon has the blank portrait, and the portrait of the line before, still on screen
//   behind it, is gone.
// - A right click shows what lies under the balloons. The game shows the scene's picture,
//   which for words over another screen (the party selection's confirmation, say) is the
//   last picture of the story, not the screen the words are about.
// - Words over the command turn or a battle, or after the command turn, stand on its board or
//   field without the menu of commands last drawn there, which no longer answers.
// - The shop's greeting stands in the town; the game shows it on the command turn's board,
//   under the menu that opened the shop, before the shop draws its screen.
// - The confirmation's words at the party selection show the pick that filled the party
//   marked; the game asks before it draws that mark.
// - The lower balloon's portrait is its current speaker's alone: narration shows none. The
//   game draws the blank portrait, which is transparent, over whatever the frame showed
//   there, and only a new picture wipes that, so the last lower speaker's portrait stays
//   beside the narrator's words.
class SceneComfortMode final : public ModeHandler {
public:
    // `mode` and `modeStack` are the mode machine's: the current mode and the modes under it.
    SceneComfortMode(ModeContext& context, std::unique_ptr<ModeHandler> owned, ModeHandler& scene,
                     std::shared_ptr<const Settings> settings, const int& mode, const std::vector<int>& modeStack);

    bool Handle(int x, int y, int event) override;

private:
    void StartWords(int event, size_t depth);
    void ShowUnderBalloons();
    void GiveFrameBack();
    void ShowLowerSpeakersPortraitOnly();

    std::unique_ptr<ModeHandler> m_owned;
    ModeHandler& m_scene;
    std::shared_ptr<const Settings> m_settings;
    const int& m_mode;
    const std::vector<int>& m_modeStack;
    // The mode each scene pushed last, by how many scenes lie under it (a scene of the command
    // turn runs over the main script's), until that scene comes back.
    std::vector<int> m_pushed;
    std::vector<uint8_t> m_hiddenFrame;  // the back buffer as the right click found it
    bool m_frameKept = false;
    std::vector<uint8_t> m_startCanvas;  // the canvas and the frame as the scene began
    std::vector<uint8_t> m_startFrame;
    bool m_startKept = false;
    // The lower portrait's place as last put right, and the face (set, frame) it was put
    // right for.
    std::vector<uint8_t> m_portraitLeft;
    std::pair<int, int> m_portraitFace{-1, -1};
};

// Puts a SceneComfortMode in front of the window object's scene handler.
void InstallSceneComforts(CGameDlg& dlg, std::shared_ptr<const Settings> settings);
