#pragma once

// The messages a window delivers to the game object, one call per message, always on the
// window's own thread. Virtual-key numbers are the game's: Enter 13, Ctrl 17, Esc 27.
class WindowMessages {
public:
    static constexpr int kKeyEnter = 13;
    static constexpr int kKeyControl = 17;
    static constexpr int kKeyEscape = 27;

    virtual ~WindowMessages() = default;

    virtual bool OnCreate() = 0;  // false refuses the window and ends the program
    virtual void OnPaint() = 0;
    virtual void OnMove(int x, int y) = 0;
    virtual void OnLButtonDown(int x, int y) = 0;
    virtual void OnRButtonDown(int x, int y) = 0;
    virtual void OnMouseMove(int x, int y) = 0;
    virtual void OnKeyDown(int key) = 0;
    virtual void OnKeyUp(int key) = 0;
    virtual void OnTimer(int id) = 0;
    virtual void OnClose() = 0;    // the system close command
    virtual void OnDestroy() = 0;  // the window is going away
    virtual void OnMusicNotify(int code) = 0;
};
