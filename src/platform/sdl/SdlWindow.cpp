#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlSubsystem.h"

SdlWindow::SdlWindow(int width, int height, const SdlWindowOptions& options)
    : m_width(width), m_height(height), m_options(options)
{
    m_frame.assign(size_t(width) * size_t(height), 0);
}

SdlWindow::~SdlWindow()
{
    DestroyWindowAndRenderer();
}

bool SdlWindow::CreateWindowAndRenderer()
{
    m_video = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!m_video->Ok())
        return false;
    m_wakeEvent = SDL_RegisterEvents(1);
    m_pads = std::make_unique<SdlGamepads>(m_width, m_height);

    int scale = m_options.scale > 0 ? m_options.scale : DefaultScale();
    uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    m_window = SDL_CreateWindow("Corvan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_width * scale,
                                m_height * scale, flags);
    if (!m_window) {
        std::fprintf(stderr, "corvan: no window (%s)\n", SDL_GetError());
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        std::fprintf(stderr, "corvan: no renderer (%s)\n", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, m_options.smooth ? "linear" : "nearest");
    // The logical size letterboxes the frame, keeps its aspect and maps mouse positions back
    // to back-buffer coordinates for us.
    SDL_RenderSetLogicalSize(m_renderer, m_width, m_height);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    if (!m_texture) {
        std::fprintf(stderr, "corvan: no texture (%s)\n", SDL_GetError());
        return false;
    }
    if (m_options.fullscreen)
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return true;
}

void SdlWindow::DestroyWindowAndRenderer()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    m_pads.reset();
    m_video.reset();
}

int SdlWindow::DefaultScale() const
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return 1;
    // Leave room for the title bar and frame the window manager adds.
    int byWidth = (usable.w - 16) / m_width;
    int byHeight = (usable.h - 48) / m_height;
    return std::max(1, std::min(byWidth, byHeight));
}

void SdlWindow::Wake()
{
    if (!m_wakeEvent || m_wakeEvent == uint32_t(-1))
        return;
    SDL_Event e;
    SDL_zero(e);
    e.type = m_wakeEvent;
    SDL_PushEvent(&e);
}

namespace {

// The keys our own features use, as the game's virtual-key numbers; -1 for the others.
int GameKeyOf(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_PAGEUP: return WindowMessages::kKeyPageUp;
    case SDLK_PAGEDOWN: return WindowMessages::kKeyPageDown;
    case SDLK_LEFT: return WindowMessages::kKeyLeft;
    case SDLK_UP: return WindowMessages::kKeyUp;
    case SDLK_RIGHT: return WindowMessages::kKeyRight;
    case SDLK_DOWN: return WindowMessages::kKeyDown;
    case SDLK_a: return WindowMessages::kKeyA;
    case SDLK_s: return WindowMessages::kKeyS;
    case SDLK_F1: return WindowMessages::kKeyF1;
    case SDLK_F5: return WindowMessages::kKeyF5;
    case SDLK_F8: return WindowMessages::kKeyF8;
    case SDLK_F9: return WindowMessages::kKeyF9;
    default: return -1;
    }
}

} // namespace

void SdlWindow::PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int w = std::min(width, m_width);
        int h = std::min(height, m_height);
        for (int y = 0; y < h; ++y)
            std::memcpy(&m_frame[size_t(y) * m_width],
                        reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * pitchBytes, size_t(w) * 4);
        m_framePending = true;
    }
    Wake();
}

void SdlWindow::SetTimer(int id, uint32_t periodMs)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        periodMs = std::max<uint32_t>(periodMs, 10);
        m_timers[id] = {periodMs, SDL_GetTicks() + periodMs};
    }
    Wake();
}

void SdlWindow::KillTimer(int id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_timers.erase(id);
}

void SdlWindow::EndDialog(int result)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_ended = true;
        m_result = result;
    }
    Wake();
}

void SdlWindow::PostMusicNotify(int code)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_notifications.push_back(code);
    }
    Wake();
}

uint32_t SdlWindow::MillisecondsToNextTimer()
{
    std::lock_guard<std::mutex> guard(m_lock);
    uint32_t now = SDL_GetTicks();
    uint32_t wait = 250;  // a periodic look at the queues costs nothing measurable
    for (const auto& [id, timer] : m_timers) {
        int32_t left = int32_t(timer.due - now);
        wait = std::min<uint32_t>(wait, left > 0 ? uint32_t(left) : 0);
    }
    return wait;
}

