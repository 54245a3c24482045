#include "platform/sdl/FontCache.h"

#include <SDL_rwops.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <strings.h>
#include <utility>

#include "platform/FileReader.h"

struct TextFont {
    TTF_Font* ttf = nullptr;
};

namespace {

struct FaceFile {
    std::string path;
    long index = 0;
};

struct FontState {
    ~FontState()
    {
        // Closed at exit so that leak checkers see a clean end.
        for (auto& [key, font] : fonts)
            TTF_CloseFont(font.ttf);
        if (ttfStarted)
            TTF_Quit();
        if (fontconfigStarted)
            FcFini();
    }

    std::mutex lock;
    bool ttfStarted = false;
    bool fontconfigStarted = false;
    bool lookedUp = false;
    bool warned = false;
    std::string chosenFile;          // from --font
    std::optional<FaceFile> face;    // after the lookup
    std::map<std::pair<int, bool>, TextFont> fonts;
    uint64_t generation = 1;
};

FontState& State()
{
    static FontState state;
    return state;
}

bool CoversSimplifiedChinese(FcPattern* font)
{
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
}

bool HasFamily(FcPattern* font, bool (*accept)(const char*))
{
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (accept(reinterpret_cast<const char*>(family)))
            return true;
    return false;
}

bool IsSimSun(const char* family)
{
    return strcasecmp(family, "SimSun") == 0 || strcasecmp(family, "NSimSun") == 0 ||
           std::string_view(family) == "宋体";
}

bool IsUMing(const char* family)
{
    return strncasecmp(family, "AR PL UMing", 11) == 0;
}

// fontconfig always answers with some face; `good` says whether the answer is the one asked for.
std::optional<FaceFile> Match(const char* query, bool (*good)(FcPattern*))
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (!pattern)
        return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FaceFile> face;
    FcChar8* file = nullptr;
    if (font && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && (!good || good(font))) {
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        face = FaceFile{reinterpret_cast<const char*>(file), index};
    }
    if (font)
        FcPatternDestroy(font);
    return face;
}

std::optional<FaceFile> LookUpFace(FontState& state)
{
    if (!state.fontconfigStarted && !FcInit())
        return std::nullopt;
    state.fontconfigStarted = true;
    if (auto face = Match("SimSun", [](FcPattern* f) { return HasFamily(f, IsSimSun) || CoversSimplifiedChinese(f); }))
        return face;
    if (auto face = Match("AR PL UMing CN", [](FcPattern* f) { return HasFamily(f, IsUMing); }))
        return face;
    if (auto face = Match(":lang=zh-cn", CoversSimplifiedChinese))
        return face;
    return Match("serif", nullptr);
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
