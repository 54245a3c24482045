/*
 * Keeps where a command turn stood in a small text file beside a save, bound to that save by a
 * 64-bit FNV-1a hash of its encoded image. The encoder writes a header line, then save, ruler and
 * castle-battle lines. The decoder takes them only in that order, with an exact header, a hash
 * matching the state just loaded and a ruler of 0 to 2. Writing goes through the atomic writer,
 * and reading caps the file's size.
 */
#include "comforts/TurnState.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/AtomicFile.h"
#include "data/SaveSlots.h"

namespace {

constexpr const char* kTurnFileSuffix = ".turn";
constexpr const char* kTurnFileHeader = "corvan-turn 1";
// A turn file is a few short lines; anything longer is not one.
constexpr std::streamsize kTurnFileMaxSize = 1024;

uint64_t SaveFingerprint(const GameState& state)
{
    // Runs over every byte of the encoded save image, so the fingerprint follows the exact state
    // written.
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (uint8_t byte : EncodeSaveImage(state)) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::string TurnStateFileName(const std::string& saveFileName)
{
    return saveFileName + kTurnFileSuffix;
}

std::string EncodeTurnState(const TurnState& turn, const GameState& state)
{
    // The longest text, with both values at INT32_MIN, is 80 characters, well inside 160.
    char text[160];
    std::snprintf(text, sizeof text, "%s\nsave %016" PRIx64 "\nruler %" PRId32 "\ncastle-battle %" PRId32 "\n",
                  kTurnFileHeader, SaveFingerprint(state), turn.ruler, turn.castleBattle);
    return text;
}

std::optional<TurnState> DecodeTurnState(const std::string& text, const GameState& state)
{
    std::istringstream in(text);
    std::string header;
    if (!std::getline(in, header) || header != kTurnFileHeader)
        return std::nullopt;
    std::string key;
    std::string fingerprint;
    TurnState turn;
    // Extraction skips newlines, so only the keys' order matters, and anything after castle-battle
    // is ignored.
    if (!(in >> key >> fingerprint) || key != "save")
        return std::nullopt;
    if (!(in >> key >> turn.ruler) || key != "ruler")
        return std::nullopt;
    if (!(in >> key >> turn.castleBattle) || key != "castle-battle")
        return std::nullopt;
    // Sixteen hex digits and the terminator; the text compare needs the same lowercase PRIx64 the
    // encoder wrote.
    char expected[17];
    std::snprintf(expected, sizeof expected, "%016" PRIx64, SaveFingerprint(state));
    if (fingerprint != expected || turn.ruler < 0 || turn.ruler > 2)
        return std::nullopt;
    return turn;
}

bool WriteTurnState(const std::string& saveFileName, const TurnState& turn, const GameState& state,
                    std::string* problem)
{
    const std::string name = TurnStateFileName(saveFileName);
    auto path = SaveFileWritePath(name);
    if (!path) {
        if (problem)
            *problem = WriteFailure(name, "the save folder cannot be reached");
        return false;
    }
    const std::string text = EncodeTurnState(turn, state);
    std::string why;
    // On failure the old turn file stays, since the new text is renamed over it only after being
    // synced.
    if (WriteFileAtomically(*path, text.data(), text.size(), &why))
        return true;
    if (problem)
        *problem = WriteFailure(*path, why);
    return false;
}

std::optional<TurnState> ReadTurnState(const std::string& saveFileName, const GameState& state)
{
    auto path = SaveFileReadPath(TurnStateFileName(saveFileName));
    if (!path)
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    // Reading one byte past the cap shows an oversized file: a gcount of 1025 rejects it unparsed.
    std::string text(size_t(kTurnFileMaxSize) + 1, '\0');
    in.read(text.data(), kTurnFileMaxSize + 1);
    text.resize(size_t(in.gcount()));
    auto turn = text.size() <= size_t(kTurnFileMaxSize) ? DecodeTurnState(text, state) : std::nullopt;
    // Only a file that exists but is oversized or rejected is reported; a missing one returned
    // quietly above.
    if (!turn)
        std::fprintf(stderr, "corvan: %s does not belong to %s or is damaged; the turn starts at the first ruler\n",
                     path->string().c_str(), saveFileName.c_str());
    return turn;
}
