#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gfx/Colour.h"
#include "gfx/Rect.h"

struct SDL_Surface;
class GameWindow;

// The 40-byte BITMAPINFOHEADER of the bitmap last loaded into a slot; modes read a slot's
// size from its width and height.
struct BitmapHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

// The game's display: an 800 x 625 back buffer and 250 numbered surface slots, all 32-bit
// XRGB8888 surfaces whose colour key is pure blue. Slot 0 is the canvas holding the current
// background; modes blit onto it, copy it to the back buffer, draw panels and text on top and
// present. Blit results follow DirectDraw's convention: 0 for success, nonzero for a refused
// blit; the game ignores them.
class CDisplay {
public:
    static constexpr int kDefaultSlotCount = 250;
    // A side longer than this is no game picture; such surfaces are refused like failed ones.
    static constexpr int kMaxSurfaceSide = 8192;
    // All slot surfaces together: a folder of pictures that claim huge sizes must not swell
    // the game. The surface that would pass it is refused like a failed one.
    static constexpr int64_t kMaxSlotBytes = int64_t(512) << 20;
    static constexpr int kOk = 0;
    static constexpr int kRefused = -1;  // rectangle outside a surface, empty slot, no display

    CDisplay() = default;
    virtual ~CDisplay();
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    // False when already created or when the surfaces cannot be made. The window receives
    // presented frames (may be null in tests: frames are then only kept).
    bool Create(GameWindow* window, int width, int height, int slotCount, bool fullScreen);
    void Release();  // safe to repeat
    bool IsCreated() const { return m_created; }

    // Reads a Windows bitmap into a slot. The path is a game path such as "BMP\\LOGO.BMP",
    // found through GameFiles(); a missing file leaves the slot untouched.
    bool LoadBitmap(int slot, const std::string& path);
    // True the first time a picture's failure message is given (see ReportPictureFailure).
    bool FirstPictureReport(const std::string& text);

    // An opaque copy; the rectangle is cut in place where the copy would pass the back buffer's
    // right or bottom edge. Nothing else is clipped.
    int CopyToBackBuffer(int x, int y, Rect& rect, int slot);
    // Pixels of the source's key colour are skipped. No clipping: a rectangle not wholly inside
    // the source, or a destination area not wholly inside the destination, is refused and
    // nothing is drawn.
    int BlitKeyed(int x, int y, const Rect& rect, int destSlot, int srcSlot);
    int BlitKeyedToBack(int x, int y, const Rect& rect, int srcSlot);
    // An opaque slot-to-slot copy (key pixels copied too), refused like BlitKeyed; the two slots
    // must differ.
    int CopySlot(int x, int y, const Rect& rect, int destSlot, int srcSlot);
    // Whether any pixel of the rectangle of a slot has the slot's key colour; false for an empty
    // slot or a rectangle not wholly inside it. Where it is false, a keyed blit of the rectangle
    // and an opaque copy draw the same.
    bool HasKeyPixels(int slot, const Rect& rect) const;
    int FillSlot(int slot, uint32_t pixel);
    int ClearBackBuffer();
    void PresentFrame();
    bool CreateSlotSurface(int slot, int width, int height, ColorRef key);
    // Makes a decoded picture the slot's surface as it is, instead of a new surface it is copied
    // to: a large picture then needs its memory once, not twice. Same checks and result as
    // CreateSlotSurface followed by a full copy; false (the surface untouched, still the
    // caller's) when the picture's pixel format is not the slots' own.
    bool AdoptSlotSurface(int slot, SDL_Surface* surface, ColorRef key);
    // What a new surface for `slot` may take, its current one counted as freed.
    int64_t SlotRoom(int slot) const;
    // kMaxSlotBytes unless changed (tests use a small one to show the limit cheaply).
    void SetSlotBudget(int64_t bytes) { m_slotBudget = bytes; }
    static int64_t SurfaceBytes(int width, int height) { return int64_t(width) * height * 4; }
    // The surface's pixel value for a colour; for kInvalidColour, the pixel at (0, 0).
    // -1 without a surface.
    static int64_t MatchColour(SDL_Surface* surface, ColorRef colour);
    static constexpr ColorRef kInvalidColour = 0xFFFFFFFF;

    // Access for the drawing code (text, panels, frames, digits).
    SDL_Surface* BackBuffer() const { return m_backBuffer; }
    SDL_Surface* Slot(int slot) const;               // null when empty or out of range
    bool IsSlotLoaded(int slot) const;
    const BitmapHeader& Header(int slot) const;      // an empty header when out of range
    void SetHeader(int slot, const BitmapHeader& header);
    int SlotCount() const { return static_cast<int>(m_slots.size()); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void SetWindowOrigin(int x, int y) { m_originX = x; m_originY = y; }
    int WindowOriginX() const { return m_originX; }
    int WindowOriginY() const { return m_originY; }

private:
    void ReleaseSlot(int slot);
    void FreeSlotSurface(int slot);

    GameWindow* m_window = nullptr;
    bool m_created = false;
    bool m_fullScreen = false;
    int m_width = 0;
    int m_height = 0;
    int m_originX = 0;
    int m_originY = 0;
    SDL_Surface* m_backBuffer = nullptr;
    std::vector<SDL_Surface*> m_slots;
    int64_t m_slotBytes = 0;
    int64_t m_slotBudget = kMaxSlotBytes;
    std::vector<int> m_loaded;
    std::vector<BitmapHeader> m_headers;
    std::set<std::string> m_reportedPictures;
};
