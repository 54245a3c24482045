#pragma once
// Scripts written in UTF-8 in the tests and stored as the game stores them.
#include <string>

#include "app/TestGameFolder.h"
#include "data/TextEncoding.h"

namespace translationtest {

inline std::string Gbk(const std::string& utf8)
{
    return *Utf8ToGbk(utf8);
}

inline std::string Complement(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}

// The script's text as a file of the given form; the plain form begins with the "#" the
// reader consumes, the complemented one with a comment line whose first byte is consumed.
inline std::string ScriptFileOf(const std::string& utf8Body, bool complemented)
{
    return complemented ? Complement(Gbk("%%% stored\n" + utf8Body)) : Gbk("#%% plain\n" + utf8Body);
}

}  // namespace translationtest

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace translationtest {

struct PoText {
    std::string context;
    std::string msgid;
    std::string msgstr;
};

inline std::string PoQuote(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// A PO file of three header lines and a blank line, then four lines per entry: entry k has its
// msgctxt on line 5 + 4k and its msgstr on line 7 + 4k.
inline std::string PoFileText(const std::vector<PoText>& entries)
{
    std::string text = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (const PoText& e : entries)
        text += "msgctxt " + PoQuote(e.context) + "\nmsgid " + PoQuote(e.msgid) + "\nmsgstr " + PoQuote(e.msgstr) +
                "\n\n";
    return text;
}

// A folder of its own for one test, removed at the end; Write answers the file's path.
class TempFolder : public TestGameFolder {
public:
    explicit TempFolder(const std::string& tag) : TestGameFolder("translate-" + tag) {}

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        WriteText(name, bytes);
        return (Root() / name).string();
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Root() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

}  // namespace translationtest
