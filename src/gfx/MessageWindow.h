#pragma once
#include <string>
#include <vector>

#include "gfx/TextWindow.h"

// A speech balloon of the scene mode: typed-out text placed by a text offset, a face
// portrait, and a visible state (hidden windows draw nothing).
class CMessageWindow : public CTextWindow {
public:
    static constexpr int kFaceSlotBase = 34;  // face bitmap k is in slot 34 + k
    static constexpr int kFaceCount = 35;
    static constexpr int kFaceCellWidth = 220;

    CMessageWindow() { CMessageWindow::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;  // draws at its own position
    void Draw() override;
    // The portrait alone, as Draw puts it beside the balloon.
    void DrawFace();
    void DrawTextAt(const std::string& shown, int left, int top) override;
    void SetText(const std::string& newText) override;
    void AppendText(const std::string& more) override;
    void Clear() override;
    size_t TypingLimit() const override;

    // A translation longer than the balloon holds is shown a page at a time: a click on a page
    // with more after it turns the page instead of going on (true then). The game's own texts
    // keep its layout: they never page.
    bool TurnPage();
    bool HasMorePages() const;

    int faceX = 0;  // screen position of the portrait
    int faceY = 0;
    int faceSet = 0;    // face bitmap number
    int faceFrame = 0;  // portrait cell in that bitmap
    uint8_t visible = 0;
    int textOffsetX = 0;  // set at boot only; Reset keeps them
    int textOffsetY = 0;

private:
    const std::vector<size_t>& PageStarts() const;  // byte offsets into text, after the mark
    size_t PageEnd() const;                          // in text's bytes

    int m_page = 0;
    mutable std::string m_pagedText;
    mutable std::vector<size_t> m_pageStarts;
};
