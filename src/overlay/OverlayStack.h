#pragma once
#include <memory>
#include <vector>

#include "overlay/Overlay.h"

struct SDL_Surface;

// The overlays over the frame, drawn bottom to top and offered input top to bottom. Owned by
// the window object; every call runs under the game lock.
class OverlayStack {
public:
    OverlayStack() = default;
    ~OverlayStack();
    OverlayStack(const OverlayStack&) = delete;
    OverlayStack& operator=(const OverlayStack&) = delete;

    // Returns the overlay, which the stack owns until it closes.
    Overlay* Push(std::unique_ptr<Overlay> overlay);

    // Input offered to the open overlays from the top down; true when one used it.
    bool Click(int x, int y);
    bool Cancel(int x, int y);
    bool MouseMove(int x, int y);
    bool KeyDown(int key);
    bool Wheel(int steps);
    // A worker pass; true when a picture changed.
    bool Tick();

    // Drops closed overlays; true when any was dropped (the frame must be shown again).
    bool Prune();
    bool Empty() const { return m_overlays.empty(); }
    // The newest overlay, open or not yet pruned; nullptr when there is none.
    const Overlay* Top() const { return m_overlays.empty() ? nullptr : m_overlays.back().get(); }
    // Whether an open modal overlay holds the game.
    bool HoldsGame() const;
    // Whether any open overlay draws: without one the back buffer is presented as it is.
    bool Draws() const;

    // The frame to present: a copy of backBuffer with every open overlay drawn over it. The
    // copy lives until the next call.
    SDL_Surface* Compose(SDL_Surface* backBuffer);

private:
    template <typename Call>
    bool OfferFromTop(Call&& call);

    std::vector<std::unique_ptr<Overlay>> m_overlays;
    SDL_Surface* m_composed = nullptr;
};
