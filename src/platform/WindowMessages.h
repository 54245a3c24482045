#pragma once

// The messages a window delivers to the game object, one call per message, always on the
// window's own thread. Virtual-key numbers are the game's: Enter 13, Ctrl 17, Esc 27; the
// keys our own features use follow the same numbering.
class WindowMessages {
public:
    static constexpr int kKeyEnter = 13;
    static constexpr int kKeyControl = 17;
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeyPageUp = 0x21;
    static constexpr int kKeyPageDown = 0x22;
    static constexpr int kKeyLeft = 0x25;
    static constexpr int kKeyUp = 0x26;
    static constexpr int kKeyRight = 0x27;
    static constexpr int kKeyDown = 0x28;
    static constexpr int kKeyA = 'A';
    static constexpr int kKeyS = 'S';
    // Digits and letters are their characters ('0', 'A'), as on Windows; these are the rest of
    // what typing into our panels needs.
    static constexpr int kKeyBackspace = 0x08;
    static constexpr int kKeyEquals = 0xBB;
    static constexpr int kKeyMinus = 0xBD;
    static constexpr int kKeyPeriod = 0xBE;
    static constexpr int kKeyF1 = 0x70;
    static constexpr int kKeyF5 = 0x74;
    static constexpr int kKeyF8 = 0x77;
    static constexpr int kKeyF9 = 0x78;
    static constexpr int kKeyF11 = 0x7A;
    static constexpr int kKeyF12 = 0x7B;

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
    // The system close command (the window's close button): false keeps the window open (the
    // game asks first); true goes on to OnClose and the end of the dialog.
    virtual bool OnCloseRequest() { return true; }
    virtual void OnClose() = 0;    // the system close command
    virtual void OnDestroy() = 0;  // the window is going away
    virtual void OnMusicNotify(int code) = 0;
    // Wheel steps: positive away from the player (up), negative toward.
    virtual void OnMouseWheel(int /*steps*/) {}
};
