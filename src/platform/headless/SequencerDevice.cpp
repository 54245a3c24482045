/*
 * Interprets text commands such as open, play, seek and close for one music sequencer, on top of
 * hooks a subclass supplies for loading, timing and logging. SendString and Poll hold m_lock while
 * they settle a finished play and change state, and the notification codes they produce are only
 * queued. DeliverQueued hands those codes to the handler after m_lock is released, so a handler
 * may send further commands. The end of play is noticed only when a command or Poll arrives.
 */
#include "platform/headless/SequencerDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"

namespace {

// Only ASCII letters are folded; every other byte, including those of multibyte characters, passes
// through unchanged.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool HasWord(const std::vector<std::string>& words, size_t from, std::string_view word)
{
    for (size_t i = from; i < words.size(); ++i)
        if (Lower(words[i]) == word)
            return true;
    return false;
}

bool ParseNumber(const std::string& word, uint32_t& value)
{
    // At most nine decimal digits, so the value always fits in uint32_t; signs, spaces and empty
    // words are refused.
    if (word.empty() || word.size() > 9 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = static_cast<uint32_t>(std::strtoul(word.c_str(), nullptr, 10));
    return true;
}

} // namespace

// Splits on spaces and tabs. A word that opens with a quote runs to the next quote or to the end
// and keeps its spaces, so play "a b.mid" from 0 gives play, a b.mid, from and 0. A quote inside a
// word is kept as text.
std::vector<std::string> SplitCommandWords(std::string_view command)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < command.size()) {
        if (command[i] == ' ' || command[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (command[i] == '"') {
            size_t end = command.find('"', i + 1);
            if (end == std::string_view::npos)
                end = command.size();
            word.assign(command.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = command.find_first_of(" \t", i);
            if (end == std::string_view::npos)
                end = command.size();
            word.assign(command.substr(i, end - i));
            i = end;
        }
        words.push_back(std::move(word));
    }
    return words;
}

uint32_t SequencerDevice::SendString(std::string_view command, std::string* reply, size_t replySize,
                                     bool notifyWindow)
{
    uint32_t error;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Settling a due end first means the command sees the stopped state, with the position at
        // the end.
        CheckEndLocked();
        std::string answer;
        // An injected failure replaces the command entirely, so it changes no state.
        error = InjectedError(command);
        if (error == 0)
            error = Execute(SplitCommandWords(command), answer, notifyWindow);
        if (error != 0)
            answer.clear();
        // Room is left for a terminator, as with a fixed C buffer: replySize 4 turns playing into
        // pla, and replySize 0 gives nothing.
        if (reply)
            reply->assign(answer.substr(0, replySize > 0 ? replySize - 1 : 0));
        NoteCommand(command, error, answer, notifyWindow);
    }
    // Runs after the lock is released and delivers codes from this command and from any end
    // settled above.
    DeliverQueued();
    return error;
}

std::string SequencerDevice::ErrorText(uint32_t error)
{
    switch (error) {
    case 0: return "The command completed.";
    case kMusicErrUnrecognizedKeyword: return "The command has a keyword the sequencer does not know.";
    case kMusicErrUnrecognizedCommand: return "The sequencer does not know this command.";
    case kMusicErrHardware: return "The sequencer reported a device error.";
    case kMusicErrInvalidDeviceName: return "No sequencer is open under that name.";
    case kMusicErrOutOfMemory: return "Not enough memory for the sequencer.";
    case kMusicErrFileNotFound: return "The music file was not found.";
    case kMusicErrDeviceNotReady: return "The sequencer is not ready.";
    case kMusicErrDuplicateAlias: return "That name is already used by an open sequencer.";
    case kMusicErrInvalidFile: return "The file is not a MIDI file the sequencer can play.";
    default: return "Unknown sequencer error " + std::to_string(error) + ".";
    }
}

void SequencerDevice::SetNotifyHandler(MusicNotifyHandler handler)
{
    std::lock_guard<std::mutex> guard(m_handlerLock);
    m_handler = std::move(handler);
}

void SequencerDevice::Poll()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        CheckEndLocked();
    }
    DeliverQueued();
}

