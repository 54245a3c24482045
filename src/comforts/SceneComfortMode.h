#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "modes/ModeHandler.h"
#include "settings/Settings.h"

class CGameDlg;

// Stands in front of the scene's handler while screen comforts are on: the left click that
// shows the balloons again after a right click gives back the frame exactly as it was hidden.
// The game draws the balloons afresh over the bare picture instead, which loses what the frame
// showed beside them: at a choice, the question's balloon has the blank portrait and the
// portrait of the line before, still on screen behind it, is gone.
class SceneComfortMode final : public ModeHandler {
public:
    SceneComfortMode(ModeContext& context, std::unique_ptr<ModeHandler> owned, ModeHandler& scene,
                     std::shared_ptr<const Settings> settings);

    bool Handle(int x, int y, int event) override;

private:
    void KeepFrame();
    void GiveFrameBack();

    std::unique_ptr<ModeHandler> m_owned;
    ModeHandler& m_scene;
    std::shared_ptr<const Settings> m_settings;
    std::vector<uint8_t> m_frame;  // the back buffer as the right click found it
    bool m_kept = false;
};

// Puts a SceneComfortMode in front of the window object's scene handler.
void InstallSceneComforts(CGameDlg& dlg, std::shared_ptr<const Settings> settings);
