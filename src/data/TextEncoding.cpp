/*
 * Wraps glibc iconv in a per-call Converter whose Run pushes input through a 4096-byte buffer and
 * returns how many bytes it could not convert. Each public conversion opens its own Converter and
 * turns that count into a result, a byte offset or a resumed pass. The screen-text helpers put a
 * marker byte before UTF-8 texts so ShownTextToUtf8 can tell them from GBK ones.
 */
#include "data/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace {

// One converter per call: iconv_t keeps shift state and the tools may run on several threads.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return m_cd != iconv_t(-1); }

    // Converts as far as it can; returns the bytes of input left (0 when all went through).
    size_t Run(std::string_view input, std::string& out)
    {
        // iconv takes a non-const char**, so the input is copied into a buffer it can advance
        // through.
        std::vector<char> in(input.begin(), input.end());
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t done = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, sizeof buffer - outLeft);
            // E2BIG only means the buffer filled, already flushed above, so the loop goes on; any
            // other error resets the shift state and stops, leaving inLeft at the offending byte.
            if (done == size_t(-1) && errno != E2BIG) {
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
                break;
            }
        }
        return inLeft;
    }

private:
    iconv_t m_cd;
};

} // namespace

std::string GbkToUtf8(std::string_view gbk)
{
    Converter converter("UTF-8", "CP936");
    if (!converter.Ok())
        return std::string(gbk);
    std::string out;
    while (!gbk.empty()) {
        size_t left = converter.Run(gbk, out);
        if (left == 0)
            break;
        // Keep the byte that stopped it and go on after it.
        size_t at = gbk.size() - left;
        out.push_back(gbk[at]);
        gbk.remove_prefix(at + 1);
    }
    return out;
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8, size_t* badOffset)
{
    Converter converter("CP936", "UTF-8");
    if (!converter.Ok())
        return std::nullopt;
    std::string out;
    size_t left = converter.Run(utf8, out);
    if (left != 0) {
        if (badOffset)
            *badOffset = utf8.size() - left;
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> ToUtf8(std::string_view text, const std::string& charset, size_t* badOffset)
{
    Converter converter("UTF-8", charset.c_str());
    if (!converter.Ok())
        return std::nullopt;
    std::string out;
    const size_t left = converter.Run(text, out);
    if (left != 0) {
        if (badOffset)
            *badOffset = text.size() - left;
        return std::nullopt;
    }
    return out;
}

bool CharsetKnown(const std::string& charset)
{
    // Opens a converter only to learn whether iconv knows the name.
    return Converter("UTF-8", charset.c_str()).Ok();
}

std::string MarkUtf8Text(std::string_view utf8)
{
    std::string out(1, kUtf8TextMark);
    out.append(utf8);
    return out;
}

bool IsMarkedUtf8Text(std::string_view text)
{
    return !text.empty() && text[0] == kUtf8TextMark;
}

std::string ShownTextToUtf8(std::string_view text)
{
    if (IsMarkedUtf8Text(text))
        return std::string(text.substr(1));
    return GbkToUtf8(text);
}
