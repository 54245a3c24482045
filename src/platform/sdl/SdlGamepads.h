#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "platform/WindowMessages.h"
#include "platform/sdl/SdlSubsystem.h"

// Game controllers as the game's mouse and keys. Either stick or the d-pad moves the pointer,
// faster the longer it is held; A is the left button and B the right one at the pointer, Start
// is Enter, a held shoulder button is Ctrl, and Back pressed twice within two seconds is Esc
// (once must not end a game). Pads may come and go while the game runs.
class SdlGamepads {
public:
    SdlGamepads(int width, int height);  // the back buffer's size, the pointer's bounds
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Opens and closes pads as they are plugged in and out, and turns their buttons into
    // messages. False for events that are not a pad's.
    bool HandleEvent(const SDL_Event& e, WindowMessages& messages, uint32_t nowMs);

    // Moves the pointer for the time since the last call while a stick or the d-pad is held;
    // sends OnMouseMove and returns true when it moved.
    bool Update(WindowMessages& messages, uint32_t nowMs);

    // A stick or the d-pad is held: Update wants calling about every kUpdateMs.
    bool Moving() const;
    static constexpr uint32_t kUpdateMs = 16;

    // The real mouse moved: the pointer continues from there.
    void SetPointer(int x, int y);
    int PointerX() const;
    int PointerY() const;
    int Count() const { return int(m_pads.size()); }

private:
    struct Direction {
        double x = 0;
        double y = 0;
    };
    Direction Held() const;
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id, WindowMessages& messages);
    void ShoulderDown(SDL_JoystickID id, int button, WindowMessages& messages);
    void ShoulderUp(SDL_JoystickID id, int button, WindowMessages& messages);

    int m_width;
    int m_height;
    SdlSubsystem m_subsystem;
    std::map<SDL_JoystickID, SDL_GameController*> m_pads;
    std::set<std::pair<SDL_JoystickID, int>> m_shoulders;
    double m_x;
    double m_y;
    bool m_moving = false;
    uint32_t m_moveStartMs = 0;
    uint32_t m_lastUpdateMs = 0;
    bool m_backPressed = false;
    uint32_t m_backMs = 0;
};
