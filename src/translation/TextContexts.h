#pragma once
// What names a text in a catalogue. A translator's entry is keyed on its script, the label the
// text follows and the text itself (the msgid), with an occurrence number only for repeats of
// the same text under one label, so lines inserted or removed elsewhere leave every other
// entry in force. The line stays in the "#:" reference, for people.
//
//   "main.sin"            a text before the script's first label
//   "main.sin#START"      a text after "#LABEL START" (or "## START")
//   "main.sin#START#2"    the second time the same text stands after that label

#include <optional>
#include <string>
#include <vector>

#include "translation/PoFile.h"
#include "translation/ScriptTexts.h"

// The context of each text, in the order of `texts` (as FindScriptTexts gives them).
// `scriptFile` is the name contexts use ("main.sin").
std::vector<std::string> TextContexts(const std::string& scriptFile, const ScriptFile& script,
                                      const std::vector<ScriptText>& texts);

// The file line named by a context of the older form "main.sin:12", whose entries were keyed
// on line numbers; nothing for any other context.
std::optional<int> LineOfLineContext(const std::string& context, const std::string& scriptFile);

// Rewrites the entries of `catalogue` that still use line contexts to the contexts of today:
// an entry whose line still holds its text takes that text's context; else the first text of the
// script with its msgid that no other entry names. Entries that fit no text are left as they
// are (stale). Answers how many were rewritten.
int UpgradeLineContexts(PoCatalogue& catalogue, const std::string& scriptFile, const std::vector<ScriptText>& texts,
                        const std::vector<std::string>& contexts);
