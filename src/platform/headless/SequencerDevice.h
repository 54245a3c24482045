#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MusicDevice.h"

// The command-string side of a MIDI sequencer, shared by the SDL and the headless device:
// parses the commands, keeps the alias, the mode and the pending notification, and leaves the
// sound itself to the hooks below. Files are game paths, found through GameFiles().
class SequencerDevice : public MusicDevice {
public:
    uint32_t SendString(std::string_view command, std::string* reply, size_t replySize,
                        bool notifyWindow) override;
    std::string ErrorText(uint32_t error) override;
    void SetNotifyHandler(MusicNotifyHandler handler) override;
    void Poll() override;

protected:
    // Hooks, all called with m_lock held.
    // Loads a file for the open command: 0, kMusicErrInvalidFile or another error.
    virtual uint32_t LoadFile(const std::string& gamePath, const std::filesystem::path& file) = 0;
    virtual void UnloadFile() = 0;
    // Starts the loaded file at a position; false when the device cannot play it.
    virtual bool StartPlay(uint32_t fromMs) = 0;
    // Stops and returns the position reached.
    virtual uint32_t StopPlay() = 0;
    virtual uint32_t LengthMs() = 0;
    // Whether a started play has reached its end by itself.
    virtual bool PlayHasEnded() = 0;
    // An error to answer instead of carrying the command out (tests make devices fail).
    virtual uint32_t InjectedError(std::string_view /*command*/) { return 0; }
    // Whether "capability ... can play" answers "true" now.
    virtual bool CanPlayNow() { return true; }
    // Every command with its outcome, and every notification delivered, for devices that
    // keep a record.
    virtual void NoteCommand(std::string_view /*command*/, uint32_t /*error*/, std::string_view /*reply*/,
                             bool /*notifyWindow*/) {}
    virtual void NoteNotify(int /*code*/) {}

    std::mutex m_lock;
    // Why the last LoadFile answered kMusicErrInvalidFile, in words.
    std::string m_refusal;
    // Music files shorter than this still loop no faster: a file of no length would otherwise
    // restart at every pass.
    static constexpr uint32_t kShortestLoopMs = 250;

private:
    enum class Mode { Stopped, Playing };

    uint32_t Execute(const std::vector<std::string>& words, std::string& reply, bool notifyWindow);
    uint32_t Open(const std::vector<std::string>& words, bool notifyWindow);
    uint32_t Seek(const std::vector<std::string>& words, bool notifyWindow);
    uint32_t Play(const std::vector<std::string>& words, bool notifyWindow);
    uint32_t Status(const std::vector<std::string>& words, std::string& reply);
    uint32_t Capability(const std::vector<std::string>& words, std::string& reply);
    uint32_t Stop(bool notifyWindow);
    uint32_t Close(bool notifyWindow);

    // Ends the pending notification with a code (delivered after the lock is released).
    void EndNotification(int code);
    void CompleteAtOnce(bool notifyWindow, bool wantsNotify);
    void HaltIfPlaying();
    void CheckEndLocked();
    void DeliverQueued();

    MusicNotifyHandler m_handler;
    std::mutex m_handlerLock;
    bool m_open = false;
    std::string m_alias;
    Mode m_mode = Mode::Stopped;
    uint32_t m_positionMs = 0;
    bool m_notifyPending = false;
    std::vector<int> m_queued;
    std::set<std::string> m_refused;
};

// Splits a command string into words; a double-quoted word keeps its spaces.
std::vector<std::string> SplitCommandWords(std::string_view command);
