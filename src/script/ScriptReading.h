#pragma once
// Where the engine's reading of a script differs from what its code page 936 (GBK) text says.
// The reader pairs bytes by its own lead-byte rule (IsLeadByte), not GBK's: a GBK character
// whose first byte is 0xA1-0xDF is read as two characters, and when its second byte is one of
// the reader's lead bytes that byte swallows the byte after it, which may be a line end, the
// space after a speaker's name or the comma before a choice's label. The writing tools (lint,
// sin to-game) use this to say what the player would see and how to stay clear of it.

#include <string>
#include <string_view>
#include <vector>

struct ReadingProblem {
    int fileLine = 1;     // the line of the file (from 1)
    std::string message;  // quotes the script's own bytes (code page 936)
};

// The problems of a script file's bytes as stored, in line order. A file that is UTF-8 (or
// starts with a byte order mark) gives one problem saying so and nothing else.
std::vector<ReadingProblem> FindReadingProblems(std::string_view bytes);

// The problems of one line of plain text (no line end), as if it stood on `fileLine` of a file
// whose lines end in LF; `next` is the text of the line after it, to name what a swallowed
// line end joins.
std::vector<ReadingProblem> FindLineReadingProblems(std::string_view line, int fileLine, std::string_view next = {});

// Whether plain script text (or a whole file) is UTF-8 rather than code page 936: it holds
// bytes above 0x7F and every one of them belongs to a well-formed UTF-8 sequence of two to
// four bytes, or it starts with the UTF-8 byte order mark.
bool LooksLikeUtf8(std::string_view text);
// Whether every byte of `text` belongs to a well-formed UTF-8 sequence (plain ASCII is).
bool IsWellFormedUtf8(std::string_view text);

class CScriptEngine;

// Why a script has no label of that name when its writer may think it has: a "##NAME" line (a
// label's name is the text after the first space), a label line that the line before swallowed,
// or a label spelled in another letter case. Starts with "; ", or is empty when none applies.
std::string MissingLabelHint(const CScriptEngine& engine, const std::string& label);
