#include "comforts/SlotInfoLayer.h"

#include <algorithm>
#include <memory>

#include "app/GameDlg.h"
#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"

namespace {

// The lists' panel numbers: the title's load list and the command turn's save list.
constexpr int kTitleLoadList = 8;
constexpr int kCommandSaveList = 7;
constexpr int kLineHeight = 24;

} // namespace

// One framed line just over a list's frame (under it when the list is at the top).
class SlotInfoOverlay final : public Overlay {
public:
    SlotInfoOverlay(const CDisplay& display, const CListPanel& list, std::string text)
        : m_display(display), m_text(std::move(text))
    {
        const int t = list.tileSize;
        // As wide as its text in the catalogue's language, never narrower than the usual line.
        const int width = std::min(800 - 2 * kPanelTile,
                                   std::max(360, MeasureUtf8Text(m_text, 16, true, 1 << 20).width + 16));
        const int left = std::clamp(list.x + list.width / 2 - width / 2, kPanelTile, 800 - kPanelTile - width);
        int top = list.y - t - kPanelTile - kLineHeight - 4;
        if (top < kPanelTile)
            top = list.y + list.height + t + kPanelTile + 4;
        m_box = Rect{left, top, left + width, top + kLineHeight};
    }

    bool IsOpen() const override { return m_open; }
    bool IsModal() const override { return false; }
    void Draw(SDL_Surface* frame) override
    {
        DrawPanelBox(frame, m_display, m_box);
        DrawLayerText(frame, m_box, m_text, kPanelTextColour, 16, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    void Close() { m_open = false; }

private:
    const CDisplay& m_display;
    std::string m_text;
    Rect m_box{};
    bool m_open = true;
};

const CListPanel* SlotInfoLayer::SlotList() const
{
    const CListPanel* panel = m_dlg.m_activePanel;
    if (m_dlg.m_mode == Title && panel == &m_dlg.m_commandMenus[kTitleLoadList])
        return panel;
    if (m_dlg.m_mode == CommandTurn && panel == &m_dlg.m_commandMenus[kCommandSaveList])
        return panel;
    return nullptr;
}

void SlotInfoLayer::Close()
{
    if (m_line)
        m_line->Close();
    m_line = nullptr;
    m_slot = -1;
}

void SlotInfoLayer::AfterDispatch()
{
    const CListPanel* list = SlotList();
    // Items 1 to 3 are the slots; the others close or do nothing.
    const int item = list ? list->highlighted : 0;
    const int slot = item >= 1 && item <= 3 ? item - 1 : -1;
    if (slot == m_slot && list == m_list)
        return;
    const bool hadLine = m_line != nullptr;
    Close();
    m_list = list;
    if (slot >= 0) {
        m_slot = slot;
        m_line = static_cast<SlotInfoOverlay*>(m_dlg.Overlays().Push(
            std::make_unique<SlotInfoOverlay>(m_dlg.m_display, *list, DescribeSlot(ReadSlotSummary(slot)))));
    }
    if (hadLine || m_line)
        m_dlg.RefreshOverlays();
}
