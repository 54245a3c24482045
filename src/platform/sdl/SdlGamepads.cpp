/*
 * Turns game controllers into the mouse and keyboard messages the window expects. HandleEvent
 * opens and closes pads as they come and go, and maps buttons to clicks and keys at the pointer.
 * Update, called repeatedly, reads the sticks and D-pads, moves a pointer kept in fractional
 * pixels and sends a mouse move when the rounded position changes. The shoulders on all pads share
 * one Ctrl key.
 */
#include "platform/sdl/SdlGamepads.h"

#include <algorithm>
#include <cmath>

namespace {

// The dead zone is about 0.244 of full deflection; anything smaller counts as centred.
constexpr double kDeadZone = 8000.0 / 32767.0;
constexpr double kPixelsPerSecond = 240.0;  // full deflection, before acceleration
constexpr double kMaxAcceleration = 4.0;
constexpr double kAccelerationMs = 600.0;   // time to gain one more times the speed
constexpr uint32_t kLongestStepMs = 100;    // a late update does not jump across the screen
constexpr uint32_t kEscapeWindowMs = 2000;

// A stick axis as -1..1 past the dead zone, squared for fine control near the centre.
double StickValue(Sint16 raw)
{
    double v = std::clamp(raw / 32767.0, -1.0, 1.0);
    double magnitude = std::abs(v);
    if (magnitude <= kDeadZone)
        return 0;
    // Example: a raw value of 16384 gives v of about 0.5, scaled of (0.5 - 0.244) / 0.756, about
    // 0.339, and a result of about 0.115; a full push of 32767 gives 1.
    double scaled = (magnitude - kDeadZone) / (1 - kDeadZone);
    return std::copysign(scaled * scaled, v);
}

} // namespace

SdlGamepads::SdlGamepads(int width, int height)
    : m_width(width), m_height(height), m_subsystem(SDL_INIT_GAMECONTROLLER, false), m_x(width / 2), m_y(height / 2)
{
    // Pads present at start arrive as device-added events like the ones plugged in later.
}

SdlGamepads::~SdlGamepads()
{
    for (auto& [id, pad] : m_pads)
        SDL_GameControllerClose(pad);
}

void SdlGamepads::Open(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id means SDL gave none for that index; a pad that is already open is not opened
    // twice.
    if (id < 0 || m_pads.count(id))
        return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
        m_pads[id] = pad;
}

void SdlGamepads::Close(SDL_JoystickID id, WindowMessages& messages)
{
    auto it = m_pads.find(id);
    if (it == m_pads.end())
        return;
    // A pad pulled out with a shoulder held lets go of Ctrl.
    for (int button : {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER})
        ShoulderUp(id, button, messages);
    SDL_GameControllerClose(it->second);
    m_pads.erase(it);
}

void SdlGamepads::ShoulderDown(SDL_JoystickID id, int button, WindowMessages& messages)
{
    // Ctrl goes down with the first shoulder held on any pad and up only when the last one is
    // released, so two held shoulders give a single key press.
    bool wasHeld = !m_shoulders.empty();
    m_shoulders.insert({id, button});
    if (!wasHeld)
        messages.OnKeyDown(WindowMessages::kKeyControl);
}

void SdlGamepads::ShoulderUp(SDL_JoystickID id, int button, WindowMessages& messages)
{
    if (m_shoulders.erase({id, button}) && m_shoulders.empty())
        messages.OnKeyUp(WindowMessages::kKeyControl);
}

