#pragma once

struct SDL_Surface;

// Something drawn over the game's frame after the mode has drawn it: a message, the text
// history, a settings panel, a mark in a corner. It never draws on the game's back buffer (it
// draws on the copy that is presented), so when it closes the frame is exactly as the mode left
// it. While it is open it is offered input before the game.
class Overlay {
public:
    virtual ~Overlay() = default;

    // A closed overlay is dropped from the stack at the next input or tick.
    virtual bool IsOpen() const = 0;
    // A modal overlay takes all input that reaches it and holds the game: no worker ticks reach
    // the mode while it is open. A mark in a corner is not modal.
    virtual bool IsModal() const { return true; }

    // Input, in the game's 800 x 625 coordinates and virtual-key numbers. Each returns true
    // when it used the input; the default is to use it when modal.
    virtual bool OnClick(int /*x*/, int /*y*/) { return IsModal(); }
    virtual bool OnCancel(int /*x*/, int /*y*/) { return IsModal(); }
    virtual bool OnMouseMove(int /*x*/, int /*y*/) { return IsModal(); }
    virtual bool OnKeyDown(int /*key*/) { return IsModal(); }
    virtual bool OnWheel(int /*steps*/) { return IsModal(); }  // positive: away from the player (up)

    // Once per worker pass, held game or not. True when its picture changed.
    virtual bool OnTick() { return false; }

    // Draws over the frame about to be presented (800 x 625, the back buffer's format).
    virtual void Draw(SDL_Surface* frame) = 0;
};
