/*
 * Finds face files through fontconfig for the font cache. Match parses a query, fills in the
 * configured and default properties, takes fontconfig's best face and keeps it only when a check
 * accepts it. The Find functions try their queries in order and stop at the first face accepted.
 * FindFaceWith asks instead for any face whose character set holds one given character.
 */
#include "platform/sdl/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <string_view>
#include <strings.h>

namespace {

// True only when the face's language set has zh-cn exactly; a face that reports only other Chinese
// variants, or no languages at all, is refused.
bool CoversSimplifiedChinese(FcPattern* font)
{
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
}

// A face may carry several family names, so each value of FC_FAMILY is tried until one is accepted
// or fontconfig has no more.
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

// Compares the first 11 characters, the length of "AR PL UMing", so any family beginning with that
// name, such as "AR PL UMing CN", is accepted.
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
    // Adds the configured aliases and the default properties to the pattern before matching, as
    // fontconfig expects of a pattern given to FcFontMatch.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FaceFile> face;
    FcChar8* file = nullptr;
    // A null `good` accepts whatever face came back, which the last serif queries rely on. The
    // file string points into `font`, so it is copied into the FaceFile before that pattern is
    // destroyed below.
    if (font && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && (!good || good(font))) {
        int index = 0;
        // A face without FC_INDEX keeps index 0, the first face in its file.
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        face = FaceFile{reinterpret_cast<const char*>(file), index};
    }
    if (font)
        FcPatternDestroy(font);
    return face;
}

template <size_t N>
bool FamilyIs(FcPattern* font, const char (&name)[N])
{
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(family), name) == 0)
            return true;
    return false;
}

// Accepts bold or any heavier weight, so a heavier face can serve as the bold Latin face.
bool IsBoldFace(FcPattern* font)
{
    int weight = 0;
    return FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultMatch && weight >= FC_WEIGHT_BOLD;
}

}  // namespace

bool StartFontLookup()
{
    return FcInit();
}

void StopFontLookup()
{
    FcFini();
}

std::optional<FaceFile> FindSongFace()
{
    // Example: with no SimSun installed, fontconfig still answers the SimSun query with some face;
    // unless that face covers Simplified Chinese it is refused and the UMing query runs next.
    if (auto face = Match("SimSun", [](FcPattern* f) { return HasFamily(f, IsSimSun) || CoversSimplifiedChinese(f); }))
        return face;
    if (auto face = Match("AR PL UMing CN", [](FcPattern* f) { return HasFamily(f, IsUMing); }))
        return face;
    if (auto face = Match(":lang=zh-cn", CoversSimplifiedChinese))
        return face;
    return Match("serif", nullptr);
}

std::optional<FaceFile> FindLatinFace(bool bold)
{
    if (!bold) {
        if (auto face = Match("DejaVu Serif", [](FcPattern* f) { return FamilyIs(f, "DejaVu Serif"); }))
            return face;
        return Match("serif:lang=en", nullptr);
    }
    if (auto face = Match("DejaVu Serif:bold", [](FcPattern* f) { return FamilyIs(f, "DejaVu Serif") && IsBoldFace(f); }))
        return face;
    // Without a real bold DejaVu Serif, a bold serif for English is tried; when that also fails,
    // OpenLatinFont makes the regular face bold instead.
    return Match("serif:lang=en:bold", IsBoldFace);
}

// Each face is added only when fontconfig's answer really is that family, so the list keeps the
// order below and holds zero to three faces.
std::vector<FaceFile> FindNamedFallbacks()
{
    std::vector<FaceFile> faces;
    if (auto face = Match("DejaVu Sans", [](FcPattern* f) { return FamilyIs(f, "DejaVu Sans"); }))
        faces.push_back(*face);
    if (auto face = Match("IPAMincho", [](FcPattern* f) { return FamilyIs(f, "IPAMincho"); }))
        faces.push_back(*face);
    if (auto face = Match("NanumMyeongjo", [](FcPattern* f) { return FamilyIs(f, "NanumMyeongjo"); }))
        faces.push_back(*face);
    return faces;
}

std::optional<FaceFile> FindFaceWith(char32_t c)
{
    std::optional<FaceFile> face;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    // Every creation and addition must succeed; otherwise no match is made, the face stays empty,
    // and whatever was created is destroyed below.
    if (pattern && wanted && FcCharSetAddChar(wanted, FcChar32(c)) && FcPatternAddCharSet(pattern, FC_CHARSET, wanted)) {
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* font = FcFontMatch(nullptr, pattern, &result);
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        // fontconfig answers even when no installed face has `c`, so the matched face's own
        // character set is checked before its file is taken.
        if (font && FcPatternGetCharSet(font, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, FcChar32(c)) &&
            FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
            int index = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            face = FaceFile{reinterpret_cast<const char*>(file), index};
        }
        if (font)
            FcPatternDestroy(font);
    }
    if (wanted)
        FcCharSetDestroy(wanted);
    if (pattern)
        FcPatternDestroy(pattern);
    return face;
}
