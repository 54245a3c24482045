/*
 * Converts between the key names used in input files and the window's key codes. The lookup uses a
 * fixed table of named keys first, then treats single digits and letters as their own character
 * codes.
 */
#include "app/KeyNames.h"

#include <iterator>

#include "platform/WindowMessages.h"

namespace {

struct NamedKey {
    const char* name;
    int key;
};

// Both directions search this table first; single digits and letters are tried only when no entry
// matches.
constexpr NamedKey kNamedKeys[] = {
    {"enter", WindowMessages::kKeyEnter},   {"esc", WindowMessages::kKeyEscape},
    {"pageup", WindowMessages::kKeyPageUp}, {"pagedown", WindowMessages::kKeyPageDown},
    {"left", WindowMessages::kKeyLeft},     {"up", WindowMessages::kKeyUp},
    {"right", WindowMessages::kKeyRight},   {"down", WindowMessages::kKeyDown},
    {"a", WindowMessages::kKeyA},           {"s", WindowMessages::kKeyS},
    {"f1", WindowMessages::kKeyF1},         {"f5", WindowMessages::kKeyF5},
    {"f8", WindowMessages::kKeyF8},         {"f9", WindowMessages::kKeyF9},
    {"f11", WindowMessages::kKeyF11},       {"f12", WindowMessages::kKeyF12},
    {"backspace", WindowMessages::kKeyBackspace}, {"equals", WindowMessages::kKeyEquals},
    {"minus", WindowMessages::kKeyMinus},   {"period", WindowMessages::kKeyPeriod},
};

// Digits and letters are named by themselves ("key 7", "key b"), their key being the digit or
// the capital letter.
int CharacterKey(const std::string& name)
{
    // Anything other than one ASCII digit or lower-case letter gives -1, so "B" and "10" are not
    // keys.
    if (name.size() != 1)
        return -1;
    const char c = name[0];
    if (c >= '0' && c <= '9')
        return c;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    return -1;
}

} // namespace

int KeyFromName(const std::string& name)
{
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name)
            return k.key;
    return CharacterKey(name);
}

std::string KeyName(int key)
{
    for (const NamedKey& k : kNamedKeys)
        if (key == k.key)
            return k.name;
    if ((key >= '0' && key <= '9'))
        return std::string(1, char(key));
    // Letters come back lower case, so KeyName('B') gives "b", the form KeyFromName accepts.
    if (key >= 'A' && key <= 'Z')
        return std::string(1, char(key - 'A' + 'a'));
    return {};
}
