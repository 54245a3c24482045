#include "platform/sdl/FontCache.h"

#include <SDL_rwops.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>
#include <optional>
#include <strings.h>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/FileReader.h"
#include "platform/sdl/FontLookup.h"

struct TextFont {
    TTF_Font* ttf = nullptr;
};

namespace {
// A face file and the sizes opened from it, for the faces beside the Song one.
using FaceKey = std::tuple<std::string, long, int, bool>;  // path, index, cell height, bold
}

namespace {

struct FontState {
    ~FontState()
    {
        // Closed at exit so that leak checkers see a clean end.
        for (auto& [key, font] : fonts)
            TTF_CloseFont(font.ttf);
        CloseOtherFonts();
        if (ttfStarted)
            TTF_Quit();
        if (lookupStarted)
            StopFontLookup();
    }

    std::mutex lock;
    bool ttfStarted = false;
    bool lookupStarted = false;
    bool lookedUp = false;
    bool warned = false;
    std::string chosenFile;          // from --font
    std::optional<FaceFile> face;    // after the lookup
    std::map<std::pair<int, bool>, TextFont> fonts;
    uint64_t generation = 1;

    std::string latinChosenFile;  // from --latin-font
    bool latinLookedUp = false;
    std::optional<FaceFile> latin;
    std::optional<FaceFile> latinBold;  // a real bold face; synthetic emboldening without one
    bool fallbacksLookedUp = false;
    std::vector<FaceFile> fallbacks;  // the named ones, in order
    std::unordered_map<char32_t, std::optional<FaceFile>> anyFaceFor;
    std::map<FaceKey, TextFont> otherFonts;  // a null ttf remembers a face that would not open

