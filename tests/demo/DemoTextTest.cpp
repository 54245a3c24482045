// The demo's balloon texts, Chinese and English, as the balloons lay them out (460 pixels wide,
// the 26-pixel bold face, 7 lines): none overflows its balloon, and none leaves a last line that
// reads as an orphan: one or two characters of Chinese, or a single English word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/LineBreaking.h"
#include "gfx/TextDrawing.h"
#include "support/Utf32.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCatalogues = fs::path(CORVAN_SOURCE_DIR) / "demo" / "game" / "lang" / "en";

constexpr int kTextWidth = 460, kTextSize = 26, kBalloonLines = 7;
// Closing punctuation included, since it never starts a line.
constexpr size_t kOrphanChinese = 2;

struct BalloonText {
    std::string where;  // "main.sin:12"
    std::string chinese;
    std::string english;
};

// The text of a quoted .po line, escapes undone.
std::string Unquote(const std::string& line)
{
    const size_t open = line.find('"'), close = line.rfind('"');
    std::string out;
    for (size_t i = open + 1; i < close; ++i) {
        if (line[i] == '\\' && i + 1 < close) {
            ++i;
            out += line[i] == 'n' ? '\n' : line[i];
        } else {
            out += line[i];
        }
    }
    return out;
}

// The entries of the catalogues that a balloon shows: narration and speech.
std::vector<BalloonText> BalloonTexts()
{
    std::vector<BalloonText> texts;
    for (const auto& entry : fs::directory_iterator(kCatalogues)) {
        if (entry.path().extension() != ".po")
            continue;
        std::ifstream in(entry.path());
        BalloonText text;
        bool balloon = false;
        std::string* field = nullptr;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("#. ", 0) == 0) {
                balloon = line.rfind("#. narration", 0) == 0 || line.rfind("#. speech of ", 0) == 0;
                text = {};
            } else if (line.rfind("#: ", 0) == 0) {
                text.where = line.substr(3);
            } else if (line.rfind("msgid ", 0) == 0) {
                field = &text.chinese;
                *field = Unquote(line);
            } else if (line.rfind("msgstr ", 0) == 0) {
                field = &text.english;
                *field = Unquote(line);
            } else if (line.rfind("\"", 0) == 0 && field) {
                *field += Unquote(line);
            } else if (line.empty()) {
                if (balloon && !text.english.empty())
                    texts.push_back(text);
                balloon = false;
                field = nullptr;
            }
        }
        if (balloon && !text.english.empty())
            texts.push_back(text);
    }
    return texts;
}

// A placeholder (@name@) stands for a number of two digits.
std::string WithPlaceholdersFilled(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == '@' ? text.find('@', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            out += text[i];
            continue;
        }
        out += "10";
        i = close;
    }
    return out;
}

std::string Encode(const std::u32string& text, size_t begin, size_t end)
{
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The lines as the balloon breaks them: the engine's rule over the drawn widths.
std::vector<std::string> Lines(const std::string& utf8)
{
    const std::u32string text = Utf32Of(utf8);
    const auto width = [](const std::u32string& t, size_t begin, size_t end) {
        return MeasureUtf8Text(Encode(t, begin, end), kTextSize, true, 1 << 20).width;
    };
    std::vector<std::string> lines;
    for (const LineSpan& span : BreakLines(text, kTextWidth, false, width, WideCharacters::CjkOnly))
        lines.push_back(Encode(text, span.begin, span.end));
    return lines;
}

bool IsOrphan(const std::string& lastLine, bool chinese)
{
    if (chinese)
        return Utf32Of(lastLine).size() <= kOrphanChinese;
    return lastLine.find(' ') == std::string::npos;
}

TEST(DemoText, BalloonTextsFitAndLeaveNoOrphanOnTheirLastLine)
{
    if (MeasureUtf8Text("\xE5\xAD\x97", kTextSize, true, kTextWidth).width == 0)  // 字
        GTEST_SKIP() << "no face for the game's text";
    const std::vector<BalloonText> texts = BalloonTexts();
    ASSERT_GT(texts.size(), 100u) << "the catalogues' narration and speech";
    for (const BalloonText& t : texts) {
        for (bool chinese : {true, false}) {
            const std::string text = WithPlaceholdersFilled(chinese ? t.chinese : t.english);
            const std::vector<std::string> lines = Lines(text);
            // A translation pages on; the game's own text is cut at the balloon's foot.
            if (chinese) {
                EXPECT_LE(lines.size(), size_t(kBalloonLines)) << t.where << ": " << text;
            }
            if (lines.size() > 1) {
                EXPECT_FALSE(IsOrphan(lines.back(), chinese))
                    << t.where << ": \"" << lines.back() << "\" alone on the last line of " << text;
            }
        }
    }
}

} // namespace
