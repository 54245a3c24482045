#include "comforts/Comforts.h"

#include <memory>

#include "app/GameDlg.h"
#include "comforts/AutoSkipLayer.h"
#include "comforts/BattleComfortMode.h"
#include "comforts/BattleNoticeLayer.h"
#include "comforts/CommandTurnComfortMode.h"
#include "comforts/HintsLayer.h"
#include "comforts/HistoryLayer.h"
#include "comforts/PartyGuestLayer.h"
#include "comforts/QuitLayer.h"
#include "comforts/ReadMarks.h"
#include "comforts/SceneComfortMode.h"
#include "comforts/SavesLayer.h"
#include "comforts/SettingsLayer.h"
#include "comforts/SlotInfoLayer.h"
#include "comforts/TextPaceLayer.h"
#include "data/SaveSlots.h"

void InstallComforts(CGameDlg& dlg, const ComfortOptions& options)
{
    // All layers and handlers share this one Settings object, so a change made in the settings
    // panel reaches every comfort.
    auto settings = std::make_shared<Settings>(options.settings);
    // The volumes are applied once here at start; the settings panel receives the same callback
    // for later changes.
    if (options.applyAudio)
        options.applyAudio(*settings);

    auto history = std::make_unique<HistoryLayer>(dlg, options.speakerName);
    // The window object owns the layer once it is added; this raw pointer lets the saves layer's
    // callback clear the history.
    HistoryLayer* historyLayer = history.get();
    dlg.AddLayer(std::move(history));
    dlg.AddLayer(std::make_unique<SettingsLayer>(dlg, settings, options.settingsFile, options.applyAudio));
    const auto readFile = SaveFileWritePath(ReadMarks::kFileName);
    // With no writable save path, the read marks are kept for this run only.
    dlg.AddLayer(std::make_unique<AutoSkipLayer>(dlg, settings, readFile.value_or(std::filesystem::path())));
    dlg.AddLayer(std::make_unique<TextPaceLayer>(dlg, settings, options.tickRateHz));
    dlg.AddLayer(std::make_unique<BattleNoticeLayer>(dlg, settings));
    InstallBattleComforts(dlg, settings);
    InstallSceneComforts(dlg, settings);
    InstallCommandTurnComforts(dlg, settings);
    dlg.AddLayer(std::make_unique<PartyGuestLayer>(dlg, settings));
    dlg.AddLayer(std::make_unique<HintsLayer>(dlg, settings));
    dlg.AddLayer(std::make_unique<SavesLayer>(dlg, options.continueGame, [historyLayer] { historyLayer->Clear(); }));
    // The slot line is added only when asked for, since it changes what the load and save lists
    // show.
    if (options.slotLine)
        dlg.AddLayer(std::make_unique<SlotInfoLayer>(dlg));
    dlg.AddLayer(std::make_unique<QuitLayer>(dlg, settings));
}
