// The script as the engine's reader takes it, against what its code page 936 text says: line
// ends, names and labels the reader's byte pairing swallows, and scripts in another encoding.
#include "lint/Linter.h"

#include "script/ScriptReading.h"

namespace lint {

void Linter::CheckReading(Script& s)
{
    for (const ReadingProblem& p : FindReadingProblems(s.bytes))
        Report(s.shownPath, p.fileLine, p.message);
}

std::string Linter::MissingLabelNote(Script& s, const std::string& label)
{
    return MissingLabelHint(s.engine, label);
}

} // namespace lint
