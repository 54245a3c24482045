// Writes the demo game's music and sound effects: a few short General MIDI pieces and wave
// effects, composed here from chord progressions and simple envelopes.
// Usage: corvan-demo-music DEMO_DIR   (writes DEMO_DIR/MUSIC/...)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kDivision = 480;  // ticks per quarter note

struct Event {
    uint32_t tick;
    int order;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> bytes;
};

class Song {
public:
    explicit Song(int bpm) : m_usPerQuarter(60000000 / bpm) {}

    void Program(int channel, int program)
    {
        m_events.push_back({0, 0, {uint8_t(0xC0 | channel), uint8_t(program)}});
    }
    void Volume(int channel, int volume)
    {
        m_events.push_back({0, 0, {uint8_t(0xB0 | channel), 7, uint8_t(volume)}});
    }
    void Note(int channel, uint32_t tick, uint32_t length, int key, int velocity)
    {
        m_events.push_back({tick, 2, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)}});
        m_events.push_back({tick + length, 1, {uint8_t(0x80 | channel), uint8_t(key), 0}});
        m_end = std::max(m_end, tick + length);
    }
    void Save(const std::filesystem::path& path) const
    {
        std::vector<Event> events = m_events;
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03, uint8_t(m_usPerQuarter >> 16),
                                      uint8_t(m_usPerQuarter >> 8), uint8_t(m_usPerQuarter)};
        uint32_t last = 0;
        for (const Event& e : events) {
            PutVlq(track, e.tick - last);
            last = e.tick;
            track.insert(track.end(), e.bytes.begin(), e.bytes.end());
        }
        // Ends on the last beat of the final bar, so the loop restarts in time.
        uint32_t bar = 4 * kDivision;
        uint32_t end = (m_end + bar - 1) / bar * bar;
        PutVlq(track, end - last);
        track.insert(track.end(), {0xFF, 0x2F, 0x00});

        std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, kDivision >> 8, kDivision & 0xFF,
                                     'M', 'T', 'r', 'k'};
        for (int i = 3; i >= 0; --i)
            file.push_back(uint8_t(track.size() >> (8 * i)));
        file.insert(file.end(), track.begin(), track.end());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }

private:
    static void PutVlq(std::vector<uint8_t>& out, uint32_t v)
    {
        uint8_t bytes[5];
        int n = 0;
        bytes[n++] = v & 0x7F;
        while (v >>= 7)
            bytes[n++] = uint8_t(0x80 | (v & 0x7F));
        while (n)
            out.push_back(bytes[--n]);
    }

    uint32_t m_usPerQuarter;
    uint32_t m_end = 0;
    std::vector<Event> m_events;
};

// A chord as its root key and the intervals of a major or minor triad.
struct Chord {
    int root;
    bool minor;
    int Third() const { return root + (minor ? 3 : 4); }
    int Fifth() const { return root + 7; }
};

constexpr uint32_t Q = kDivision;
constexpr uint32_t Bar = 4 * Q;

// Pad chords, a bass on the root and an arpeggiated melody over a progression, one bar each.
void Accompany(Song& song, const std::vector<Chord>& chords, int padVelocity, int bassVelocity)
{
    for (size_t i = 0; i < chords.size(); ++i) {
        const Chord& c = chords[i];
        uint32_t at = uint32_t(i) * Bar;
        for (int key : {c.root + 12, c.Third() + 12, c.Fifth() + 12})
            song.Note(1, at, Bar - 20, key, padVelocity);
        song.Note(2, at, Q * 2 - 20, c.root - 12, bassVelocity);
        song.Note(2, at + 2 * Q, Q * 2 - 20, c.Fifth() - 12, bassVelocity - 10);
    }
}

