// Table values the battle cannot use as they stand: it keeps ten hits of an action, and its sums
// stop at the ends of the 32-bit range.
#include "lint/Linter.h"

#include <cstdlib>

#include "battle/HitList.h"
#include "data/DataTables.h"

namespace lint {

namespace {

constexpr int32_t kRandomFoes = 5;
// Larger than this, adding any other value of a battle (an attack, a roll, a bonus) can pass
// the end of the range.
constexpr int64_t kClampedFrom = INT32_MAX / 2;

bool MakesHits(int32_t effect)
{
    return effect == 0 || effect == 6 || effect == 7 || effect == 8 || effect == 10;
}

} // namespace

void Linter::CheckTableValues()
{
    auto checkSkills = [&](const std::vector<SkillRecord>& table, const TableLines& lines) {
        for (size_t row = 0; row < table.size(); ++row) {
            const SkillRecord& s = table[row];
            const int line = lines.LineOf(row);
            if (s.target == kRandomFoes && MakesHits(s.effect) && s.power > kMaxHits)
                Report(lines.shownPath, line,
                       "power " + std::to_string(s.power) + " with target 5 makes as many hits; a battle keeps " +
                           std::to_string(kMaxHits) + " and the rest deal nothing");
            const struct {
                const char* name;
                int32_t value;
            } values[] = {{"power", s.power}, {"delay", s.delay}, {"mp cost", s.mpCost}, {"hp cost", s.hpCost}};
            for (const auto& v : values)
                if (std::llabs(int64_t(v.value)) > kClampedFrom)
                    Report(lines.shownPath, line,
                           std::string(v.name) + " " + std::to_string(v.value) +
                               " meets the end of the 32-bit range in a battle's sums, which stop there");
        }
    };
    checkSkills(g_charSkills, m_charSkillLines);
    checkSkills(g_monsterSkills, m_monsterSkillLines);
}

} // namespace lint
