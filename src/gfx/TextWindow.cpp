#include "gfx/TextWindow.h"

#include <algorithm>

#include "data/TextEncoding.h"
#include "gfx/WindowFrame.h"

namespace {

// The longest prefix of UTF-8 text no longer than `bytes` that ends between characters.
size_t Utf8Boundary(const std::string& text, size_t bytes)
{
    size_t at = std::min(bytes, text.size());
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// The longest prefix of code page 936 text no longer than `bytes` that ends between
// characters: a lead byte 0x81-0xFE with a trail byte 0x40-0xFE (not 0x7F) is one character.
// A translation (marked UTF-8) is cut between its own characters.
size_t CharacterBoundary(const std::string& text, size_t bytes)
{
    if (IsMarkedUtf8Text(text))
        return Utf8Boundary(text, bytes);
    size_t at = 0;
    while (at < bytes && at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const auto trail = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        const size_t length = lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
        if (at + length > bytes)
            break;
        at += length;
    }
    return at;
}

// Far more than any balloon can show.
constexpr size_t kMostShownBytes = size_t(1) << 16;

}  // namespace

void CTextWindow::Reset()
{
    CMenuPanel::Reset();
    text.clear();
    shownBytes = 0;
    instant = 1;
    width = 500;
    height = 200;
    slot = 70;
}

void CTextWindow::DrawAt(int px, int py)
{
    if (text.empty())
        return;
    BlitWindow(*this, px, py);
    size_t upTo = text.size();
    if (!instant) {
        // A double-byte character still takes two draws, but shows whole on the second: the
        // game drew its lead byte alone for one draw, a box where a glyph should be.
        if (shownBytes < static_cast<int>(TypingLimit()))
            ++shownBytes;
        upTo = static_cast<size_t>(std::max(shownBytes, 0));
    }
    // Only the start of a long text can show in the balloon: finding where the shown part ends
    // need not walk megabytes of it at every draw.
    const std::string shown = text.substr(0, CharacterBoundary(text, std::min(upTo, kMostShownBytes)));
    DrawTextAt(shown, px, py);
}

void CTextWindow::Draw()
{
    DrawAt(x, y);
}

void CTextWindow::SetText(const std::string& newText)
{
    text = newText;
    shownBytes = 0;
}

void CTextWindow::AppendText(const std::string& more)
{
    text += more;
}

void CTextWindow::Clear()
{
    text.clear();
}

bool CTextWindow::Typing() const
{
    return !instant && shownBytes < static_cast<int>(TypingLimit());
}
