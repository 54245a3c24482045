/*
 * Reads a save slot's game state and file time into a summary, and turns a summary into the line
 * the slot lists show. A slot with no path, no readable file or a state that fails to read gives
 * nullopt, which DescribeSlot shows as empty.
 */
#include "comforts/SlotInfo.h"

#include "data/ConstantTables.h"
#include "data/GameState.h"
#include "data/SaveSlots.h"
#include "platform/FileTimes.h"
#include "platform/EngineTexts.h"

std::optional<SlotSummary> ReadSlotSummary(int slot)
{
    const std::string gamePath = SaveSlotPath(slot);
    if (gamePath.empty())
        return std::nullopt;
    // Only the part after the first backslash is looked up; with no backslash, npos + 1 wraps to 0
    // and the whole name is used.
    const auto path = SaveFileReadPath(gamePath.substr(gamePath.find('\\') + 1));
    GameState state;
    if (!path || !ReadSaveFile(*path, state))
        return std::nullopt;
    return SlotSummary{state.week, FileWrittenAtText(*path)};
}

std::string DescribeSlot(const std::optional<SlotSummary>& summary)
{
    if (!summary)
        return EngineText("Empty slot");
    return EngineText("Month {1}, week {2} - saved {3}", {std::to_string(MonthOfWeek(summary->week)),
                                                          std::to_string(WeekOfMonth(summary->week)), summary->savedAt});
}
