#pragma once
#include <array>
#include <string>

#include "gfx/MenuPanel.h"

// A panel with up to 20 items, a highlighted item and the hover protocol. As a framed text
// list (the scene's choice list) its items are text lines drawn in rows of itemHeight; the
// button panels derive from it and replace the rows with cells.
class CListPanel : public CMenuPanel {
public:
    static constexpr int kMaxItems = 20;

    CListPanel() { CListPanel::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;  // always at its own position

    // Item indices are 0-based here; HitTest and `highlighted` count from 1 (0 = none).
    virtual void Highlight(int i);
    virtual void Unhighlight(int i);
    virtual void DrawItemInColour(int i, ColorRef colour);
    virtual int HitTest(int px, int py);

    // The choice list: Open starts it with one item, AddLine appends (false once 20 are
    // held), Empty drops all items.
    void Open(int slotBase, int itemWidth, int itemHeightPx, int px, int py, const std::string& firstItem);
    bool AddLine(const std::string& text);
    void Empty();

    // The mouse moved to (px, py): moves the highlight to the item under it. True when the
    // highlight changed, so the caller presents the frame. The caller skips this while the
    // scene's windows are hidden.
    bool Hover(int px, int py);

private:
    bool HasTranslatedItems() const;
    void FitTranslatedItems();

    int m_openX = 0;  // where Open put the list, before any move
    int m_openY = 0;
    int m_openWidth = 0;
    int m_openItemHeight = 0;
public:

    int itemHeight = 0;
    // What a translated list must not cover (the question's balloon); empty: nothing. Items in
    // translation are measured, wrapped when wider than the screen, and the list moves below
    // this rectangle when it would cover it. The game's own items keep its layout.
    Rect keepClear{};
    std::array<std::string, kMaxItems> items;
    int itemCount = 0;
    int highlighted = 0;
};