bool SdlGamepads::HandleEvent(const SDL_Event& e, WindowMessages& messages, uint32_t nowMs)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(e.cdevice.which, messages);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        // Presses from pads that did not open are consumed without effect.
        if (!m_pads.count(e.cbutton.which))
            return true;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            messages.OnLButtonDown(PointerX(), PointerY());
            break;
        case SDL_CONTROLLER_BUTTON_B:
            messages.OnRButtonDown(PointerX(), PointerY());
            break;
        case SDL_CONTROLLER_BUTTON_START:
            messages.OnKeyDown(WindowMessages::kKeyEnter);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            ShoulderDown(e.cbutton.which, e.cbutton.button, messages);
            break;
        case SDL_CONTROLLER_BUTTON_BACK:
            // Back must be pressed twice within two seconds to send Escape. The first press only
            // arms it, and a press after that window arms it again.
            if (m_backPressed && nowMs - m_backMs <= kEscapeWindowMs) {
                m_backPressed = false;
                messages.OnKeyDown(WindowMessages::kKeyEscape);
            } else {
                m_backPressed = true;
                m_backMs = nowMs;
            }
            break;
        default:
            break;
        }
        return true;
    case SDL_CONTROLLERBUTTONUP:
        // Releases are not checked against open pads; ShoulderUp does nothing for a button that
        // was not recorded as held.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ||
            e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
            ShoulderUp(e.cbutton.which, e.cbutton.button, messages);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        return true;  // the sticks are read by Update
    default:
        return false;
    }
}

SdlGamepads::Direction SdlGamepads::Held() const
{
    Direction d;
    for (const auto& [id, pad] : m_pads) {
        // The sticks and D-pads of every open pad add up before each axis is clamped. Example: a
        // full right stick plus D-pad right gives 2, clamped to 1; two pads pushed opposite ways
        // cancel out.
        d.x += StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)) +
               StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
        d.y += StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)) +
               StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
        d.x += SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
               SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        d.y += SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) -
               SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    }
    d.x = std::clamp(d.x, -1.0, 1.0);
    d.y = std::clamp(d.y, -1.0, 1.0);
    return d;
}

bool SdlGamepads::Moving() const
{
    Direction d = Held();
    return d.x != 0 || d.y != 0;
}

bool SdlGamepads::Update(WindowMessages& messages, uint32_t nowMs)
{
    Direction d = Held();
    if (d.x == 0 && d.y == 0) {
        m_moving = false;
        return false;
    }
    // The first Update of a move sets both times to now, so that call moves nothing and later ones
    // measure from it.
    if (!m_moving) {
        m_moving = true;
        m_moveStartMs = nowMs;
        m_lastUpdateMs = nowMs;
    }
    // A gap longer than 100 ms counts as 100 ms; the unsigned subtraction stays correct across a
    // wrap of the millisecond counter.
    const double stepMs = std::min(nowMs - m_lastUpdateMs, kLongestStepMs);
    m_lastUpdateMs = nowMs;
    // The speed grows by the base rate every 600 ms of continuous movement and stops at four times
    // that rate after 1800 ms. Example: at full deflection, a 16 ms step moves 3.84 pixels at
    // first and 15.36 at the cap.
    const double acceleration = std::min(1.0 + (nowMs - m_moveStartMs) / kAccelerationMs, kMaxAcceleration);
    const double pixels = kPixelsPerSecond * acceleration * stepMs / 1000.0;
    const int oldX = PointerX(), oldY = PointerY();
    m_x = std::clamp(m_x + d.x * pixels, 0.0, double(m_width - 1));
    m_y = std::clamp(m_y + d.y * pixels, 0.0, double(m_height - 1));
    // Fractions build up in m_x and m_y, so a slow stick still moves the pointer after several
    // updates even when this update sends no message.
    if (PointerX() == oldX && PointerY() == oldY)
        return false;
    messages.OnMouseMove(PointerX(), PointerY());
    return true;
}

void SdlGamepads::SetPointer(int x, int y)
{
    m_x = std::clamp(x, 0, m_width - 1);
    m_y = std::clamp(y, 0, m_height - 1);
}

int SdlGamepads::PointerX() const
{
    return int(std::lround(m_x));
}

int SdlGamepads::PointerY() const
{
    return int(std::lround(m_y));
}
