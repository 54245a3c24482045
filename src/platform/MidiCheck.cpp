/*
 * Rewrites MIDI bytes into the standard layout and judges music files. StandardMidi keeps only the
 * MTrk chunks behind a fresh header. MusicKindByMagic names common non-MIDI formats by their first
 * bytes. CheckMidi runs MidiLengthMs, then StandardMidi, then SynthRefusal, and gives the
 * rewritten bytes with the length, or a reason.
 */
#include "platform/MidiCheck.h"

#include "platform/headless/MidiLength.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Callers make sure four bytes are there.
uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

std::optional<std::vector<uint8_t>> StandardMidi(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0)
        return std::nullopt;
    const uint32_t headerLen = Be32(bytes.data() + 4);
    // The size is at least 14 here, so size minus 8 cannot underflow; the whole header must lie
    // inside the file.
    if (headerLen < 6 || headerLen > bytes.size() - 8)
        return std::nullopt;
    std::vector<uint8_t> tracks;
    uint32_t count = 0;
    size_t at = 8 + headerLen;
    // A chunk needs its 8-byte tag and length; fewer trailing bytes than that are ignored.
    while (bytes.size() - at >= 8) {
        const uint32_t len = Be32(bytes.data() + at + 4);
        const size_t body = at + 8;
        // A chunk claiming more than remains is cut to what remains. For example, a length of 100
        // with 40 bytes left keeps 40, writes 40 as its length, and the break below ends the scan.
        const size_t usable = std::min<size_t>(len, bytes.size() - body);
        // Chunks other than MTrk are stepped over unchanged; the count stops at 0xFFFF because the
        // header field holds 16 bits.
        if (std::memcmp(bytes.data() + at, "MTrk", 4) == 0 && count < 0xFFFF) {
            tracks.insert(tracks.end(), bytes.begin() + long(at), bytes.begin() + long(at + 4));
            PutBe32(tracks, uint32_t(usable));
            tracks.insert(tracks.end(), bytes.begin() + long(body), bytes.begin() + long(body + usable));
            ++count;
        }
        if (usable < len)
            break;
        at = body + len;
    }
    if (count == 0)
        return std::nullopt;
    // The header length is always written as 6, so any extra header bytes of the input are
    // dropped.
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    // A single track keeps the input's format field; more than one forces format 1. Bytes 12 and
    // 13, the time division, are copied as they are.
    const uint16_t format = count > 1 ? 1 : uint16_t((bytes[8] << 8) | bytes[9]);
    out.insert(out.end(), {uint8_t(format >> 8), uint8_t(format), uint8_t(count >> 8), uint8_t(count),
                           bytes[12], bytes[13]});
    out.insert(out.end(), tracks.begin(), tracks.end());
    return out;
}

std::string MusicKindByMagic(std::span<const uint8_t> bytes)
{
    // At most 12 bytes are looked at; the RIFF tests need all 12, to see the form type at offset
    // 8.
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 12));
    if (head.substr(0, 4) == "MThd")
        return "";
    if (head.substr(0, 4) == "OggS")
        return "OGG";
    if (head.substr(0, 4) == "RIFF" && head.size() >= 12 && head.substr(8, 4) == "WAVE")
        return "RIFF WAVE";
    if (head.substr(0, 4) == "RIFF" && head.size() >= 12 && head.substr(8, 4) == "RMID")
        return "RIFF MIDI (RMID)";
    if (head.substr(0, 4) == "fLaC")
        return "FLAC";
    // The MP3 test also accepts a bare frame sync: 0xFF followed by a byte with its top three bits
    // set.
    if (head.substr(0, 3) == "ID3" || (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0))
        return "MP3";
    if (head.substr(0, 4) == "IMPM")
        return "Impulse Tracker module";
    return "";
}

std::optional<PlayableMidi> CheckMidi(std::span<const uint8_t> bytes, std::string& why)
{
    const std::optional<uint32_t> length = MidiLengthMs(bytes);
    // StandardMidi is only tried when our own reader gives a length, so a file either reader
    // rejects is named by its magic.
    std::optional<std::vector<uint8_t>> standard = length ? StandardMidi(bytes) : std::nullopt;
    if (!standard) {
        const std::string kind = MusicKindByMagic(bytes);
        // For example, Ogg bytes give "not a MIDI file: this is OGG data".
        why = kind.empty() ? "not a MIDI file" : "not a MIDI file: this is " + kind + " data";
        return std::nullopt;
    }
    if (std::optional<std::string> refusal = SynthRefusal(*standard)) {
        why = "the synthesizer refuses it: " + *refusal;
        return std::nullopt;
    }
    return PlayableMidi{std::move(*standard), *length};
}
