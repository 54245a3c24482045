#pragma once

// A feature of ours beside the game's rules (the history, auto and skip, settings, quick save,
// test play...). The window object offers it keys and wheel steps that no open overlay used,
// before the game sees them, and tells it after each dispatch so it can watch what the modes
// did without the modes knowing it. A layer never changes a rule of the game.
class GameLayer {
public:
    virtual ~GameLayer() = default;

    // True when the layer used the key (the game then does not see it).
    virtual bool OnKeyDown(int /*key*/) { return false; }
    virtual bool OnKeyUp(int /*key*/) { return false; }
    virtual bool OnWheel(int /*steps*/) { return false; }
    // A left click (or Enter) that no open overlay used, before the game sees it; true when the
    // layer used it.
    virtual bool OnClick(int /*x*/, int /*y*/) { return false; }
    // Before the game handles Esc or the window's close: true when the layer took over (it asks
    // first, say); the game then goes on as if nothing was pressed.
    virtual bool OnQuitRequest(bool /*fromWindowClose*/) { return false; }
    // After every dispatch of an input or a worker pass, under the game lock.
    virtual void AfterDispatch() {}
    // Once per worker pass before the game's tick; true holds that tick back from the mode
    // (auto mode turns a waiting line into a click, say, by dispatching it itself).
    virtual bool BeforeTick() { return false; }
};
