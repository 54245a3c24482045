#include "gfx/Display.h"

#include <SDL_pixels.h>
#include <SDL_surface.h>

#include <cstring>
#include <optional>

#include "platform/GameWindow.h"

namespace {

constexpr uint32_t kPixelFormat = SDL_PIXELFORMAT_RGB888;

SDL_Surface* NewSurface(int width, int height)
{
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
}

bool InsideSurface(const SDL_Surface* surface, int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && w > 0 && h > 0 && int64_t(x) + w <= surface->w && int64_t(y) + h <= surface->h;
}

// Nothing for an empty or inverted rectangle, or one whose size does not fit an int.
std::optional<SDL_Rect> ToSdlRect(const Rect& r)
{
    const int64_t w = int64_t(r.right) - r.left;
    const int64_t h = int64_t(r.bottom) - r.top;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
        return std::nullopt;
    return SDL_Rect{r.left, r.top, int(w), int(h)};
}

// A DirectDraw blit does not clip: a source or destination rectangle that is not wholly inside
// its surface makes the blit fail and nothing is drawn. SDL's own clipping is therefore
// bypassed and the rectangles are checked here.
bool BlitRectsValid(SDL_Surface* src, const SDL_Rect& srcRect, SDL_Surface* dst, int x, int y)
{
    return InsideSurface(src, srcRect.x, srcRect.y, srcRect.w, srcRect.h) &&
           InsideSurface(dst, x, y, srcRect.w, srcRect.h);
}

int OpaqueCopy(SDL_Surface* src, const SDL_Rect& srcRect, SDL_Surface* dst, int x, int y)
{
    if (!BlitRectsValid(src, srcRect, dst, x, y))
        return CDisplay::kRefused;
    const auto* from = static_cast<const uint8_t*>(src->pixels) + srcRect.y * src->pitch + srcRect.x * 4;
    auto* to = static_cast<uint8_t*>(dst->pixels) + y * dst->pitch + x * 4;
    // Same format on both sides, so this is SDL's row copy; the slot's colour key stays set.
    return SDL_ConvertPixels(srcRect.w, srcRect.h, kPixelFormat, from, src->pitch, kPixelFormat, to,
                             dst->pitch) == 0
               ? CDisplay::kOk
               : CDisplay::kRefused;
}

// The keyed copy itself: every source pixel whose colour bits are not the key replaces the
// destination pixel, as SDL's keyed blit between surfaces of one format does. Written as blocks
// of four pixels as one vector value, so each block is a few vector compares and selects;
// SDL's own loop goes pixel by pixel and cost whole-screen
// backgrounds several times a plain copy.
typedef uint32_t Pixels4 __attribute__((vector_size(16)));

void KeyedRows(const SDL_Surface* src, const SDL_Rect& area, SDL_Surface* dst, int x, int y, uint32_t key)
{
    const uint32_t mask = src->format->Rmask | src->format->Gmask | src->format->Bmask;
    key &= mask;
    for (int row = 0; row < area.h; ++row) {
        // Two surfaces, never one (callers copy first), so the rows cannot overlap.
        const uint32_t* __restrict from = reinterpret_cast<const uint32_t*>(
                                               static_cast<const uint8_t*>(src->pixels) + size_t(area.y + row) * size_t(src->pitch)) +
                                           area.x;
        uint32_t* __restrict to =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + size_t(y + row) * size_t(dst->pitch)) + x;
        int i = 0;
        for (; i + 4 <= area.w; i += 4) {
            Pixels4 f, t;
            std::memcpy(&f, from + i, sizeof f);
            std::memcpy(&t, to + i, sizeof t);
            const Pixels4 keep = (f & mask) == key;  // all ones on a key pixel
            t = (t & keep) | (f & ~keep);
            std::memcpy(to + i, &t, sizeof t);
        }
        for (; i < area.w; ++i)
            if ((from[i] & mask) != key)
                to[i] = from[i];
    }
}

int KeyedBlit(SDL_Surface* src, const SDL_Rect& srcRect, SDL_Surface* dst, int x, int y)
{
    if (!BlitRectsValid(src, srcRect, dst, x, y))
        return CDisplay::kRefused;
    uint32_t key = 0;
    if (SDL_GetColorKey(src, &key) != 0)
        return OpaqueCopy(src, srcRect, dst, x, y);  // no key: nothing is transparent
    if (src != dst) {
        KeyedRows(src, srcRect, dst, x, y, key);
        return CDisplay::kOk;
    }
    // A blit within one surface may overlap itself; go through a copy of the source area.
    SDL_Surface* copy = NewSurface(srcRect.w, srcRect.h);
    if (!copy)
        return CDisplay::kRefused;
    const int result = OpaqueCopy(src, srcRect, copy, 0, 0);
    if (result == CDisplay::kOk)
        KeyedRows(copy, SDL_Rect{0, 0, srcRect.w, srcRect.h}, dst, x, y, key);
    SDL_FreeSurface(copy);
    return result;
}

