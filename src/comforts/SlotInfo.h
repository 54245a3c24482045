#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the load and save lists say about the slot under the pointer: its week and month and
// when it was saved, or that it is empty.
struct SlotSummary {
    int32_t week = 0;
    std::string savedAt;  // local time, "YYYY-MM-DD HH:MM"
};

// The summary of slot 0 to 2 in the save folder in use; nullopt for an empty or unreadable slot.
std::optional<SlotSummary> ReadSlotSummary(int slot);
// "Month 2, week 3 - saved 2026-12-16 18:50", or "Empty slot".
std::string DescribeSlot(const std::optional<SlotSummary>& summary);