void Title(const std::filesystem::path& dir)
{
    Song song(88);
    song.Program(0, 0);    // piano
    song.Program(1, 48);   // strings
    song.Program(2, 32);   // acoustic bass
    song.Volume(1, 70);
    // C  Am  F  G  C  Am  Dm  G
    std::vector<Chord> chords = {{60, false}, {57, true}, {53, false}, {55, false},
                                 {60, false}, {57, true}, {50, true},  {55, false}};
    Accompany(song, chords, 50, 80);
    // Melody: chord tones rising then falling, an eighth-note line with a held last note.
    for (size_t i = 0; i < chords.size(); ++i) {
        const Chord& c = chords[i];
        int line[] = {c.root + 12, c.Third() + 12, c.Fifth() + 12, c.root + 24, c.Fifth() + 12, c.Third() + 12};
        uint32_t at = uint32_t(i) * Bar;
        for (int n = 0; n < 6; ++n)
            song.Note(0, at + uint32_t(n) * Q / 2, Q / 2 - 10, line[n], 84 - (n % 2) * 10);
        song.Note(0, at + 3 * Q, Q - 20, c.root + 12 + (i % 2 ? 2 : 4), 78);
    }
    song.Save(dir / "open.mid");
}

void Scene(const std::filesystem::path& dir)
{
    Song song(72);
    song.Program(0, 73);   // flute
    song.Program(1, 89);   // warm pad
    song.Program(2, 33);   // finger bass
    std::vector<Chord> chords = {{62, false}, {59, true}, {55, false}, {57, false}};
    Accompany(song, chords, 45, 70);
    int melody[] = {74, 76, 78, 81, 79, 78, 76, 74};
    for (size_t i = 0; i < chords.size(); ++i)
        for (int n = 0; n < 2; ++n)
            song.Note(0, uint32_t(i) * Bar + uint32_t(n) * 2 * Q, 2 * Q - 30, melody[i * 2 + n], 72);
    song.Save(dir / "scene.mid");
}

void Battle(const std::filesystem::path& dir)
{
    Song song(150);
    song.Program(0, 30);   // distortion guitar
    song.Program(1, 48);
    song.Program(2, 38);   // synth bass
    // Am  F  G  E
    std::vector<Chord> chords = {{57, true}, {53, false}, {55, false}, {52, false}, {57, true}, {53, false}, {55, false}, {52, false}};
    Accompany(song, chords, 60, 95);
    for (size_t i = 0; i < chords.size(); ++i) {
        const Chord& c = chords[i];
        for (int n = 0; n < 8; ++n) {
            int key = (n % 4 == 3) ? c.Fifth() : (n % 2 ? c.Third() : c.root);
            song.Note(0, uint32_t(i) * Bar + uint32_t(n) * Q / 2, Q / 2 - 30, key, 90);
        }
        for (int beat = 0; beat < 4; ++beat)  // drums: kick on 1 and 3, snare on 2 and 4
            song.Note(9, uint32_t(i) * Bar + uint32_t(beat) * Q, Q / 4, beat % 2 ? 38 : 36, 100);
    }
    song.Save(dir / "battle.mid");
}

// The castle during the command turn: a stately march in F.
void Castle(const std::filesystem::path& dir)
{
    Song song(100);
    song.Program(0, 60);   // french horn
    song.Program(1, 48);
    song.Program(2, 32);
    // F  Dm  Bb  C  F  Bb  C  F
    std::vector<Chord> chords = {{53, false}, {50, true}, {58, false}, {60, false},
                                 {53, false}, {58, false}, {60, false}, {53, false}};
    Accompany(song, chords, 45, 75);
    for (size_t i = 0; i < chords.size(); ++i) {
        const Chord& c = chords[i];
        song.Note(0, uint32_t(i) * Bar, Q + Q / 2 - 20, c.Fifth() + 12, 80);
        song.Note(0, uint32_t(i) * Bar + Q + Q / 2, Q / 2 - 10, c.Third() + 12, 70);
        song.Note(0, uint32_t(i) * Bar + 2 * Q, 2 * Q - 20, c.root + 12 + (i % 2 ? 0 : 12), 76);
    }
    song.Save(dir / "prom.mid");
}

// The dungeon: slow minor pads and a lonely bell line.
void Labyrinth(const std::filesystem::path& dir)
{
    Song song(64);
    song.Program(0, 14);   // tubular bells
    song.Program(1, 95);   // sweep pad
    song.Program(2, 32);
    // Am  Am  Dm  E
    std::vector<Chord> chords = {{57, true}, {57, true}, {50, true}, {52, false}};
    Accompany(song, chords, 40, 60);
    int bells[] = {69, 72, 74, 71};
    for (size_t i = 0; i < chords.size(); ++i)
        song.Note(0, uint32_t(i) * Bar + Q, 2 * Q, bells[i], 58);
    song.Save(dir / "labyrinth.mid");
}