void SdlWindow::FireDueTimers(WindowMessages& messages)
{
    std::vector<int> due;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        uint32_t now = SDL_GetTicks();
        for (auto& [id, timer] : m_timers) {
            if (int32_t(timer.due - now) <= 0) {
                due.push_back(id);
                timer.due = now + timer.period;
            }
        }
    }
    for (int id : due) {
        bool stillSet;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            stillSet = m_timers.count(id) != 0;
        }
        if (stillSet)
            messages.OnTimer(id);
    }
}

void SdlWindow::RenderPendingFrame()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        SDL_UpdateTexture(m_texture, nullptr, m_frame.data(), m_width * 4);
        m_framePending = false;
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

void SdlWindow::ShowPointerAt(int x, int y)
{
    int windowX = x, windowY = y;
    SDL_RenderLogicalToWindow(m_renderer, float(x) + 0.5f, float(y) + 0.5f, &windowX, &windowY);
    SDL_WarpMouseInWindow(m_window, windowX, windowY);
}

void SdlWindow::TakeScreenshot()
{
    std::vector<uint32_t> frame;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        frame = m_frame;
    }
    SaveScreenshot(frame.data(), m_width, m_height, std::time(nullptr));
}

void SdlWindow::ToggleFullscreen()
{
    bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RenderPendingFrame();
}

int SdlWindow::RunModal(WindowMessages& messages)
{
    if (!CreateWindowAndRenderer()) {
        DestroyWindowAndRenderer();
        return -1;
    }

    if (!messages.OnCreate()) {
        messages.OnDestroy();
        DestroyWindowAndRenderer();
        return -1;
    }
    SDL_ShowWindow(m_window);
    messages.OnPaint();

    bool closing = false;
    while (!closing) {
        SDL_Event e;
        uint32_t wait = MillisecondsToNextTimer();
        if (m_pads->Moving())
            wait = std::min(wait, SdlGamepads::kUpdateMs);
        bool have = SDL_WaitEventTimeout(&e, int(wait)) != 0;
        while (have) {
            switch (e.type) {
            case SDL_QUIT:
                if (messages.OnCloseRequest()) {
                    messages.OnClose();
                    EndDialog(0);
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    if (messages.OnCloseRequest()) {
                        messages.OnClose();
                        EndDialog(0);
                    }
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    RenderPendingFrame();
                } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                    messages.OnMove(e.window.data1, e.window.data2);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    messages.OnLButtonDown(e.button.x, e.button.y);
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    messages.OnRButtonDown(e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                m_pads->SetPointer(e.motion.x, e.motion.y);
                messages.OnMouseMove(e.motion.x, e.motion.y);
                break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                case SDLK_LCTRL:
                case SDLK_RCTRL:
                    messages.OnKeyDown(WindowMessages::kKeyControl);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    messages.OnKeyDown(WindowMessages::kKeyEnter);
                    break;
                case SDLK_ESCAPE:
                    messages.OnKeyDown(WindowMessages::kKeyEscape);
                    break;
                case SDLK_F11:
                    if (!e.key.repeat)
                        ToggleFullscreen();
                    break;
                case SDLK_F12:
                    if (!e.key.repeat)
                        TakeScreenshot();
                    break;
                default:
                    if (int key = GameKeyOf(e.key.keysym.sym); key >= 0)
                        messages.OnKeyDown(key);
                    break;
                }
                break;
            case SDL_MOUSEWHEEL: {
                int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (steps != 0)
                    messages.OnMouseWheel(steps);
                break;
            }
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)
                    messages.OnKeyUp(WindowMessages::kKeyControl);
                break;
            default:
                m_pads->HandleEvent(e, messages, SDL_GetTicks());
                break;
            }
            have = SDL_PollEvent(&e) != 0;
        }
        if (m_pads->Update(messages, SDL_GetTicks()))
            ShowPointerAt(m_pads->PointerX(), m_pads->PointerY());

        FireDueTimers(messages);

        std::vector<int> notifications;
        bool framePending;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            notifications.swap(m_notifications);
            framePending = m_framePending;
            closing = m_ended;
        }
        for (int code : notifications)
            messages.OnMusicNotify(code);
        if (framePending)
            RenderPendingFrame();
    }

    messages.OnDestroy();
    DestroyWindowAndRenderer();
    std::lock_guard<std::mutex> guard(m_lock);
    return m_result;
}
