#pragma once

class ModeContext;

// One mode of the mode machine. Handle returns true after PushMode or SetNextEvent to be called
// again at once with the event it set, false to wait for the next input.
class ModeHandler {
public:
    explicit ModeHandler(ModeContext& context) : m_ctx(context) {}
    virtual ~ModeHandler() = default;
    ModeHandler(const ModeHandler&) = delete;
    ModeHandler& operator=(const ModeHandler&) = delete;

    virtual bool Handle(int x, int y, int event) = 0;

protected:
    // The item highlighted in the active panel when a click came, after the select sound;
    // 0, without a sound, when no panel is active or nothing in it is highlighted.
    int TakeClickedItem();
    // Copies the whole picture of a slot onto the back buffer at its top-left corner.
    void CopySlotToBack(int slot);

    ModeContext& m_ctx;
};