uint32_t SequencerDevice::Execute(const std::vector<std::string>& words, std::string& reply, bool notifyWindow)
{
    if (words.empty())
        return kMusicErrUnrecognizedCommand;
    // Open is checked first because it needs no open device; every other known verb needs the
    // device open, with the alias as its second word, compared in lower case.
    std::string verb = Lower(words[0]);
    if (verb == "open")
        return Open(words, notifyWindow);
    if (verb != "seek" && verb != "play" && verb != "status" && verb != "capability" && verb != "stop" && verb != "close")
        return kMusicErrUnrecognizedCommand;
    if (words.size() < 2 || !m_open || Lower(words[1]) != m_alias)
        return kMusicErrInvalidDeviceName;
    if (verb == "seek")
        return Seek(words, notifyWindow);
    if (verb == "play")
        return Play(words, notifyWindow);
    if (verb == "status")
        return Status(words, reply);
    if (verb == "capability")
        return Capability(words, reply);
    // Stop and close notify only when the caller allows window notices and the command contains
    // notify.
    if (verb == "stop")
        return Stop(notifyWindow && HasWord(words, 2, "notify"));
    return Close(notifyWindow && HasWord(words, 2, "notify"));
}

uint32_t SequencerDevice::Open(const std::vector<std::string>& words, bool notifyWindow)
{
    if (words.size() < 2)
        return kMusicErrUnrecognizedCommand;
    std::string type = "sequencer";
    // The alias defaults to the file name as given, lower-cased; type and alias each take the next
    // word, and wait and shareable are accepted with no effect here.
    std::string alias = Lower(words[1]);
    for (size_t i = 2; i < words.size(); ++i) {
        std::string w = Lower(words[i]);
        if ((w == "type" || w == "alias") && i + 1 < words.size()) {
            (w == "type" ? type : alias) = Lower(words[++i]);
        } else if (w != "notify" && w != "wait" && w != "shareable") {
            return kMusicErrUnrecognizedKeyword;
        }
    }
    if (type != "sequencer")
        return kMusicErrInvalidDeviceName;
    // Only one file can be open: reopening the same alias gives a duplicate-alias error, and any
    // other name gives a hardware error.
    if (m_open)
        return alias == m_alias ? kMusicErrDuplicateAlias : kMusicErrHardware;
    std::string file = ResolveGameFile(words[1]);
    if (file.empty())
        return kMusicErrFileNotFound;
    m_refusal.clear();
    if (uint32_t error = LoadFile(words[1], file)) {
        // Said once per file, in the frame and on stderr, however often the game asks for it.
        if (error == kMusicErrInvalidFile && m_refused.insert(words[1]).second)
            ShowErrorBox("音楽ファイルを再生できません。" + words[1] + "\n" +
                         (m_refusal.empty() ? std::string("not a MIDI file the synthesizer can play") : m_refusal));
        return error;
    }
    m_open = true;
    m_alias = alias;
    m_mode = Mode::Stopped;
    m_positionMs = 0;
    CompleteAtOnce(notifyWindow, HasWord(words, 2, "notify"));
    return 0;
}

uint32_t SequencerDevice::Seek(const std::vector<std::string>& words, bool notifyWindow)
{
    if (words.size() < 4 || Lower(words[2]) != "to")
        return kMusicErrUnrecognizedKeyword;
    std::string where = Lower(words[3]);
    uint32_t target = 0;
    if (where == "start")
        target = 0;
    else if (where == "end")
        target = LengthMs();
    else if (!ParseNumber(where, target))
        return kMusicErrUnrecognizedKeyword;
    // Seeking while playing stops play first, which aborts any pending play notice; the target is
    // then clamped to the length.
    HaltIfPlaying();
    m_positionMs = std::min(target, LengthMs());
    CompleteAtOnce(notifyWindow, HasWord(words, 4, "notify"));
    return 0;
}

