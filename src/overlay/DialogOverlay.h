#pragma once
#include <string>
#include <vector>

#include "gfx/BitmapLoader.h"
#include "gfx/Rect.h"
#include "overlay/Overlay.h"

// A small modal window over the frame in the game's look: a white box in the frame sheet's
// tiles, centred on the screen, with UTF-8 text in the game's face and a row of buttons drawn
// like a list's items (the highlight colour under the pointer). The message and the question
// are made of it; a subclass says what a chosen button does and which keys it takes.
class DialogOverlay : public Overlay {
public:
    // (pointerX, pointerY): where the pointer is as it opens, so the button under it is lit at once.
    DialogOverlay(std::string text, std::vector<std::string> buttons, int pointerX, int pointerY);

    bool IsOpen() const override { return m_open; }
    // A click on a button chooses it; anywhere else it goes nowhere.
    bool OnClick(int x, int y) override;
    bool OnMouseMove(int x, int y) override;
    void Draw(SDL_Surface* frame) override;

    // The button at a point of the screen, or -1.
    int ButtonAt(int x, int y) const;
    // A button's place on the screen, for tests and for pointing at it.
    Rect ButtonRect(int button) const;
    int Highlighted() const { return m_highlighted; }

protected:
    // Closes the window and tells the subclass which button was chosen.
    void Choose(int button);
    virtual void OnChosen(int button) = 0;

private:
    void LayOut();

    std::string m_text;
    std::vector<std::string> m_buttons;
    SurfacePtr m_sheet;
    Rect m_content{};   // the white box's content area, whole tiles
    Rect m_textRect{};
    int m_highlighted = -1;
    bool m_open = true;
};
