/*
 * Keeps the overlays in a vector in push order. Input walks it from the newest open overlay down
 * until one uses it, while ticks and drawing walk it from the oldest up. Closed overlays stay in
 * the vector until Prune drops them, and every walk skips them. Compose copies the back buffer
 * into a surface the stack owns and lets each open overlay draw on that copy, so the back buffer
 * itself is never drawn on.
 */
#include "overlay/OverlayStack.h"

#include <SDL_surface.h>

#include <algorithm>

OverlayStack::~OverlayStack()
{
    // The composed copy is the only surface the stack owns; it stays null until the first Compose.
    if (m_composed)
        SDL_FreeSurface(m_composed);
}

// Each overlay lives in its own allocation, so the returned pointer stays valid while the vector
// grows, until Prune drops the overlay after it closes.
Overlay* OverlayStack::Push(std::unique_ptr<Overlay> overlay)
{
    m_overlays.push_back(std::move(overlay));
    return m_overlays.back().get();
}

template <typename Call>
bool OverlayStack::OfferFromTop(Call&& call)
{
    // An overlay may push another while it handles input: walk by index, newest first, over
    // the overlays that were there when the input came.
    for (size_t i = m_overlays.size(); i-- > 0;) {
        Overlay* overlay = m_overlays[i].get();
        // A closed overlay that has not been pruned yet is passed over, so it neither takes input
        // nor hides the overlays below it.
        if (overlay->IsOpen() && call(*overlay))
            return true;
    }
    return false;
}

bool OverlayStack::Click(int x, int y)
{
    return OfferFromTop([&](Overlay& o) { return o.OnClick(x, y); });
}

bool OverlayStack::Cancel(int x, int y)
{
    return OfferFromTop([&](Overlay& o) { return o.OnCancel(x, y); });
}

bool OverlayStack::MouseMove(int x, int y)
{
    return OfferFromTop([&](Overlay& o) { return o.OnMouseMove(x, y); });
}

bool OverlayStack::KeyDown(int key)
{
    return OfferFromTop([&](Overlay& o) { return o.OnKeyDown(key); });
}

bool OverlayStack::Wheel(int steps)
{
    return OfferFromTop([&](Overlay& o) { return o.OnWheel(steps); });
}

bool OverlayStack::Tick()
{
    bool changed = false;
    // The size is read again on each pass, so an overlay pushed by another's OnTick is ticked in
    // the same pass. OnTick comes before the "||", so every open overlay still ticks after one has
    // reported a change.
    for (size_t i = 0; i < m_overlays.size(); ++i)
        if (m_overlays[i]->IsOpen())
            changed = m_overlays[i]->OnTick() || changed;
    return changed;
}

bool OverlayStack::Prune()
{
    size_t before = m_overlays.size();
    // remove_if keeps the open overlays in their order, so drawing and input order stay as pushed.
    m_overlays.erase(std::remove_if(m_overlays.begin(), m_overlays.end(),
                                    [](const std::unique_ptr<Overlay>& o) { return !o->IsOpen(); }),
                     m_overlays.end());
    return m_overlays.size() != before;
}

bool OverlayStack::HoldsGame() const
{
    return std::any_of(m_overlays.begin(), m_overlays.end(),
                       [](const std::unique_ptr<Overlay>& o) { return o->IsOpen() && o->IsModal(); });
}

bool OverlayStack::Draws() const
{
    return std::any_of(m_overlays.begin(), m_overlays.end(),
                       [](const std::unique_ptr<Overlay>& o) { return o->IsOpen(); });
}

SDL_Surface* OverlayStack::Compose(SDL_Surface* backBuffer)
{
    if (!backBuffer)
        return nullptr;
    // The copy is reused only while it matches the back buffer's width, height and pixel format;
    // otherwise it is made anew.
    if (m_composed && (m_composed->w != backBuffer->w || m_composed->h != backBuffer->h ||
                       m_composed->format->format != backBuffer->format->format)) {
        SDL_FreeSurface(m_composed);
        m_composed = nullptr;
    }
    if (!m_composed)
        m_composed = SDL_CreateRGBSurfaceWithFormat(0, backBuffer->w, backBuffer->h, 32, backBuffer->format->format);
    // Without a copy the back buffer is presented as it is, with no overlay drawn.
    if (!m_composed)
        return backBuffer;
    // The copy goes row by row because the two surfaces' pitches may differ; a row is 4 bytes a
    // pixel, so an 800-pixel row is 3200 bytes.
    for (int y = 0; y < backBuffer->h; ++y)
        SDL_memcpy(static_cast<uint8_t*>(m_composed->pixels) + size_t(y) * m_composed->pitch,
                   static_cast<const uint8_t*>(backBuffer->pixels) + size_t(y) * backBuffer->pitch,
                   size_t(backBuffer->w) * 4);
    for (const auto& overlay : m_overlays)
        if (overlay->IsOpen())
            overlay->Draw(m_composed);
    return m_composed;
}
