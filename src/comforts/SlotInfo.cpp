#include "comforts/SlotInfo.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "data/ConstantTables.h"
#include "data/GameState.h"
#include "data/SaveSlots.h"

std::optional<SlotSummary> ReadSlotSummary(int slot)
{
    const std::string gamePath = SaveSlotPath(slot);
    if (gamePath.empty())
        return std::nullopt;
    const auto path = SaveFileReadPath(gamePath.substr(gamePath.find('\\') + 1));
    GameState state;
    if (!path || !ReadSaveFile(*path, state))
        return std::nullopt;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(*path, ec);
    SlotSummary summary{state.week, 0};
    if (!ec)
        summary.savedAt = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::file_clock::to_sys(written).time_since_epoch())
                              .count();
    return summary;
}

std::string DescribeSlot(const std::optional<SlotSummary>& summary)
{
    if (!summary)
        return "Empty slot";
    char when[32] = "";
    const std::time_t t = static_cast<std::time_t>(summary->savedAt);
    std::tm local{};
    if (localtime_r(&t, &local))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    return "Month " + std::to_string(MonthOfWeek(summary->week)) + ", week " +
           std::to_string(WeekOfMonth(summary->week)) + " - saved " + when;
}