const BitmapHeader kNoHeader{};

}  // namespace

CDisplay::~CDisplay()
{
    Release();
}

bool CDisplay::Create(GameWindow* window, int width, int height, int slotCount, bool fullScreen)
{
    if (m_created)
        return false;
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide || slotCount < 0 ||
        slotCount > 0x7FFF)
        return false;
    SDL_Surface* back = NewSurface(width, height);
    if (!back)
        return false;
    // A failed creation leaves nothing behind, so the display can be created again.
    m_backBuffer = back;
    m_slots.assign(slotCount, nullptr);
    m_loaded.assign(slotCount, 0);
    m_headers.assign(slotCount, BitmapHeader{});
    m_window = window;
    m_width = width;
    m_height = height;
    m_fullScreen = fullScreen;
    m_created = true;
    return true;
}

void CDisplay::Release()
{
    if (!m_created)
        return;
    for (int slot = 0; slot < SlotCount(); ++slot)
        ReleaseSlot(slot);
    SDL_FreeSurface(m_backBuffer);
    m_backBuffer = nullptr;
    m_slots.clear();
    m_slotBytes = 0;
    m_loaded.clear();
    m_headers.clear();
    m_reportedPictures.clear();
    m_window = nullptr;
    m_created = false;
}

void CDisplay::ReleaseSlot(int slot)
{
    if (slot < 0 || slot >= SlotCount())
        return;
    FreeSlotSurface(slot);
    m_loaded[slot] = 0;
    m_headers[slot] = BitmapHeader{};
}

SDL_Surface* CDisplay::Slot(int slot) const
{
    return slot >= 0 && slot < SlotCount() ? m_slots[slot] : nullptr;
}

bool CDisplay::IsSlotLoaded(int slot) const
{
    return slot >= 0 && slot < SlotCount() && m_loaded[slot] == 1;
}

const BitmapHeader& CDisplay::Header(int slot) const
{
    return slot >= 0 && slot < SlotCount() ? m_headers[slot] : kNoHeader;
}

void CDisplay::SetHeader(int slot, const BitmapHeader& header)
{
    if (slot >= 0 && slot < SlotCount())
        m_headers[slot] = header;
}

bool CDisplay::CreateSlotSurface(int slot, int width, int height, ColorRef key)
{
    if (slot < 0 || slot >= SlotCount())
        return false;
    if (m_slots[slot]) {
        // The header describes the picture, which the slot's next loader writes again.
        FreeSlotSurface(slot);
        m_loaded[slot] = 0;
    }
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return false;
    if (SurfaceBytes(width, height) > SlotRoom(slot))
        return false;
    SDL_Surface* surface = NewSurface(width, height);
    if (!surface)
        return false;
    const int64_t keyPixel = MatchColour(surface, key);
    SDL_SetColorKey(surface, SDL_TRUE, static_cast<uint32_t>(keyPixel));
    m_slots[slot] = surface;
    m_slotBytes += SurfaceBytes(width, height);
    m_loaded[slot] = 1;
    return true;
}

bool CDisplay::AdoptSlotSurface(int slot, SDL_Surface* surface, ColorRef key)
{
    if (slot < 0 || slot >= SlotCount() || !surface || surface->format->format != kPixelFormat)
        return false;
    if (m_slots[slot]) {
        FreeSlotSurface(slot);
        m_loaded[slot] = 0;
    }
    if (surface->w > kMaxSurfaceSide || surface->h > kMaxSurfaceSide ||
        SurfaceBytes(surface->w, surface->h) > SlotRoom(slot))
        return false;
    // Blitted from later exactly as a fresh surface would be: no blending, no modulation.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceAlphaMod(surface, 255);
    SDL_SetSurfaceColorMod(surface, 255, 255, 255);
    SDL_SetSurfaceRLE(surface, 0);
    SDL_SetColorKey(surface, SDL_TRUE, static_cast<uint32_t>(MatchColour(surface, key)));
    m_slots[slot] = surface;
    m_slotBytes += SurfaceBytes(surface->w, surface->h);
    m_loaded[slot] = 1;
    return true;
}

int64_t CDisplay::SlotRoom(int slot) const
{
    const SDL_Surface* current = Slot(slot);
    return m_slotBudget - m_slotBytes + (current ? SurfaceBytes(current->w, current->h) : 0);
}

void CDisplay::FreeSlotSurface(int slot)
{
    if (SDL_Surface* surface = m_slots[slot]) {
        m_slotBytes -= SurfaceBytes(surface->w, surface->h);
        SDL_FreeSurface(surface);
        m_slots[slot] = nullptr;
    }
}

