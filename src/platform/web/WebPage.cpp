/*
 * Passes engine calls to functions looked up by name on the JavaScript object
 * globalThis.CorvanPage. corvan_page_call sends an optional text and two integers and ignores any
 * result. corvan_page_ask sends an optional text and turns the answer into an int. A missing page
 * or function makes both do nothing, and ask then returns 0.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, corvan_page_call, (const char* name, const char* text, int a, int b), {
    const page = globalThis.CorvanPage;
    const f = page && page[UTF8ToString(name)];
    if (typeof f !== "function")
        return;
    if (text)
        f.call(page, UTF8ToString(text), a, b);
    else
        f.call(page, a, b);
});

// A truthy answer that is not a nonzero number becomes 1 (true, or a string such as "abc"), a
// number is truncated to a 32-bit integer, and a falsy answer gives 0.
EM_JS(int, corvan_page_ask, (const char* name, const char* text), {
    const page = globalThis.CorvanPage;
    const f = page && page[UTF8ToString(name)];
    if (typeof f !== "function")
        return 0;
    const answer = text ? f.call(page, UTF8ToString(text)) : f.call(page);
    return answer ? (answer | 0) || 1 : 0;
});
// clang-format on

namespace WebPage {

void MusicPlay(const std::string& path, bool loop, unsigned fromMs)
{
    // The path goes first as text, then the loop flag as 0 or 1 and the start offset as an int.
    corvan_page_call("musicPlay", path.c_str(), loop ? 1 : 0, int(fromMs));
}

void MusicStop()
{
    corvan_page_call("musicStop", nullptr, 0, 0);
}

void MusicSetVolume(int percent)
{
    corvan_page_call("musicSetVolume", nullptr, percent, 0);
}

bool MusicPlaying()
{
    return corvan_page_ask("musicPlaying", nullptr) != 0;
}

int SoundPlay(const std::string& path)
{
    // The page's answer as corvan_page_ask converts it, or 0 when the page has no such function.
    return corvan_page_ask("soundPlay", path.c_str());
}

void SoundStop()
{
    corvan_page_call("soundStop", nullptr, 0, 0);
}

bool SoundPlaying()
{
    return corvan_page_ask("soundPlaying", nullptr) != 0;
}

void SoundSetVolume(int percent)
{
    corvan_page_call("soundSetVolume", nullptr, percent, 0);
}

void Persist()
{
    corvan_page_call("persist", nullptr, 0, 0);
}

void SavedScreenshot(const std::string& path)
{
    corvan_page_call("savedScreenshot", path.c_str(), 0, 0);
}

void Quit()
{
    corvan_page_call("quit", nullptr, 0, 0);
}

} // namespace WebPage
