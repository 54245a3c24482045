/*
 * Picks a free, time-stamped file name for a screenshot and saves the frame there as PNG, showing
 * a message box when the write fails.
 */
#include "platform/sdl/Screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "data/AtomicFile.h"
#include "platform/EngineTexts.h"
#include "platform/MessageBox.h"
#include "platform/sdl/PngWriter.h"

namespace fs = std::filesystem;

fs::path ScreenshotPath(std::time_t when)
{
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    // An empty XDG_PICTURES_DIR counts as unset.
    fs::path folder = pictures && *pictures ? fs::path(pictures) : fs::path(".");
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path path = folder / ("corvan-" + std::string(stamp) + ".png");
    std::error_code ec;
    // fs::exists with an error code answers false when it cannot check, so a folder that cannot be
    // read ends the search at the first name.
    for (int n = 2; fs::exists(path, ec); ++n)
        path = folder / ("corvan-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return path;
}

fs::path SaveScreenshot(const uint32_t* pixels, int width, int height, std::time_t when)
{
    fs::path path = ScreenshotPath(when);
    std::string why;
    if (!WritePng(path, pixels, width, height, &why)) {
        ShowErrorBox(EngineText("The screenshot was not saved.") + "\n" + WriteFailure(path, why));
        return {};
    }
    std::fprintf(stderr, "corvan: screenshot saved to %s\n", path.c_str());
    return path;
}