int64_t CDisplay::MatchColour(SDL_Surface* surface, ColorRef colour)
{
    if (!surface)
        return -1;
    const SDL_PixelFormat* format = surface->format;
    if (colour != kInvalidColour)
        return SDL_MapRGB(format, RedOf(colour), GreenOf(colour), BlueOf(colour));
    if (surface->w <= 0 || surface->h <= 0 || SDL_LockSurface(surface) != 0)
        return -1;
    uint32_t first = 0;
    SDL_memcpy(&first, surface->pixels, format->BytesPerPixel < 4 ? format->BytesPerPixel : 4);
    SDL_UnlockSurface(surface);
    if (format->BitsPerPixel < 32)
        first &= (uint32_t(1) << format->BitsPerPixel) - 1;
    return first;
}

int CDisplay::CopyToBackBuffer(int x, int y, Rect& rect, int slot)
{
    if (!m_created)
        return kRefused;
    // The copied area is cut at the back buffer's right and bottom edges; the caller sees the
    // cut rectangle. Negative positions are not clipped and make the copy fail.
    // 32-bit arithmetic as the game's, wrapping rather than overflowing on absurd rectangles.
    if (int64_t(x) + (int64_t(rect.right) - rect.left) > m_width)
        rect.right = static_cast<int32_t>(int64_t(rect.left) + m_width - x);
    if (int64_t(y) + (int64_t(rect.bottom) - rect.top) > m_height)
        rect.bottom = static_cast<int32_t>(int64_t(rect.top) + m_height - y);
    SDL_Surface* src = Slot(slot);
    const std::optional<SDL_Rect> from = ToSdlRect(rect);
    if (!src || !from)
        return kRefused;
    return OpaqueCopy(src, *from, m_backBuffer, x, y);
}

int CDisplay::BlitKeyed(int x, int y, const Rect& rect, int destSlot, int srcSlot)
{
    SDL_Surface* src = Slot(srcSlot);
    SDL_Surface* dst = Slot(destSlot);
    const std::optional<SDL_Rect> from = ToSdlRect(rect);
    if (!src || !dst || !from)
        return kRefused;
    return KeyedBlit(src, *from, dst, x, y);
}

int CDisplay::BlitKeyedToBack(int x, int y, const Rect& rect, int srcSlot)
{
    SDL_Surface* src = Slot(srcSlot);
    const std::optional<SDL_Rect> from = ToSdlRect(rect);
    if (!src || !m_backBuffer || !from)
        return kRefused;
    return KeyedBlit(src, *from, m_backBuffer, x, y);
}

int CDisplay::CopySlot(int x, int y, const Rect& rect, int destSlot, int srcSlot)
{
    SDL_Surface* src = Slot(srcSlot);
    SDL_Surface* dst = Slot(destSlot);
    const std::optional<SDL_Rect> from = ToSdlRect(rect);
    if (!src || !dst || src == dst || !from)
        return kRefused;
    return OpaqueCopy(src, *from, dst, x, y);
}

bool CDisplay::HasKeyPixels(int slot, const Rect& rect) const
{
    SDL_Surface* surface = Slot(slot);
    const std::optional<SDL_Rect> area = ToSdlRect(rect);
    uint32_t key = 0;
    if (!surface || !area || !InsideSurface(surface, area->x, area->y, area->w, area->h) ||
        SDL_GetColorKey(surface, &key) != 0)
        return false;
    const uint32_t mask = surface->format->Rmask | surface->format->Gmask | surface->format->Bmask;
    key &= mask;
    for (int row = 0; row < area->h; ++row) {
        const auto* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                          size_t(area->y + row) * size_t(surface->pitch)) + area->x;
        int i = 0;
        for (; i + 4 <= area->w; i += 4) {
            Pixels4 f;
            std::memcpy(&f, p + i, sizeof f);
            const Pixels4 hit = (f & mask) == key;
            uint64_t any[2];
            std::memcpy(any, &hit, sizeof any);
            if (any[0] | any[1])
                return true;
        }
        for (; i < area->w; ++i)
            if ((p[i] & mask) == key)
                return true;
    }
    return false;
}

int CDisplay::FillSlot(int slot, uint32_t pixel)
{
    SDL_Surface* surface = Slot(slot);
    if (!surface)
        return kRefused;
    return SDL_FillRect(surface, nullptr, pixel) == 0 ? kOk : kRefused;
}

int CDisplay::ClearBackBuffer()
{
    if (!m_backBuffer)
        return kRefused;
    return SDL_FillRect(m_backBuffer, nullptr, 0) == 0 ? kOk : kRefused;
}

void CDisplay::PresentFrame()
{
    // Windowed or full screen, the window shows the whole back buffer; where it goes on the
    // screen is the window's business.
    if (!m_backBuffer || !m_window)
        return;
    m_window->PresentFrame(static_cast<const uint32_t*>(m_backBuffer->pixels), m_width, m_height,
                           m_backBuffer->pitch);
}
