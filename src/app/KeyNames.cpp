#include "app/KeyNames.h"

#include <iterator>

#include "platform/WindowMessages.h"

namespace {

struct NamedKey {
    const char* name;
    int key;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", WindowMessages::kKeyEnter},   {"esc", WindowMessages::kKeyEscape},
    {"pageup", WindowMessages::kKeyPageUp}, {"pagedown", WindowMessages::kKeyPageDown},
    {"left", WindowMessages::kKeyLeft},     {"up", WindowMessages::kKeyUp},
    {"right", WindowMessages::kKeyRight},   {"down", WindowMessages::kKeyDown},
    {"a", WindowMessages::kKeyA},           {"s", WindowMessages::kKeyS},
    {"f1", WindowMessages::kKeyF1},         {"f5", WindowMessages::kKeyF5},
    {"f8", WindowMessages::kKeyF8},         {"f9", WindowMessages::kKeyF9},
    {"f11", WindowMessages::kKeyF11},       {"f12", WindowMessages::kKeyF12},
};

} // namespace

int KeyFromName(const std::string& name)
{
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name)
            return k.key;
    return -1;
}

std::string KeyName(int key)
{
    for (const NamedKey& k : kNamedKeys)
        if (key == k.key)
            return k.name;
    return {};
}