uint32_t SequencerDevice::Play(const std::vector<std::string>& words, bool notifyWindow)
{
    uint32_t from = m_positionMs;
    for (size_t i = 2; i < words.size(); ++i) {
        std::string w = Lower(words[i]);
        if (w == "from" && i + 1 < words.size()) {
            if (!ParseNumber(words[++i], from))
                return kMusicErrUnrecognizedKeyword;
        } else if (w != "notify" && w != "wait") {
            return kMusicErrUnrecognizedKeyword;
        }
    }
    bool wantsNotify = HasWord(words, 2, "notify");
    // A notice still waiting from an earlier play ends now: superseded if this play asks to
    // notify, aborted otherwise.
    if (m_notifyPending)
        EndNotification(wantsNotify ? kNotifySuperseded : kNotifyAborted);
    if (m_mode == Mode::Playing)
        m_positionMs = StopPlay();
    from = std::min(from, LengthMs());
    if (!StartPlay(from)) {
        m_mode = Mode::Stopped;
        return kMusicErrHardware;
    }
    m_mode = Mode::Playing;
    m_positionMs = from;
    // Only a play that both asked for notify and may notify the window waits for its end.
    m_notifyPending = wantsNotify && notifyWindow;
    return 0;
}

uint32_t SequencerDevice::Status(const std::vector<std::string>& words, std::string& reply)
{
    if (words.size() < 3)
        return kMusicErrUnrecognizedKeyword;
    std::string item = Lower(words[2]);
    // ready always answers true; only capability can play consults CanPlayNow.
    if (item == "mode")
        reply = m_mode == Mode::Playing ? "playing" : "stopped";
    else if (item == "length")
        reply = std::to_string(LengthMs());
    else if (item == "ready")
        reply = "true";
    else
        return kMusicErrUnrecognizedKeyword;
    return 0;
}

uint32_t SequencerDevice::Capability(const std::vector<std::string>& words, std::string& reply)
{
    if (words.size() < 4 || Lower(words[2]) != "can")
        return kMusicErrUnrecognizedKeyword;
    std::string what = Lower(words[3]);
    if (what == "play")
        reply = CanPlayNow() ? "true" : "false";
    else if (what == "record" || what == "save" || what == "eject")
        reply = "false";
    else
        return kMusicErrUnrecognizedKeyword;
    return 0;
}

uint32_t SequencerDevice::Stop(bool notifyWindow)
{
    HaltIfPlaying();
    CompleteAtOnce(notifyWindow, notifyWindow);
    return 0;
}

uint32_t SequencerDevice::Close(bool notifyWindow)
{
    HaltIfPlaying();
    if (m_notifyPending)
        EndNotification(kNotifyAborted);
    UnloadFile();
    m_open = false;
    m_alias.clear();
    m_positionMs = 0;
    if (notifyWindow)
        m_queued.push_back(kNotifySuccessful);
    return 0;
}

void SequencerDevice::EndNotification(int code)
{
    m_notifyPending = false;
    m_queued.push_back(code);
}

void SequencerDevice::CompleteAtOnce(bool notifyWindow, bool wantsNotify)
{
    // A command that finishes at once and asks for notify supersedes a pending play notice, even
    // when it may not notify the window itself.
    if (!wantsNotify)
        return;
    if (m_notifyPending)
        EndNotification(kNotifySuperseded);
    if (notifyWindow)
        m_queued.push_back(kNotifySuccessful);
}

void SequencerDevice::HaltIfPlaying()
{
    if (m_mode != Mode::Playing)
        return;
    // The stop position is kept so that a later play without from resumes there.
    m_positionMs = StopPlay();
    m_mode = Mode::Stopped;
    if (m_notifyPending)
        EndNotification(kNotifyAborted);
}

void SequencerDevice::CheckEndLocked()
{
    // Callers hold m_lock. A play that has run its length stops at the end, and its pending notice
    // reports success.
    if (m_mode != Mode::Playing || !PlayHasEnded())
        return;
    StopPlay();
    m_mode = Mode::Stopped;
    m_positionMs = LengthMs();
    if (m_notifyPending)
        EndNotification(kNotifySuccessful);
}

void SequencerDevice::DeliverQueued()
{
    std::vector<int> codes;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Swapping empties the queue in one step under the lock, so codes queued by commands the
        // handler sends are delivered by those commands' own calls.
        codes.swap(m_queued);
        for (int code : codes)
            NoteNotify(code);
    }
    if (codes.empty())
        return;
    MusicNotifyHandler handler;
    {
        std::lock_guard<std::mutex> guard(m_handlerLock);
        // The handler is copied so that it runs with neither lock held.
        handler = m_handler;
    }
    if (handler)
        for (int code : codes)
            handler(code);
}
