/*
 * Keeps which lines of which script were read, as a set of line numbers per script name, and turns
 * it to and from a file. Encode writes the magic header, then for each script its name and its
 * lines packed into runs of consecutive numbers, then an FNV-1a checksum of everything before it.
 * Decode checks header and sum before parsing, bounds names and positions, and replaces the marks
 * only when the whole file parsed. Load reads with a size cap and leaves the marks empty on any
 * failure; Save writes atomically.
 */
#include "comforts/ReadMarks.h"

#include <cstdio>
#include <cstring>

#include "data/AtomicFile.h"
#include "platform/FileReader.h"

namespace {

constexpr char kMagic[] = "CVREAD1\n";
constexpr size_t kMagicSize = sizeof kMagic - 1;
// More positions than any story has lines: a file claiming them is damaged, not read. Every
// name counts as one too, so a file of millions of names without positions is refused as soon.
constexpr uint64_t kMaxPositions = 1u << 22;
// The game reads seven scripts; a file naming many more was not written by it.
constexpr uint32_t kMaxScripts = 64;
// Name sizes are stored in two bytes; Decode refuses any name longer than this.
constexpr uint32_t kMaxScriptName = 255;
// What the most a file may hold takes stored (every position a run of its own); a larger file
// is not read at all.
constexpr size_t kMaxReadMarksBytes =
    sizeof kMagic - 1 + size_t(kMaxScripts) * (2 + kMaxScriptName + 4) + size_t(kMaxPositions) * 8 + 4;

uint32_t Fnv1a(const uint8_t* data, size_t size)
{
    // The 32-bit FNV-1a offset basis and prime; Decode recomputes the same sum over all bytes but
    // the last four.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

// Writes the low `bytes` bytes of v, least significant first; Reader::Get reads them back in the
// same order.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Get(uint32_t& v, int bytes)
    {
        // m_at never passes m_size, so this difference cannot wrap and a short buffer fails
        // without reading.
        if (m_size - m_at < size_t(bytes))
            return false;
        v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint32_t(m_data[m_at++]) << (8 * i);
        return true;
    }
    bool GetText(std::string& text, size_t n)
    {
        if (m_size - m_at < n)
            return false;
        text.assign(reinterpret_cast<const char*>(m_data + m_at), n);
        m_at += n;
        return true;
    }
    bool AtEnd() const { return m_at == m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

bool ReadMarks::Contains(const std::string& script, int32_t line) const
{
    auto it = m_lines.find(script);
    return it != m_lines.end() && it->second.count(line) != 0;
}

bool ReadMarks::Add(const std::string& script, int32_t line)
{
    // True only when the line was new; a duplicate leaves the set unchanged.
    return m_lines[script].insert(line).second;
}

std::vector<uint8_t> ReadMarks::Encode() const
{
    std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
    for (const auto& [name, lines] : m_lines) {
        std::vector<std::pair<int32_t, uint32_t>> runs;
        for (int32_t line : lines) {
            if (!runs.empty() && int64_t(runs.back().first) + runs.back().second == line)
                ++runs.back().second;
            else
                runs.push_back({line, 1});
        }
        // Per script: a two-byte name size, the name, a four-byte run count, then each run's first
        // line and count in four bytes each.
        Put(out, uint32_t(name.size()), 2);
        out.insert(out.end(), name.begin(), name.end());
        Put(out, uint32_t(runs.size()), 4);
        for (const auto& [first, count] : runs) {
            Put(out, uint32_t(first), 4);
            Put(out, count, 4);
        }
    }
    // The checksum covers the header and every script, so any changed byte before it makes Decode
    // fail.
    Put(out, Fnv1a(out.data(), out.size()), 4);
    return out;
}

bool ReadMarks::Decode(const std::vector<uint8_t>& bytes, std::string* why)
{
    std::string ignored;
    // why is optional; reason writes into a local when it is null, so the code below never checks
    // it.
    std::string& reason = why ? *why : ignored;
    m_lines.clear();
    // Every early false below keeps this reason unless a limit check replaces it.
    reason = "is damaged";
    if (bytes.size() < kMagicSize + 4 || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0)
        return false;
    const size_t body = bytes.size() - 4;
    uint32_t sum = 0;
    Reader tail(bytes.data() + body, 4);
    tail.Get(sum, 4);
    if (sum != Fnv1a(bytes.data(), body))
        return false;
    // Parsing covers only the bytes between header and checksum; the entries must end exactly
    // there, or a read fails.
    Reader in(bytes.data() + kMagicSize, body - kMagicSize);
    // Filled into a local map so that a failure halfway leaves m_lines empty, as cleared above.
    std::map<std::string, std::set<int32_t>> lines;
    uint64_t total = 0;
    uint32_t names = 0;
    while (!in.AtEnd()) {
        uint32_t nameSize = 0, runs = 0;
        std::string name;
        if (!in.Get(nameSize, 2) || !in.GetText(name, nameSize) || !in.Get(runs, 4))
            return false;
        if (++names > kMaxScripts || nameSize > kMaxScriptName || ++total > kMaxPositions) {
            reason = "names more than " + std::to_string(kMaxScripts) + " scripts or " + std::to_string(kMaxPositions) +
                     " positions";
            return false;
        }
        // A name seen twice merges its runs into the same set, and repeated positions collapse.
        std::set<int32_t>& set = lines[name];
        for (uint32_t r = 0; r < runs; ++r) {
            uint32_t first = 0, count = 0;
            // A run past the int range is no position of any script.
            if (!in.Get(first, 4) || !in.Get(count, 4) || int64_t(int32_t(first)) + count > INT32_MAX)
                return false;
            // Checked before the run expands, so a huge count is refused without inserting any of
            // its positions.
            if ((total += count) > kMaxPositions) {
                reason = "names more than " + std::to_string(kMaxPositions) + " positions";
                return false;
            }
            // The range check above keeps first + k inside int32: first 2147483646 passes with
            // count 1 and is refused with count 2.
            for (uint32_t k = 0; k < count; ++k)
                set.insert(int32_t(first) + int32_t(k));
        }
    }
    m_lines = std::move(lines);
    return true;
}

void ReadMarks::Load(const std::filesystem::path& path)
{
    m_lines.clear();
    std::vector<uint8_t> bytes;
    const FileReadResult read = ReadRegularFile(path, kMaxReadMarksBytes, bytes);
    // A missing file leaves no marks and prints nothing; any other failure is reported on stderr.
    if (read.status == FileReadStatus::kMissing)
        return;
    if (!read.Ok()) {
        std::fprintf(stderr, "corvan: %s %s; no text counts as read\n", path.string().c_str(), read.why.c_str());
        return;
    }
    std::string why;
    // Decode has already cleared the marks, so a damaged file leaves no line counted as read.
    if (!Decode(bytes, &why))
        std::fprintf(stderr, "corvan: %s %s; no text counts as read\n", path.string().c_str(), why.c_str());
}

bool ReadMarks::Save(const std::filesystem::path& path, std::string* why) const
{
    const std::vector<uint8_t> bytes = Encode();
    // why receives the write's failure reason; the marks themselves never change here.
    return WriteFileAtomically(path, bytes.data(), bytes.size(), why);
}
