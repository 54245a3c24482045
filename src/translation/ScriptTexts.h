#pragma once
// The texts of a script that the player reads: narration (also the staff roll's lines), a
// speech's words, a choice's question and answers, a yes/no question. Found by the same line
// classification the engine uses when it runs, without running anything.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/ScriptReader.h"

enum class ScriptTextKind { Narration, Speech, Question, Answer };

struct TextSpan {
    size_t begin = 0;
    size_t end = 0;
};

// Where the text of that kind lies in one script line (its bytes as read); nothing when the
// line holds no such text. A line's trailing CR, kept after a double-byte character, is left
// out: it is part of the line end, not of the words.
std::optional<TextSpan> TextSpanOf(std::string_view line, ScriptTextKind kind);

struct ScriptText {
    ScriptTextKind kind = ScriptTextKind::Narration;
    int line = 0;       // the engine's line index
    int fileLine = 1;   // the file's line, from 1
    std::string text;   // the bytes as written, variables unexpanded
    std::string speaker;  // a speech's speaker
    TextSpan file;      // where the text lies in the file (with offsets read)
};

// Every non-empty text the player may read, in file order. A choice's question that is only
// its count of answers is left out (there is nothing to translate in a number).
std::vector<ScriptText> FindScriptTexts(const ScriptFile& script);
