#pragma once
#include <optional>
#include <string>
#include <vector>

// Where the text faces are found on this platform: fontconfig on the desktop, the files the
// page put in the virtual file system in the browser. The font cache decides the order in
// which they are tried and opens them.
struct FaceFile {
    std::string path;
    long index = 0;
};

// False when the lookup cannot start; nothing is found then.
bool StartFontLookup();
void StopFontLookup();

// The Song face: SimSun or another Simplified Chinese face, else AR PL UMing, else a face for
// Simplified Chinese, else any serif.
std::optional<FaceFile> FindSongFace();
// DejaVu Serif (its bold face when `bold`), else a serif for Latin.
std::optional<FaceFile> FindLatinFace(bool bold);
// DejaVu Sans (symbols), IPA Mincho (kanji), Nanum Myeongjo (Hangul): those present, in order.
std::vector<FaceFile> FindNamedFallbacks();
// Any face that has `c`.
std::optional<FaceFile> FindFaceWith(char32_t c);