    void CloseOtherFonts()
    {
        for (auto& [key, font] : otherFonts)
            if (font.ttf)
                TTF_CloseFont(font.ttf);
        otherFonts.clear();
    }
};

FontState& State()
{
    static FontState state;
    return state;
}

std::optional<FaceFile> LookUpFace(FontState& state)
{
    if (!state.lookupStarted && !StartFontLookup())
        return std::nullopt;
    state.lookupStarted = true;
    return FindSongFace();
}

// The face in use; the caller holds the state lock.
const std::optional<FaceFile>& Face(FontState& state)
{
    if (!state.lookedUp) {
        state.lookedUp = true;
        state.face = state.chosenFile.empty() ? LookUpFace(state) : std::optional<FaceFile>(FaceFile{state.chosenFile, 0});
    }
    return state.face;
}

void Warn(FontState& state, const std::string& what)
{
    if (state.warned)
        return;
    state.warned = true;
    std::fprintf(stderr, "corvan: no text can be drawn: %s\n", what.c_str());
}

// Opens the face so that its cell (ascent + descent) is `cellHeight` pixels, as the game's fonts
// were asked for by cell height; the point size that comes closest without exceeding it wins.
// The file is opened through the file reader, so a --font that names a pipe or a device is
// refused at once instead of holding the game at its first text. `why` says why it was not opened.
TTF_Font* OpenAtCellHeight(const FaceFile& face, int cellHeight, std::string& why)
{
    FileReadResult opened;
    std::FILE* file = OpenRegularFile(face.path, opened);
    if (!file) {
        why = opened.status == FileReadStatus::kMissing ? std::string("it does not exist") : "it " + opened.why;
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        std::fclose(file);
        why = SDL_GetError();
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndexRW(rw, 1, cellHeight, face.index);
    if (!font) {
        why = TTF_GetError();
        return nullptr;
    }
    int points = cellHeight;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int height = TTF_FontHeight(font);
        if (height == cellHeight || height <= 0)
            break;
        int next = points * cellHeight / height;
        if (height > cellHeight && next == points)
            --next;
        if (next < 1 || next == points)
            break;
        if (TTF_SetFontSize(font, next) != 0)
            break;
        points = next;
    }
    while (points > 1 && TTF_FontHeight(font) > cellHeight && TTF_SetFontSize(font, points - 1) == 0)
        --points;
    return font;
}

bool StartLibraries(FontState& state)
{
    if (!state.ttfStarted) {
        if (TTF_Init() != 0) {
            Warn(state, std::string("the font library could not start (") + TTF_GetError() + ")");
            return false;
        }
        state.ttfStarted = true;
    }
    if (!state.lookupStarted) {
        if (!StartFontLookup())
            return false;
        state.lookupStarted = true;
    }
    return true;
}

void LookUpLatin(FontState& state)
{
    if (state.latinLookedUp)
        return;
    state.latinLookedUp = true;
    if (!state.latinChosenFile.empty()) {
        state.latin = FaceFile{state.latinChosenFile, 0};
        return;
    }
    state.latin = FindLatinFace(false);
    state.latinBold = FindLatinFace(true);
}

// Opens (once) a face beside the Song one at a cell height; null when it does not open.
TextFont* OpenOther(FontState& state, const FaceFile& face, int cellHeight, bool bold, bool synthesiseBold)
{
    const FaceKey key{face.path, face.index, cellHeight, bold};
    if (auto found = state.otherFonts.find(key); found != state.otherFonts.end())
        return found->second.ttf ? &found->second : nullptr;
    TextFont& font = state.otherFonts[key];
    std::string why;  // a fallback face that does not open is passed over in silence
    font.ttf = OpenAtCellHeight(face, cellHeight, why);
    if (!font.ttf)
        return nullptr;
    TTF_SetFontStyle(font.ttf, bold && synthesiseBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    return &font;
}

bool HasGlyph(TextFont* font, char32_t c)
{
    return font && font->ttf && TTF_GlyphIsProvided32(font->ttf, Uint32(c)) != 0;
}

// The platform's answer for a face holding `c`, asked once per character.
const std::optional<FaceFile>& AnyFaceFor(FontState& state, char32_t c)
{
    if (auto found = state.anyFaceFor.find(c); found != state.anyFaceFor.end())
        return found->second;
    return state.anyFaceFor[c] = FindFaceWith(c);
}

}  // namespace

TextFont* OpenTextFont(int cellHeight, bool bold)
{
    if (cellHeight <= 0)
        return nullptr;
    FontState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto key = std::make_pair(cellHeight, bold);
    if (auto found = state.fonts.find(key); found != state.fonts.end())
        return &found->second;
    if (!state.ttfStarted) {
        if (TTF_Init() != 0) {
            Warn(state, std::string("the font library could not start (") + TTF_GetError() + ")");
            return nullptr;
        }
        state.ttfStarted = true;
    }
    const std::optional<FaceFile>& face = Face(state);
    if (!face) {
        Warn(state, "fontconfig found no face");
        return nullptr;
    }
    std::string why;
    TTF_Font* ttf = OpenAtCellHeight(*face, cellHeight, why);
    if (!ttf && !state.chosenFile.empty()) {
        // A --font file that cannot be used gives way to the usual face.
        std::fprintf(stderr, "corvan: %s cannot be opened as a font (%s); using the default face\n",
                     state.chosenFile.c_str(), why.c_str());
        state.chosenFile.clear();
        state.face = LookUpFace(state);
        if (state.face)
            ttf = OpenAtCellHeight(*state.face, cellHeight, why);
    }
    if (!ttf) {
        if (!state.face) {
            Warn(state, "fontconfig found no face");
            return nullptr;
        }
        Warn(state, state.face->path + " cannot be opened (" + why + ")");
        return nullptr;
    }
    // The game's text is not kerned; synthetic emboldening stands in for weight 700.
    TTF_SetFontKerning(ttf, 0);
    TTF_SetFontStyle(ttf, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TextFont& font = state.fonts[key];
    font.ttf = ttf;
    return &font;
}

int TextWidth(TextFont* font, std::string_view utf8)
{
    if (!font || utf8.empty())
        return 0;
    int w = 0;
    int h = 0;
    const std::string text(utf8);
    return TTF_SizeUTF8(font->ttf, text.c_str(), &w, &h) == 0 ? w : 0;
}

SDL_Surface* RenderTextLine(TextFont* font, std::string_view utf8, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!font || utf8.empty())
        return nullptr;
    const std::string text(utf8);
    return TTF_RenderUTF8_Blended(font->ttf, text.c_str(), SDL_Color{red, green, blue, 255});
}

void SetFontCacheFile(const std::string& path)
{
    FontState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (auto& [key, font] : state.fonts)
        TTF_CloseFont(font.ttf);
    state.fonts.clear();
    state.chosenFile = path;
    state.lookedUp = false;
    state.warned = false;
    state.face.reset();
    ++state.generation;
}

std::string TextFontFile()
{
    FontState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const std::optional<FaceFile>& face = Face(state);
    return face ? face->path : std::string();
}

uint64_t TextFontGeneration()
{
    FontState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.generation;
}

TextFont* OpenLatinFont(int cellHeight, bool bold)
{
    if (cellHeight <= 0)
        return nullptr;
    FontState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!StartLibraries(state))
        return nullptr;
    // A bold face when there is one, else the regular face made bold.
    auto open = [&]() -> TextFont* {
        LookUpLatin(state);
        if (bold && state.latinBold)
            if (TextFont* font = OpenOther(state, *state.latinBold, cellHeight, true, false))
                return font;
        return state.latin ? OpenOther(state, *state.latin, cellHeight, bold, true) : nullptr;
    };
    TextFont* font = open();
    if (!font && !state.latinChosenFile.empty()) {
        std::fprintf(stderr, "corvan: %s cannot be opened as a font (%s); using the default Latin face\n",
                     state.latinChosenFile.c_str(), TTF_GetError());
        state.latinChosenFile.clear();
        state.latinLookedUp = false;
        font = open();
    }
    return font;
}

TextFont* OpenFallbackFont(char32_t c, int cellHeight, bool bold)
{
    if (cellHeight <= 0)
        return nullptr;
    FontState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!StartLibraries(state))
        return nullptr;
    if (!state.fallbacksLookedUp) {
        state.fallbacksLookedUp = true;
        state.fallbacks = FindNamedFallbacks();
    }
    for (const FaceFile& face : state.fallbacks) {
        TextFont* font = OpenOther(state, face, cellHeight, bold, true);
        if (HasGlyph(font, c))
            return font;
    }
    const std::optional<FaceFile>& any = AnyFaceFor(state, c);
    if (!any)
        return nullptr;
    TextFont* font = OpenOther(state, *any, cellHeight, bold, true);
    return HasGlyph(font, c) ? font : nullptr;
}

bool FontHasGlyph(TextFont* font, char32_t c)
{
    return HasGlyph(font, c);
}

int FontAscent(TextFont* font)
{
    return font && font->ttf ? TTF_FontAscent(font->ttf) : 0;
}

void SetLatinFontFile(const std::string& path)
{
    FontState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.CloseOtherFonts();
    state.latinChosenFile = path;
    state.latinLookedUp = false;
    state.latin.reset();
    state.latinBold.reset();
    ++state.generation;
}
