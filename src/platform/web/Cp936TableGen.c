/* Writes code page 936 as the desktop's iconv (glibc) converts it, as C++ tables for the
   browser build, whose C library has no such code page. Run natively at build time. */
#include <errno.h>
#include <iconv.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* The code point of `len` bytes, or 0 when glibc does not take exactly them as one character. */
static uint32_t Decode(iconv_t cd, const unsigned char* bytes, size_t len)
{
    /* in holds len bytes, which main passes as 1 or 2; out has room for four code points, so an
       input that yields more than one still fits and is then rejected by the length check below. */
    char in[2];
    memcpy(in, bytes, len);
    char* inPtr = in;
    size_t inLeft = len;
    uint32_t out[4];
    char* outPtr = (char*)out;
    size_t outLeft = sizeof out;
    /* Resetting the converter's state first keeps one probe from carrying state into the next. */
    iconv(cd, NULL, NULL, NULL, NULL);
    /* A byte sequence only counts when all of it is consumed and exactly one 4-byte code point
       comes out, so a lone lead byte gives 0. */
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == (size_t)-1 || inLeft != 0 ||
        sizeof out - outLeft != sizeof(uint32_t))
        return 0;
    return out[0];
}

/* Returns c's CP936 bytes packed first byte high, e.g. bytes 0x81, 0x40 give 0x8140; 0 when c is
   unmappable or needs more than two bytes. */
static unsigned Encode(iconv_t cd, uint32_t c)
{
    /* c's own memory bytes are fed as UTF-32LE, which matches that name on a little-endian host. */
    char* inPtr = (char*)&c;
    size_t inLeft = sizeof c;
    unsigned char out[8];
    char* outPtr = (char*)out;
    size_t outLeft = sizeof out;
    iconv(cd, NULL, NULL, NULL, NULL);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == (size_t)-1 || inLeft != 0)
        return 0;
    size_t n = sizeof out - outLeft;
    return n == 1 ? out[0] : n == 2 ? (unsigned)(out[0] << 8 | out[1]) : 0;
}

int main(void)
{
    iconv_t from = iconv_open("UTF-32LE", "CP936");
    iconv_t to = iconv_open("CP936", "UTF-32LE");
    if (from == (iconv_t)-1 || to == (iconv_t)-1) {
        fprintf(stderr, "Cp936TableGen: this iconv has no CP936\n");
        return 1;
    }
    printf("// Generated from glibc's iconv by Cp936TableGen.c.\n");
    printf("// Bytes 0x80-0xFF alone: the character, 0 when the byte starts none by itself.\n");
    printf("const uint16_t kCp936Single[128] = {");
    /* The table index is b - 0x80, so 0x80-0xFF fills exactly 128 entries. */
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        unsigned char s[1] = {(unsigned char)b};
        printf("%s%u", b == 0x80 ? "" : ",", (unsigned)Decode(from, s, 1));
    }
    printf("};\n// Lead 0x81-0xFE, any trail: the character, 0 when the pair is none.\n");
    printf("const uint16_t kCp936Double[126 * 256] = {\n");
    /* A pair's index is (lead - 0x81) * 256 + trail, 126 leads in all. */
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            unsigned char d[2] = {(unsigned char)lead, (unsigned char)trail};
            printf("%u,", (unsigned)Decode(from, d, 2));
        }
        printf("\n");
    }
    printf("};\n// Characters U+0000-U+FFFF: the bytes (one when below 0x100), 0 when unmappable.\n");
    printf("const uint16_t kCp936Encode[65536] = {\n");
    /* Surrogates get 0 without asking iconv, since they are not characters; a line break follows
       every 32nd entry. */
    for (uint32_t c = 0; c <= 0xFFFF; ++c)
        printf("%u%s", c >= 0xD800 && c <= 0xDFFF ? 0u : Encode(to, c), (c & 31) == 31 ? ",\n" : ",");
    printf("};\n");
    return 0;
}
