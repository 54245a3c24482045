#include "comforts/HintsLayer.h"

#include <SDL_surface.h>
#include <sys/stat.h>

#include <algorithm>

#include "app/GameDlg.h"
#include "comforts/NoticeOverlay.h"
#include "data/SaveSlots.h"
#include "gfx/PanelCells.h"
#include "gfx/TextDrawing.h"
#include "modes/TitleMode.h"
#include "overlay/PanelLook.h"
#include "platform/EngineTexts.h"

namespace {

// The command lists by number: the save list, the first pages of the research and building
// lists (their second pages have a RETURN button).
constexpr int kSaveList = 7;
constexpr int kFirstPages[] = {9, 11};
constexpr int kBattleItemPanel = 12;
constexpr int kHintTextSize = 16;
constexpr int kHintPadding = 16;  // beside the text, inside the box
constexpr int kHintMargin = 4;    // between the box's frame and a window beside it
constexpr ColorRef kHoverColour = 0x40C8FF;  // amber, apart from the lists' magenta highlight
constexpr int kHoverLine = 2;

std::optional<SlotStamp> SlotStampOf(int slot)
{
    const auto path = SaveSlotWritePath(slot);
    struct stat st {};
    if (!path || ::stat(path->c_str(), &st) != 0)
        return std::nullopt;
    return SlotStamp{uint64_t(st.st_ino), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

// The hint in its framed box, inside the frame.
class HintOverlay final : public Overlay {
public:
    HintOverlay(const CDisplay& display, std::string text, const Rect& box)
        : m_display(display), m_text(std::move(text)), m_box(box)
    {
    }
    bool IsOpen() const override { return m_open; }
    bool IsModal() const override { return false; }
    void Draw(SDL_Surface* frame) override
    {
        DrawPanelBox(frame, m_display, m_box);
        // The lines stand in the middle of the box, which is drawn in whole tiles.
        const int lines = MeasureUtf8Text(m_text, kHintTextSize, true, m_box.Width() - kHintPadding).height;
        const int top = m_box.top + (m_box.Height() - lines) / 2;
        const int inset = kHintPadding / 2;
        DrawLayerText(frame, Rect{m_box.left + inset, top, m_box.right - inset, top + lines}, m_text,
                      kPanelTextColour, kHintTextSize, DT_CENTER);
    }
    void Close() { m_open = false; }

private:
    const CDisplay& m_display;
    std::string m_text;
    Rect m_box{};
    bool m_open = true;
};

// An outline around the button under the pointer.
class HoverOverlay final : public Overlay {
public:
    explicit HoverOverlay(const Rect& target) : m_target(target) {}
    bool IsOpen() const override { return m_open; }
    bool IsModal() const override { return false; }
    void Draw(SDL_Surface* frame) override
    {
        const Rect& r = m_target;
        const int width = r.Width() + 2 * kHoverLine;
        const SDL_Rect edges[] = {
            {r.left - kHoverLine, r.top - kHoverLine, width, kHoverLine},
            {r.left - kHoverLine, r.bottom, width, kHoverLine},
            {r.left - kHoverLine, r.top, kHoverLine, r.Height()},
            {r.right, r.top, kHoverLine, r.Height()},
        };
        for (const SDL_Rect& e : edges)
            SDL_FillRect(frame, &e, PixelOf(kHoverColour));
    }
    const Rect& Target() const { return m_target; }
    void Close() { m_open = false; }

private:
    Rect m_target;
    bool m_open = true;
};

HintsLayer::HintsLayer(CGameDlg& dlg, std::shared_ptr<const Settings> settings)
    : m_dlg(dlg), m_settings(std::move(settings))
{
}

std::string HintsLayer::HintFor(CGameDlg& dlg)
{
    const CListPanel* active = dlg.m_activePanel;
    switch (dlg.m_mode) {
    case Shop:
        return EngineText("Right click: back");
    case Status:
        return active == &dlg.m_statusWindow ? EngineText("Click the weapon to change it. Right click: back")
                                             : EngineText("Right click: back");
    case CommandTurn:
        for (int list : kFirstPages)
            if (active == &dlg.m_commandMenus[list])
                return EngineText("Right click: back");
        return "";
    case Battle:
        return active == &dlg.m_battlePanels[kBattleItemPanel] ? EngineText("Right click: back") : "";
    default:
        return "";
    }
}

Rect HintsLayer::HintArea(const CGameDlg& dlg)
{
    // The status window reaches down to the foot of the screen: its hints stand in the column
    // under the troop board instead of over its last values.
    if (dlg.m_mode == Status) {
        const CTroopPanel& board = dlg.m_troopBoard;
        return Rect{kHintMargin, board.y + board.height, std::max(dlg.m_statusWindow.x - kHintMargin, 4 * kPanelTile),
                    625};
    }
    return Rect{0, 0, 800, 625};
}

Rect HintsLayer::HintBox(const Rect& area, const std::string& text)
{
    // The frame's tiles stand outside the box, which is drawn in whole tiles: it is that size
    // from the start, so it is where it is seen and stays whole inside the area.
    const auto whole = [](int size) { return std::max(1, (size + kPanelTile - 1) / kPanelTile) * kPanelTile; };
    const int room = std::max(kPanelTile, (area.Width() - 2 * kPanelTile) / kPanelTile * kPanelTile);
    const TextExtent extent = MeasureUtf8Text(text, kHintTextSize, true, room - kHintPadding);
    const int width = std::min(room, whole(extent.width + kHintPadding));
    const int height = whole(std::max(extent.height + 4, 20));
    const int left = std::clamp((area.left + area.right - width) / 2, area.left + kPanelTile,
                                std::max(area.left + kPanelTile, area.right - kPanelTile - width));
    const int bottom = area.bottom - kPanelTile - 4;
    return Rect{left, bottom - height, left + width, bottom};
}

Rect HintsLayer::HoverTarget(CGameDlg& dlg)
{
    if (dlg.Overlays().HoldsGame() || dlg.m_windowsHidden)
        return Rect{};
    const CListPanel* active = dlg.m_activePanel;
    if (dlg.m_mode == Title && !active) {
        const int button = TitleButtonAt(dlg.m_mouseX, dlg.m_mouseY);
        return button ? TitleButtonRect(button) : Rect{};
    }
    if (dlg.m_mode != Title && dlg.m_mode != CommandTurn)
        return Rect{};
    const auto* first = &dlg.m_commandMenus[0];
    const auto* last = first + std::size(dlg.m_commandMenus);
    const auto* menu = std::find_if(first, last, [active](const CCommandMenuPanel& p) { return &p == active; });
    if (menu == last || menu->highlighted < 1)
        return Rect{};
    const PanelCell cell = CommandMenuCell(menu->highlighted - 1);
    const int left = menu->x + cell.x;
    const int top = menu->y + cell.y;
    return Rect{left, top, left + cell.width, top + cell.height};
}

bool HintsLayer::OnClick(int x, int y)
{
    m_savingSlot.reset();
    if (!m_settings->hints || m_dlg.m_mode != CommandTurn || m_dlg.m_activePanel != &m_dlg.m_commandMenus[kSaveList])
        return false;
    const int item = m_dlg.m_commandMenus[kSaveList].HitTest(x, y);
    if (item >= 1 && item <= 3) {
        m_savingSlot = item - 1;
        m_slotBefore = SlotStampOf(item - 1);
    }
    return false;
}

// Said only when the slot's file was written anew: a failed save has its own message.
void HintsLayer::SayWhatWasSaved()
{
    if (!m_savingSlot)
        return;
    const int slot = *m_savingSlot;
    m_savingSlot.reset();
    const auto after = SlotStampOf(slot);
    if (!after || after == m_slotBefore)
        return;
    m_dlg.Overlays().Push(std::make_unique<NoticeOverlay>(m_dlg.m_display, m_dlg.Clock(),
                                                          EngineText("Saved to slot {1}.", {std::to_string(slot + 1)}),
                                                          &m_dlg.m_mode));
    m_dlg.RefreshOverlays();
}

void HintsLayer::ShowHint(const std::string& text)
{
    const Rect box = text.empty() ? Rect{} : HintBox(HintArea(m_dlg), text);
    if (text == m_hintText && box == m_hintBox)
        return;
    if (m_hint)
        m_hint->Close();
    m_hint = nullptr;
    m_hintText = text;
    m_hintBox = box;
    if (!text.empty())
        m_hint = static_cast<HintOverlay*>(
            m_dlg.Overlays().Push(std::make_unique<HintOverlay>(m_dlg.m_display, text, box)));
    m_dlg.RefreshOverlays();
}

// Follows the pointer at every worker pass: a move alone dispatches nothing.
void HintsLayer::UpdateHover()
{
    const Rect target = m_settings->hints ? HoverTarget(m_dlg) : Rect{};
    if (m_hover && m_hover->Target() == target)
        return;
    if (!m_hover && target.Width() <= 0)
        return;
    if (m_hover)
        m_hover->Close();
    m_hover = nullptr;
    if (target.Width() > 0)
        m_hover = static_cast<HoverOverlay*>(m_dlg.Overlays().Push(std::make_unique<HoverOverlay>(target)));
    m_dlg.RefreshOverlays();
}

bool HintsLayer::BeforeTick()
{
    UpdateHover();
    return false;
}

void HintsLayer::AfterDispatch()
{
    UpdateHover();
    if (!m_settings->hints) {
        m_savingSlot.reset();
        ShowHint("");
        return;
    }
    SayWhatWasSaved();
    ShowHint(HintFor(m_dlg));
}
