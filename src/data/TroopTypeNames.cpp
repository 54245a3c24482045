/*
 * Keeps a per-type override of the troop type names shown, falling back to the engine's
 * g_troopTypeNames table; an empty override means none.
 */
#include "data/TroopTypeNames.h"

#include <array>
#include <tuple>

#include "data/ConstantTables.h"

namespace {

std::array<std::string, kTroopTypeCount> g_shownTroopTypeNames;

}  // namespace

static_assert(std::tuple_size_v<decltype(g_troopTypeNames)> == kTroopTypeCount);

const char* OriginalTroopTypeName(int type)
{
    return ConstantRow(g_troopTypeNames, type);
}

const char* TroopTypeName(int64_t type)
{
    // The range check comes first because type is 64-bit and may be negative.
    if (type >= 0 && type < kTroopTypeCount && !g_shownTroopTypeNames[size_t(type)].empty())
        return g_shownTroopTypeNames[size_t(type)].c_str();
    return ConstantRow(g_troopTypeNames, type);
}

void ShowTroopTypeNameAs(int type, std::string name)
{
    if (type >= 0 && type < kTroopTypeCount)
        g_shownTroopTypeNames[size_t(type)] = std::move(name);
}
