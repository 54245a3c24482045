/*
 * Strips a leading count from a choice's question: spaces, decimal digits, then spaces are cut, so
 * " 3  Go" becomes "Go", while text without digits comes back whole.
 */
#include "modes/ChoiceQuestion.h"

namespace {

// Reports the length of the space it matched, so SkipSpaces can step over the multi-byte
// kIdeographicSpace as well as a one-byte space or tab.
bool IsSpaceAt(const std::string& text, size_t at, size_t& length)
{
    static const std::string kIdeographicSpace = "\xE3\x80\x80";
    if (text.compare(at, kIdeographicSpace.size(), kIdeographicSpace) == 0) {
        length = kIdeographicSpace.size();
        return true;
    }
    length = 1;
    return text[at] == ' ' || text[at] == '\t';
}

size_t SkipSpaces(const std::string& text, size_t at)
{
    size_t length = 0;
    while (at < text.size() && IsSpaceAt(text, at, length))
        at += length;
    return at;
}

} // namespace

std::string QuestionWithoutCount(const std::string& utf8)
{
    size_t at = SkipSpaces(utf8, 0);
    const size_t digits = at;
    while (at < utf8.size() && utf8[at] >= '0' && utf8[at] <= '9')
        ++at;
    if (at == digits)
        return utf8;
    return utf8.substr(SkipSpaces(utf8, at));
}
