#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Rect.h"
#include "overlay/GameLayer.h"
#include "settings/Settings.h"

class CGameDlg;
class HintOverlay;
class HoverOverlay;

// A slot file as last written: a save replaces the file (a new one renamed into place), so its
// identity changes even when the clock's step is too coarse to tell two saves apart.
struct SlotStamp {
    uint64_t inode = 0;
    int64_t modifiedNs = 0;
    bool operator==(const SlotStamp&) const = default;
};

// What a player needs to find the way without changing a screen: a short hint where only a
// right click leads back (the shop, the status screen, the first page of a two-page command
// list, the battle's item list), the title's buttons and the command lists' buttons lit under
// the pointer, and a notice after the command turn's SAVE wrote a slot. The `hints` setting.
class HintsLayer final : public GameLayer {
public:
    HintsLayer(CGameDlg& dlg, std::shared_ptr<const Settings> settings);

    bool OnClick(int x, int y) override;
    void AfterDispatch() override;
    bool BeforeTick() override;

    // The hint for the screen the game shows now; empty where there is none.
    static std::string HintFor(CGameDlg& dlg);
    // Where the hint of the screen the game shows now may stand, and its box in there.
    static Rect HintArea(const CGameDlg& dlg);
    static Rect HintBox(const Rect& area, const std::string& text);
    // The button lit under the pointer now; empty where there is none.
    static Rect HoverTarget(CGameDlg& dlg);

private:
    void ShowHint(const std::string& text);
    void UpdateHover();
    void SayWhatWasSaved();

    CGameDlg& m_dlg;
    std::shared_ptr<const Settings> m_settings;
    // Owned by the overlay stack while open.
    HintOverlay* m_hint = nullptr;
    HoverOverlay* m_hover = nullptr;
    std::string m_hintText;
    Rect m_hintBox;
    // A click on a slot of the SAVE list: the slot and its file before the game saved.
    std::optional<int> m_savingSlot;
    std::optional<SlotStamp> m_slotBefore;
};
