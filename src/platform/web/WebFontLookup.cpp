#include "platform/sdl/FontLookup.h"

#include <system_error>
#include <filesystem>

// The browser has no font configuration: the page gives the faces with --font and
// --latin-font, and the fallbacks are the files of the usual names that it put in /fonts.

namespace {

constexpr const char* kFontFolder = "/fonts";

std::optional<FaceFile> Present(const char* name)
{
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::path(kFontFolder) / name;
    if (std::filesystem::is_regular_file(path, ec))
        return FaceFile{path.string(), 0};
    return std::nullopt;
}

} // namespace

bool StartFontLookup()
{
    return true;
}

void StopFontLookup() {}

std::optional<FaceFile> FindSongFace()
{
    return Present("uming.ttc");
}

std::optional<FaceFile> FindLatinFace(bool bold)
{
    return Present(bold ? "DejaVuSerif-Bold.ttf" : "DejaVuSerif.ttf");
}

std::vector<FaceFile> FindNamedFallbacks()
{
    std::vector<FaceFile> faces;
    for (const char* name : {"DejaVuSans.ttf", "ipam.ttf", "NanumMyeongjo.ttf"})
        if (auto face = Present(name))
            faces.push_back(*face);
    return faces;
}

// Only the named faces are known; a character none of them has is drawn as a box.
std::optional<FaceFile> FindFaceWith(char32_t)
{
    return std::nullopt;
}
