#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "overlay/GameLayer.h"
#include "settings/Settings.h"

class CGameDlg;

// F1 opens the settings panel anywhere; its changes apply at once (`apply`: the volumes) and
// closing it writes the settings file, when the run has one.
class SettingsLayer final : public GameLayer {
public:
    SettingsLayer(CGameDlg& dlg, std::shared_ptr<Settings> settings, std::filesystem::path file,
                  std::function<void(const Settings&)> apply);

    bool OnKeyDown(int key) override;

private:
    CGameDlg& m_dlg;
    std::shared_ptr<Settings> m_settings;
    std::filesystem::path m_file;
    std::function<void(const Settings&)> m_apply;
};
