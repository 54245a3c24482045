/*
 * Lays out and draws a framed choice list and tracks which row the mouse highlights. Open records
 * the requested position and sizes, and AddLine appends rows and grows the height. DrawAt sizes
 * the frame in one of two ways: by a fixed estimate per byte, or, when any item is marked as
 * UTF-8, by measuring and wrapping the items and moving the list clear of keepClear. Hover takes
 * HitTest's 1-based row and redraws only the rows whose highlight changes. The translated layout
 * starts from the m_open values on each draw, so repeated draws give the same frame.
 */
#include "gfx/ListPanel.h"

#include <algorithm>

#include "data/TextEncoding.h"
#include "gfx/TextDrawing.h"
#include "gfx/WindowFrame.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 625;
constexpr int kItemTextSize = 26;
constexpr int kFarWidth = 1 << 20;  // measures an item on one line

// One 26-pixel cell per character plus one; a double-byte character counts as two bytes.
int ItemWidthFor(const std::string& item)
{
    // For example, 4 bytes give (4 / 2 + 1) * 26 = 78, and 5 bytes give the same 78.
    return (static_cast<int>(item.size()) / 2 + 1) * kItemTextSize;
}

}  // namespace

void CListPanel::Reset()
{
    CMenuPanel::Reset();
    itemHeight = 0;
    keepClear = Rect{};
    for (std::string& item : items)
        item.clear();
    itemCount = 0;
    highlighted = 0;
}

void CListPanel::DrawAt(int, int)
{
    // With no items nothing is drawn: no frame is built and nothing is blitted.
    if (itemCount <= 0)
        return;
    if (HasTranslatedItems()) {
        FitTranslatedItems();
    } else {
        // The width only grows: it is the largest of the width Open asked for and each item's
        // estimate.
        for (int i = 0; i < itemCount; ++i)
            width = std::max(width, ItemWidthFor(items[i]));
        // A frame reaching the screen's right edge moves to the left, just inside its border; with
        // x 600, tile 20 and width 200, 820 >= 800 gives x = 21.
        if (x + tileSize + width >= kScreenWidth)
            x = tileSize + 1;
    }
    BuildFrame(*this, slot, width, height);
    BlitWindow(*this, x, y);
    // The text is drawn after the blit, so it lies over the window, and every row is drawn in the
    // normal colour.
    for (int i = 0; i < itemCount; ++i)
        Unhighlight(i);
}

bool CListPanel::HasTranslatedItems() const
{
    // Also bounded by kMaxItems, because itemCount is a public field.
    for (int i = 0; i < itemCount && i < kMaxItems; ++i)
        if (IsMarkedUtf8Text(items[i]))
            return true;
    return false;
}

void CListPanel::FitTranslatedItems()
{
    // A negative tile size counts as 0, and the rounding tile is at least 1, so the divisions
    // below never divide by zero.
    const int t = std::max(tileSize, 0);
    // Whole tiles, so that the frame built around the items is exactly this wide.
    const int tile = std::max(t, 1);
    // The screen less both borders and 2 pixels, rounded down to whole tiles: with a tile of 20,
    // 758 becomes 740.
    const int widest = (kScreenWidth - 2 * t - 2) / tile * tile;
    // The widest item measured on one line, plus one text size of margin, and never less than
    // Open's width.
    int wanted = m_openWidth;
    for (int i = 0; i < itemCount; ++i)
        wanted = std::max(wanted, MeasureUtf8Text(ShownTextToUtf8(items[i]), kItemTextSize, true, kFarWidth).width +
                                      kItemTextSize);
    // Rounded up to whole tiles and capped: a wanted width of 305 becomes 320.
    width = std::min((wanted + tile - 1) / tile * tile, widest);
    // Answers wider than the screen wrap; every row then takes as many lines as the longest.
    int lines = 1;
    // The lines come from measuring again at the chosen width; height / 26 gives the line count.
    for (int i = 0; i < itemCount; ++i)
        lines = std::max(lines, MeasureUtf8Text(ShownTextToUtf8(items[i]), kItemTextSize, true, width).height /
                                    kItemTextSize);
    // Each extra line adds 26 pixels to every row; an open item height of 30 with 2 lines gives
    // 56.
    itemHeight = m_openItemHeight + (lines - 1) * kItemTextSize;
    height = (itemHeight * itemCount + tile - 1) / tile * tile;

    // True when the frame, borders included, overlaps keepClear; an empty keepClear (right <=
    // left) never overlaps.
    auto covers = [&](int left, int top) {
        return keepClear.right > keepClear.left && left - t < keepClear.right && left + width + t > keepClear.left &&
               top - t < keepClear.bottom && top + height + t > keepClear.top;
    };
    // Keeps the frame on screen; the max keeps clamp's upper bound from falling below its lower
    // one when the list is very wide.
    x = std::clamp(m_openX, t + 1, std::max(t + 1, kScreenWidth - t - width - 1));
    y = m_openY;
    if (covers(x, y))
        y = keepClear.bottom + t;
    // Pushed back up so the bottom border ends at the screen's edge, but never above the top
    // border; the list may then cover keepClear again.
    if (y + height + t > kScreenHeight)
        y = std::max(t, kScreenHeight - t - height);
}

void CListPanel::Highlight(int i)
{
    DrawItemInColour(i, kListHighlightColour);
}

void CListPanel::Unhighlight(int i)
{
    if (i < 0 || i >= kMaxItems)
        return;
    // Row i is itemHeight tall, starts at y + i * itemHeight and spans the full width, with the
    // text centred.
    const Rect row{x, y + i * itemHeight, x + width, y + (i + 1) * itemHeight};
    DrawTextInRect(items[i], row, DT_CENTER, kItemTextSize);
}

void CListPanel::DrawItemInColour(int i, ColorRef colour)
{
    // Unhighlight draws in textColour, so the colour is swapped for one draw and then restored.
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
        // With y 100 and itemHeight 30, py 130 hits the first row, and py 100 hits no row. The
        // result is 1-based.
        if (top < py && py <= top + itemHeight)
            return i + 1;
    }
    return 0;
}

void CListPanel::Open(int slotBase, int itemWidth, int itemHeightPx, int px, int py, const std::string& firstItem)
{
    // Empty drops the old items and the highlight; the height starts as one row.
    Empty();
    width = itemWidth;
    itemHeight = itemHeightPx;
    height = itemHeightPx;
    slot = slotBase + 112;
    x = px;
    y = py;
    // Saved so that FitTranslatedItems can lay the list out again from these, not from its own
    // earlier results.
    m_openX = px;
    m_openY = py;
    m_openWidth = itemWidth;
    m_openItemHeight = itemHeightPx;
    items[0] = firstItem;
    itemCount = 1;
}

bool CListPanel::AddLine(const std::string& text)
{
    // When the list is full the line is dropped and the height is unchanged.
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
    // An unchanged row returns false, so nothing is redrawn. Otherwise the old row is drawn
    // normally and the new one highlighted, both 0-based.
    if (h == highlighted)
        return false;
    if (highlighted != 0)
        Unhighlight(highlighted - 1);
    if (h != 0)
        Highlight(h - 1);
    highlighted = h;
    return true;
}
