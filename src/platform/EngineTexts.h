#pragma once
// The texts the engine itself shows (messages, questions and their buttons, notices, the
// settings panel, test play) in the player's language, from a catalogue shipped with the
// engine. A text is looked up by its source words: the original's messages by their Japanese
// words, our layer's by their English ones. Without a catalogue a text shows as written.

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

// Installs the texts of one language ("en", "zh_CN", "ja"); an empty table goes back to the
// source words. Set once at start-up, before the game thread runs.
void SetEngineTexts(std::string language, std::unordered_map<std::string, std::string> texts);
// The language of the installed texts; "" when none are installed.
const std::string& EngineLanguage();

// The text for `source` in the installed language, or `source` when it has none.
std::string EngineText(std::string_view source);
// The same with {1}, {2}, ... replaced by the arguments, after the lookup, so a translation
// may put them where its grammar wants them.
std::string EngineText(std::string_view source, std::initializer_list<std::string> args);

// The engine's language: the name --lang gives (its last path component when it is a folder,
// "en", "zh_CN", "ja"), else the locale of LC_ALL, LC_MESSAGES or LANG (the first one set), else
// English. Any Chinese locale reads Simplified Chinese; a language without a catalogue English.
std::string ChooseEngineLanguage(const std::string& langOption, const char* lcAll, const char* lcMessages,
                                 const char* lang);
