#include "gfx/ListPanel.h"

#include <algorithm>

#include "gfx/TextDrawing.h"
#include "gfx/WindowFrame.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kItemTextSize = 26;

// One 26-pixel cell per character plus one; a double-byte character counts as two bytes.
int ItemWidthFor(const std::string& item)
{
    return (static_cast<int>(item.size()) / 2 + 1) * kItemTextSize;
}

}  // namespace

void CListPanel::Reset()
{
    CMenuPanel::Reset();
    itemHeight = 0;
    for (std::string& item : items)
        item.clear();
    itemCount = 0;
    highlighted = 0;
}

void CListPanel::DrawAt(int, int)
{
    if (itemCount <= 0)
        return;
    for (int i = 0; i < itemCount; ++i)
        width = std::max(width, ItemWidthFor(items[i]));
    if (x + tileSize + width >= kScreenWidth)
        x = tileSize + 1;
    BuildFrame(*this, slot, width, height);
    BlitWindow(*this, x, y);
    for (int i = 0; i < itemCount; ++i)
        Unhighlight(i);
}

void CListPanel::Highlight(int i)
{
    DrawItemInColour(i, kListHighlightColour);
}

void CListPanel::Unhighlight(int i)
{
    if (i < 0 || i >= kMaxItems)
        return;
    const Rect row{x, y + i * itemHeight, x + width, y + (i + 1) * itemHeight};
    DrawTextInRect(items[i], row, DT_CENTER, kItemTextSize);
}

void CListPanel::DrawItemInColour(int i, ColorRef colour)
{
    const ColorRef normal = textColour;
    textColour = colour;
    Unhighlight(i);
    textColour = normal;
}

int CListPanel::HitTest(int px, int py)
{
    if (px < x || px >= x + width)
        return 0;
    // A row's top line belongs to the row above, its bottom line to the row.
    for (int i = 0; i < itemCount; ++i) {
        const int top = y + i * itemHeight;
        if (top < py && py <= top + itemHeight)
            return i + 1;
    }
    return 0;
}

void CListPanel::Open(int slotBase, int itemWidth, int itemHeightPx, int px, int py, const std::string& firstItem)
{
    Empty();
    width = itemWidth;
    itemHeight = itemHeightPx;
    height = itemHeightPx;
    slot = slotBase + 112;
    x = px;
    y = py;
    items[0] = firstItem;
    itemCount = 1;
}

bool CListPanel::AddLine(const std::string& text)
{
    if (itemCount >= kMaxItems)
        return false;
    height += itemHeight;
    items[itemCount] = text;
    ++itemCount;
    return true;
}

void CListPanel::Empty()
{
    for (std::string& item : items)
        item.clear();
    itemCount = 0;
    highlighted = 0;
}

bool CListPanel::Hover(int px, int py)
{
    const int h = HitTest(px, py);
    if (h == highlighted)
        return false;
    if (highlighted != 0)
        Unhighlight(highlighted - 1);
    if (h != 0)
        Highlight(h - 1);
    highlighted = h;
    return true;
}
