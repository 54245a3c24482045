#include "platform/MidiCheck.h"

#include <fluidsynth.h>

#include <cstdio>
#include <mutex>
#include <set>

// FluidSynth's own loader judges the music on the desktop.

namespace {

// The probe's thread collects FluidSynth's errors here instead of printing them.
thread_local std::string* t_collected = nullptr;

void LogOnce(int level, const char* message, void*)
{
    if (level > FLUID_ERR || !message)
        return;
    if (t_collected) {
        if (!t_collected->empty())
            *t_collected += "; ";
        *t_collected += message;
        return;
    }
    static std::mutex lock;
    static std::set<std::string> said;
    std::lock_guard<std::mutex> guard(lock);
    if (said.insert(message).second)
        std::fprintf(stderr, "corvan: the synthesizer says: %s\n", message);
}

} // namespace

void QuietSynthesizerLog()
{
    fluid_set_log_function(FLUID_PANIC, LogOnce, nullptr);
    fluid_set_log_function(FLUID_ERR, LogOnce, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

std::optional<std::string> SynthRefusal(std::span<const uint8_t> midi)
{
    QuietSynthesizerLog();
    std::string errors;
    t_collected = &errors;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = settings ? new_fluid_synth(settings) : nullptr;
    fluid_player_t* player = synth ? new_fluid_player(synth) : nullptr;
    bool plays = false;
    if (player && fluid_player_add_mem(player, midi.data(), midi.size()) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        // The player loads its file at its first tick, which rendering a few samples runs.
        float left[64], right[64];
        fluid_synth_write_float(synth, 64, left, 0, 1, right, 0, 1);
        // A load error stops the player at once. Some files load without a word and yet give
        // nothing to play (more tracks than it takes): no ticks at all.
        plays = fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && fluid_player_get_total_ticks(player) > 0;
        fluid_player_stop(player);
    }
    if (player)
        delete_fluid_player(player);
    if (synth)
        delete_fluid_synth(synth);
    if (settings)
        delete_fluid_settings(settings);
    t_collected = nullptr;
    if (plays)
        return std::nullopt;
    return errors.empty() ? std::string("it loads nothing it can play") : errors;
}
