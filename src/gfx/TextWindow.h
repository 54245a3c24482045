#pragma once
#include <string>

#include "gfx/MenuPanel.h"

// A balloon picture with one text, typed out one byte per draw unless `instant` is set.
class CTextWindow : public CMenuPanel {
public:
    CTextWindow() { CTextWindow::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;
    void Draw() override;

    virtual void SetText(const std::string& newText);
    virtual void AppendText(const std::string& more);
    virtual void Clear();
    // Whether the next draw would show more of the text than the last one did.
    bool Typing() const;
    // How far typing goes before the player clicks: the whole text, or the end of the page
    // shown when the text has more pages than the window holds.
    virtual size_t TypingLimit() const { return text.size(); }

    std::string text;
    int shownBytes = 0;
    uint8_t instant = 1;
};
