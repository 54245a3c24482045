#pragma once
// Puts translations into a script file in place of its texts, in code page 936 and in the
// storage form the file has, refusing what the game could not read back as the same script.

#include <string>
#include <string_view>
#include <vector>

#include "translation/PoFile.h"

struct InjectionProblem {
    int poLine = 0;  // 0 when the PO file's line is not known
    std::string what;
};

struct InjectionResult {
    std::string bytes;  // the new file; the input unchanged when nothing was translated
    int translated = 0;
    std::vector<InjectionProblem> problems;  // nothing is to be written when there are any
};

// `scriptName` is the file name the contexts use ("main.sin").
InjectionResult InjectTranslations(std::string_view fileBytes, const std::string& scriptName,
                                   const PoCatalogue& catalogue);
