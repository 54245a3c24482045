// The browser's C library converts GBK but not code page 936 as the desktop's glibc does (the
// euro sign at 0x80 and a few other characters differ), and the game's texts must look the
// same in both. The build wraps iconv (the linker's --wrap): conversions from or to "CP936"
// go through tables generated from glibc's own converter when the module is built
// (Cp936TableGen.c); every other conversion goes on to the C library's.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <strings.h>

namespace {

#include "Cp936Table.inc"

enum class Unicode { Utf8, Utf32Le };

// A converter of ours: set apart from the C library's by where it lives.
struct Cp936Converter {
    bool fromCp936;
    Unicode unicode;
};

Cp936Converter g_converters[8];
bool g_used[8];

bool IsCp936(const char* name)
{
    return strcasecmp(name, "CP936") == 0 || strcasecmp(name, "WINDOWS-936") == 0;
}

bool UnicodeOf(const char* name, Unicode& unicode)
{
    if (strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "UTF8") == 0) {
        unicode = Unicode::Utf8;
        return true;
    }
    if (strcasecmp(name, "UTF-32LE") == 0) {
        unicode = Unicode::Utf32Le;
        return true;
    }
    return false;
}

Cp936Converter* Ours(iconv_t cd)
{
    auto* c = reinterpret_cast<Cp936Converter*>(cd);
    return c >= g_converters && c < g_converters + 8 ? c : nullptr;
}

size_t Fail(int error)
{
    errno = error;
    return size_t(-1);
}

// One character from CP936 bytes: its length, 0 when invalid, -1 when cut short.
int DecodeCp936(const unsigned char* in, size_t left, char32_t& c)
{
    if (in[0] < 0x80) {
        c = in[0];
        return 1;
    }
    if (in[0] == 0x80 || in[0] == 0xFF) {
        c = kCp936Single[in[0] - 0x80];
        return c ? 1 : 0;
    }
    if (left < 2)
        return -1;
    c = kCp936Double[(in[0] - 0x81) * 256 + in[1]];
    return c ? 2 : 0;
}

int DecodeUtf8(const unsigned char* in, size_t left, char32_t& c)
{
    const unsigned char b = in[0];
    int len;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        c = b & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < len; ++i) {
        if (size_t(i) >= left)
            return -1;
        if ((in[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (in[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not characters.
    static const char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return len;
}

int DecodeUtf32Le(const unsigned char* in, size_t left, char32_t& c)
{
    if (left < 4)
        return -1;
    c = char32_t(in[0] | (in[1] << 8) | (in[2] << 16) | (uint32_t(in[3]) << 24));
    return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0 : 4;
}

// The bytes of `c` in the target; 0 when it has no such character.
size_t Encode(const Cp936Converter& cv, char32_t c, unsigned char* out)
{
    if (!cv.fromCp936) {
        if (c < 0x80) {
            out[0] = uint8_t(c);
            return 1;
        }
        const uint16_t code = c <= 0xFFFF ? kCp936Encode[c] : 0;
        if (code == 0)
            return 0;
        if (code < 0x100) {
            out[0] = uint8_t(code);
            return 1;
        }
        out[0] = uint8_t(code >> 8);
        out[1] = uint8_t(code);
        return 2;
    }
    if (cv.unicode == Unicode::Utf32Le) {
        for (int i = 0; i < 4; ++i)
            out[i] = uint8_t(c >> (8 * i));
        return 4;
    }
    if (c < 0x80) {
        out[0] = uint8_t(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = uint8_t(0xC0 | (c >> 6));
        out[1] = uint8_t(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = uint8_t(0xE0 | (c >> 12));
        out[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
        out[2] = uint8_t(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = uint8_t(0xF0 | (c >> 18));
    out[1] = uint8_t(0x80 | ((c >> 12) & 0x3F));
    out[2] = uint8_t(0x80 | ((c >> 6) & 0x3F));
    out[3] = uint8_t(0x80 | (c & 0x3F));
    return 4;
}

size_t Convert(const Cp936Converter& cv, char** inBuf, size_t* inLeft, char** outBuf, size_t* outLeft)
{
    while (*inLeft > 0) {
        const auto* in = reinterpret_cast<const unsigned char*>(*inBuf);
        char32_t c = 0;
        const int used = cv.fromCp936                  ? DecodeCp936(in, *inLeft, c)
                         : cv.unicode == Unicode::Utf8 ? DecodeUtf8(in, *inLeft, c)
                                                       : DecodeUtf32Le(in, *inLeft, c);
        if (used < 0)
            return Fail(EINVAL);
        if (used == 0)
            return Fail(EILSEQ);
        unsigned char bytes[4];
        const size_t n = Encode(cv, c, bytes);
        if (n == 0)
            return Fail(EILSEQ);
        if (n > *outLeft)
            return Fail(E2BIG);
        std::memcpy(*outBuf, bytes, n);
        *outBuf += n;
        *outLeft -= n;
        *inBuf += used;
        *inLeft -= size_t(used);
    }
    return 0;
}

} // namespace

extern "C" {

iconv_t __real_iconv_open(const char* to, const char* from);
size_t __real_iconv(iconv_t cd, char** inBuf, size_t* inLeft, char** outBuf, size_t* outLeft);
int __real_iconv_close(iconv_t cd);

iconv_t __wrap_iconv_open(const char* to, const char* from)
{
    Cp936Converter cv;
    const bool fromCp936 = IsCp936(from) && UnicodeOf(to, cv.unicode);
    const bool toCp936 = IsCp936(to) && UnicodeOf(from, cv.unicode);
    if (!fromCp936 && !toCp936)
        return __real_iconv_open(to, from);
    cv.fromCp936 = fromCp936;
    for (int i = 0; i < 8; ++i) {
        if (!g_used[i]) {
            g_used[i] = true;
            g_converters[i] = cv;
            return reinterpret_cast<iconv_t>(&g_converters[i]);
        }
    }
    errno = EMFILE;
    return iconv_t(-1);
}

size_t __wrap_iconv(iconv_t cd, char** inBuf, size_t* inLeft, char** outBuf, size_t* outLeft)
{
    Cp936Converter* cv = Ours(cd);
    if (!cv)
        return __real_iconv(cd, inBuf, inLeft, outBuf, outLeft);
    // No shift state to reset.
    if (!inBuf || !*inBuf)
        return 0;
    return Convert(*cv, inBuf, inLeft, outBuf, outLeft);
}

int __wrap_iconv_close(iconv_t cd)
{
    if (Cp936Converter* cv = Ours(cd)) {
        g_used[cv - g_converters] = false;
        return 0;
    }
    return __real_iconv_close(cd);
}

} // extern "C"
