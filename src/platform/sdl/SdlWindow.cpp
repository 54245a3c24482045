#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/TerminationSignals.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlSubsystem.h"

namespace {

constexpr uint32_t kSignalCheckMs = 100;

// Mesa's rasterisers that run on the CPU (no GPU, or a virtual X server).
bool IsSoftwareGl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name)
        return false;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(text, soft))
            return true;
    return false;
}

// A GPU's renderer where there is one. GL on the CPU costs a texture upload, a draw and threads
// of its own for every frame, where SDL's software renderer copies the frame once into the
// window: the same picture (whole-factor scaling, letterbox, linear filtering for `smooth`) for
// a fraction of the time. A renderer the player chose with SDL_RENDER_DRIVER is kept.
SDL_Renderer* CreateCheapestRenderer(SDL_Window* window)
{
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && IsSoftwareGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        // Else SDL would hand the window's pixels to GL again to put them on screen.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

} // namespace

SdlWindow::SdlWindow(int width, int height, const SdlWindowOptions& options)
    : m_width(width), m_height(height), m_options(options)
{
    m_frame.assign(size_t(width) * size_t(height), 0);
    m_changedBottom = height;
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
    m_renderer = CreateCheapestRenderer(m_window);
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
    SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
    if (m_options.fullscreen)
        EnterFullscreen();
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
    case SDLK_BACKSPACE: return WindowMessages::kKeyBackspace;
    case SDLK_EQUALS: return WindowMessages::kKeyEquals;
    case SDLK_MINUS: return WindowMessages::kKeyMinus;
    case SDLK_PERIOD: return WindowMessages::kKeyPeriod;
    default: break;
    }
    // Digits and letters are their characters, letters in capitals.
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return int(sym);
    if (sym >= SDLK_a && sym <= SDLK_z)
        return int(sym - SDLK_a + 'A');
    return -1;
}

} // namespace

void SdlWindow::PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!CopyChangedRows(pixels, width, height, pitchBytes))
            return;
        m_framePending = true;
    }
    Wake();
}

bool SdlWindow::CopyChangedRows(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    // A frame equal to the one on screen is neither uploaded nor presented again: a screen that
    // waits for the player then costs nothing.
    const int w = std::min(width, m_width);
    const int h = std::min(height, m_height);
    const size_t rowBytes = size_t(std::max(w, 0)) * 4;
    bool changed = false;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = &m_frame[size_t(y) * m_width];
        const void* source = reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * pitchBytes;
        if (std::memcmp(row, source, rowBytes) != 0) {
            std::memcpy(row, source, rowBytes);
            m_changedTop = std::min(m_changedTop, y);
            m_changedBottom = std::max(m_changedBottom, y + 1);
            changed = true;
        }
    }
    return changed;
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
    ++m_activity;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Only the rows that changed since the last upload: while text types, a line or two.
        if (m_changedBottom > m_changedTop) {
            const SDL_Rect rows{0, m_changedTop, m_width, m_changedBottom - m_changedTop};
            SDL_UpdateTexture(m_texture, &rows, &m_frame[size_t(m_changedTop) * m_width], m_width * 4);
        }
        m_changedTop = m_height;
        m_changedBottom = 0;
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
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) {
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
        SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
        EnterFullscreen();
    } else {
        SDL_SetWindowFullscreen(m_window, 0);
        // Without a window manager SDL keeps the full-screen size as the window's own, and the
        // frame would be scaled for a screen the window no longer covers: ask for the old
        // size and place again.
        SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
        SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
    }
    RenderPendingFrame();
}

void SdlWindow::EnterFullscreen()
{
    // SDL takes a full-screen window for the screen's size and scales the frame for it, but
    // without a window manager nobody resizes the window itself, and the screen shows the top
    // left of the scaled frame. Covering the screen first makes the window the size SDL takes
    // it for, whoever manages it (a window manager then keeps it there in its full-screen state).
    SDL_Rect screen;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &screen) == 0) {
        SDL_SetWindowPosition(m_window, screen.x, screen.y);
        SDL_SetWindowSize(m_window, screen.w, screen.h);
    }
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::Open(WindowMessages& messages)
{
    if (!CreateWindowAndRenderer()) {
        DestroyWindowAndRenderer();
        return false;
    }

    if (!messages.OnCreate()) {
        messages.OnDestroy();
        DestroyWindowAndRenderer();
        return false;
    }
    SDL_ShowWindow(m_window);
    messages.OnPaint();
    return true;
}

uint32_t SdlWindow::MillisecondsToNextEvent()
{
    uint32_t wait = MillisecondsToNextTimer();
    if (m_pads->Moving())
        wait = std::min(wait, SdlGamepads::kUpdateMs);
    return wait;
}

int SdlWindow::RunModal(WindowMessages& messages)
{
    if (!Open(messages))
        return -1;
    bool running = true;
    while (running) {
        SDL_Event e;
        // Bounded, so a termination signal is seen within a tenth of a second.
        const uint32_t wait = std::min<uint32_t>(MillisecondsToNextEvent(), kSignalCheckMs);
        if (SDL_WaitEventTimeout(&e, int(wait)) != 0)
            DispatchEvent(e, messages);
        running = Step(messages);
    }
    return Close(messages);
}

bool SdlWindow::Step(WindowMessages& messages)
{
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        DispatchEvent(e, messages);
    if (m_pads->Update(messages, SDL_GetTicks()))
        ShowPointerAt(m_pads->PointerX(), m_pads->PointerY());

    if (TerminationSignal() && !m_ended) {
        messages.OnClose();
        EndDialog(0);
    }

    FireDueTimers(messages);

    std::vector<int> notifications;
    bool framePending;
    bool closing;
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
    return !closing;
}

int SdlWindow::Close(WindowMessages& messages)
{
    messages.OnDestroy();
    DestroyWindowAndRenderer();
    std::lock_guard<std::mutex> guard(m_lock);
    return m_result;
}

void SdlWindow::DispatchEvent(const SDL_Event& e, WindowMessages& messages)
{
    ++m_activity;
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
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: {
        // The texture may have lost its pixels: upload the whole frame again.
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_changedTop = 0;
            m_changedBottom = m_height;
        }
        RenderPendingFrame();
        break;
    }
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
}