void Fanfare(const std::filesystem::path& dir, bool won)
{
    Song song(won ? 120 : 60);
    song.Program(0, won ? 56 : 71);  // trumpet, or clarinet
    song.Program(1, 48);
    int root = won ? 60 : 57;
    std::vector<int> line = won ? std::vector<int>{60, 64, 67, 72, 67, 72} : std::vector<int>{69, 67, 64, 60};
    uint32_t at = 0;
    for (size_t n = 0; n < line.size(); ++n) {
        uint32_t length = n + 1 == line.size() ? 2 * Q : (won ? Q / 2 : Q);
        song.Note(0, at, length - 20, line[n], 90);
        at += length;
    }
    for (int key : {root, root + (won ? 4 : 3), root + 7})
        song.Note(1, 0, at - 20, key, 55);
    song.Save(dir / (won ? "win.mid" : "lose.mid"));
}

void Put16(std::vector<uint8_t>& b, uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t>& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }

void SaveWave(const std::filesystem::path& path, const std::vector<int16_t>& samples, uint32_t rate)
{
    std::vector<uint8_t> f;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    f.insert(f.end(), {'R', 'I', 'F', 'F'});
    Put32(f, 36 + dataBytes);
    f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, 1);
    Put32(f, rate);
    Put32(f, rate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.insert(f.end(), {'d', 'a', 't', 'a'});
    Put32(f, dataBytes);
    for (int16_t s : samples)
        Put16(f, uint16_t(s));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
}

// Sine partials under an exponential decay with a short attack, so nothing clicks.
std::vector<int16_t> Tone(uint32_t rate, double seconds, const std::vector<std::pair<double, double>>& partials,
                          double decay, double startAt = 0)
{
    const double pi = 3.14159265358979;
    size_t n = size_t(rate * seconds);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate - startAt;
        if (t < 0)
            continue;
        double env = std::min(1.0, t / 0.004) * std::exp(-t * decay);
        double v = 0;
        for (auto [freq, amp] : partials)
            v += amp * std::sin(2 * pi * freq * t);
        out[i] = int16_t(std::clamp(v * env * 12000, -32767.0, 32767.0));
    }
    return out;
}

std::vector<int16_t> Mix(std::vector<int16_t> a, const std::vector<int16_t>& b)
{
    a.resize(std::max(a.size(), b.size()));
    for (size_t i = 0; i < b.size(); ++i)
        a[i] = int16_t(std::clamp(int(a[i]) + int(b[i]), -32767, 32767));
    return a;
}

void Effects(const std::filesystem::path& dir)
{
    constexpr uint32_t rate = 22050;
    // Selection: two quick bright notes a fifth apart.
    SaveWave(dir / "select_se.wav",
             Mix(Tone(rate, 0.09, {{1318.5, 0.8}, {2637, 0.2}}, 40), Tone(rate, 0.16, {{1975.5, 0.7}}, 35, 0.045)), rate);
    // A bell for scene sounds.
    SaveWave(dir / "chime.wav", Tone(rate, 1.2, {{880, 0.7}, {1760, 0.25}, {2640, 0.1}}, 4), rate);
    // A dull hit: a low thump with a quickly fading overtone.
    SaveWave(dir / "hit.wav", Tone(rate, 0.3, {{90, 1.0}, {180, 0.5}, {410, 0.3}}, 18), rate);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvan-demo-music DEMO_DIR\n");
        return 2;
    }
    std::filesystem::path dir = std::filesystem::path(argv[1]) / "MUSIC";
    std::filesystem::create_directories(dir);
    Title(dir);
    Scene(dir);
    Battle(dir);
    Castle(dir);
    Labyrinth(dir);
    Fanfare(dir, true);
    Fanfare(dir, false);
    Effects(dir);
    return 0;
}
