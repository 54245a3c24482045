/*
 * Maps game names, split on either slash, to real paths by matching each component
 * case-insensitively against a cached listing of its folder, starting at the root. Each folder is
 * listed once and the listing is kept until Invalidate, all under the instance's mutex. Resolve
 * needs every component to exist and may first try a replacement lookup for one top folder.
 * ResolveForWrite matches the components that exist and appends the rest as given. A refused name
 * is printed once per instance and each case clash once.
 */
#include "platform/FileLookup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Only ASCII letters fold, so names in other encodings must otherwise match byte for byte.
std::string LowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::unique_ptr<FileLookup> g_gameFiles;
std::mutex g_gameFilesLock;

} // namespace

FileLookup::FileLookup(fs::path root) : m_root(std::move(root)) {}

std::optional<std::vector<std::string>> FileLookup::SplitGamePath(std::string_view gamePath)
{
    // An empty name, a leading separator and a drive letter are refused before any splitting.
    if (gamePath.empty())
        return std::nullopt;
    if (gamePath.front() == '\\' || gamePath.front() == '/')
        return std::nullopt;
    // A drive letter ("C:") makes the name absolute on the game's home system.
    if (gamePath.size() >= 2 && gamePath[1] == ':')
        return std::nullopt;

    std::vector<std::string> parts;
    std::string current;
    auto flush = [&]() -> bool {
        // ".." refuses the whole name wherever it stands, while "..x" is an ordinary component.
        // Empty and "." components are dropped, so "BMP//./LOGO.BMP" gives {"BMP", "LOGO.BMP"}.
        if (current == "..")
            return false;
        if (!current.empty() && current != ".")
            parts.push_back(current);
        current.clear();
        return true;
    };
    // Each '\' or '/' ends a component; a NUL byte anywhere refuses the name.
    for (char c : gamePath) {
        if (c == '\\' || c == '/') {
            if (!flush())
                return std::nullopt;
        } else if (c == '\0') {
            return std::nullopt;
        } else {
            current.push_back(c);
        }
    }
    // A name made only of separators and "." components, like "./", leaves no parts and is
    // refused.
    if (!flush() || parts.empty())
        return std::nullopt;
    return parts;
}

std::optional<fs::path> FileLookup::MatchEntry(const fs::path& dir, const std::string& name, bool warn)
{
    // No file system has longer names: a script's megabyte of name is simply not there.
    constexpr size_t kLongestName = 255;
    if (name.size() > kLongestName)
        return std::nullopt;
    // A folder is listed once. A folder that cannot be read is cached with whatever entries came
    // before the error, possibly none, until Invalidate.
    auto it = m_listings.find(dir);
    if (it == m_listings.end()) {
        Listing listing;
        std::error_code ec;
        for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
            std::string real = d->path().filename().string();
            // Entries are grouped by lower-case name, so "Logo.bmp" and "LOGO.BMP" land in one
            // list. That list is sorted below so that the choice does not depend on listing order.
            listing[LowerAscii(real)].push_back(real);
        }
        for (auto& [lower, names] : listing)
            std::sort(names.begin(), names.end());
        it = m_listings.emplace(dir, std::move(listing)).first;
    }
    auto found = it->second.find(LowerAscii(name));
    if (found == it->second.end())
        return std::nullopt;
    const std::vector<std::string>& names = found->second;
    // Names that differ only in case: the exact spelling wins, else the first in byte order.
    auto exact = std::find(names.begin(), names.end(), name);
    // With the real names {"LOGO.BMP", "logo.bmp"}, asking for "logo.bmp" takes that exact name,
    // while asking for "Logo.bmp" takes "LOGO.BMP", the first in byte order.
    const std::string& chosen = exact != names.end() ? *exact : names.front();
    if (warn && names.size() > 1)
        WarnCaseClash(dir, names, chosen);
    return dir / chosen;
}

void FileLookup::WarnCaseClash(const fs::path& dir, const std::vector<std::string>& names, const std::string& chosen)
{
    // The key is the folder plus the lower-case name, so the same clash is printed once however
    // many spellings reach it.
    if (!m_warnedClashes.insert((dir / LowerAscii(chosen)).string()).second)
        return;
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : " and ") + n;
    std::error_code ec;
    fs::path shown = fs::relative(dir, m_root, ec);
    // A clash in the root itself, or one whose relative path cannot be formed, is printed without
    // a folder prefix.
    const std::string where = ec || shown == "." ? std::string() : shown.generic_string() + "/";
    std::fprintf(stderr, "corvan: %s%s differ only in letter case; the game takes %s\n", where.c_str(), list.c_str(),
                 chosen.c_str());
}

std::vector<std::vector<std::string>> FileLookup::CaseClashes(const fs::path& dir)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::vector<std::string>> clashes;
    // An empty name matches no entry, but the call still makes MatchEntry read and cache the
    // listing of dir, which the loop then reads.
    MatchEntry(dir, "", false);
    for (const auto& [lower, names] : m_listings[dir])
        if (names.size() > 1)
            clashes.push_back(names);
    return clashes;
}

void FileLookup::WarnRefused(std::string_view gamePath)
{
    // Only the first refused name of this lookup is printed, cut to 300 characters with "..."
    // after it.
    if (m_warned)
        return;
    m_warned = true;
    constexpr size_t kShown = 300;
    std::fprintf(stderr, "corvan: refused file name \"%.*s%s\": names must stay inside the game folder\n",
                 static_cast<int>(std::min(gamePath.size(), kShown)), gamePath.data(), gamePath.size() > kShown ? "..." : "");
}

std::optional<fs::path> FileLookup::Resolve(std::string_view gamePath)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto parts = SplitGamePath(gamePath);
    if (!parts) {
        WarnRefused(gamePath);
        return std::nullopt;
    }
    // Only a name with a file below the replaced folder, like "BMP\LOGO.BMP", tries the
    // replacement, and only a regular file there is taken. Otherwise the lookup falls through to
    // the game folder.
    if (m_replacements && parts->size() > 1 && LowerAscii(parts->front()) == m_replacedFolder) {
        std::error_code ec;
        auto replaced = m_replacements->Resolve(gamePath);
        if (replaced && fs::is_regular_file(*replaced, ec))
            return replaced;
    }
    fs::path dir = m_root;
    for (size_t i = 0; i < parts->size(); ++i) {
        // Only the file itself warns of a case clash: folders are named by the game's own
        // spelling, and a build tree may hold a "music" beside "MUSIC".
        auto next = MatchEntry(dir, (*parts)[i], i + 1 == parts->size());
        // Every component must exist: the first missing one ends the walk with nothing.
        if (!next)
            return std::nullopt;
        dir = *next;
    }
    return dir;
}

std::optional<fs::path> FileLookup::ResolveForWrite(std::string_view gamePath)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto parts = SplitGamePath(gamePath);
    if (!parts) {
        WarnRefused(gamePath);
        return std::nullopt;
    }
    fs::path dir = m_root;
    bool matching = true;
    for (const std::string& part : *parts) {
        std::optional<fs::path> next;
        // Once one component is missing, the rest are appended in the given case, with no listing
        // of folders that are not there. With a real "save" folder, "SAVE\Slot1.dat" gives
        // root/save/Slot1.dat.
        if (matching)
            next = MatchEntry(dir, part, false);
        if (next) {
            dir = *next;
        } else {
            matching = false;
            dir /= part;
        }
    }
    return dir;
}

void FileLookup::Invalidate()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Only the listings are cleared; clashes already printed stay recorded and are not printed
    // again.
    m_listings.clear();
    if (m_replacements)
        m_replacements->Invalidate();
}

void FileLookup::SetReplacements(std::string_view gameFolder, const fs::path& root)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_replacedFolder = LowerAscii(gameFolder);
    // A new replacement lookup starts with no listings of its own.
    m_replacements = root.empty() ? nullptr : std::make_unique<FileLookup>(root);
}

FileLookup& GameFiles()
{
    // Without SetGameFolder, the current directory is the game folder.
    std::lock_guard<std::mutex> guard(g_gameFilesLock);
    if (!g_gameFiles)
        g_gameFiles = std::make_unique<FileLookup>(".");
    return *g_gameFiles;
}

void SetGameFolder(const fs::path& root)
{
    std::lock_guard<std::mutex> guard(g_gameFilesLock);
    // The new instance starts with no cached listings and no recorded warnings.
    g_gameFiles = std::make_unique<FileLookup>(root);
}

std::string ResolveGameFile(std::string_view gamePath)
{
    auto path = GameFiles().Resolve(gamePath);
    return path ? path->string() : std::string();
}

std::string UnreadableFolderReason(FileLookup& files, std::string_view gameFolder)
{
    // The write lookup matches the folder without the file lookup's case-clash warning, which
    // belongs to files.
    const std::optional<fs::path> real = files.ResolveForWrite(gameFolder);
    std::error_code ec;
    // symlink_status does not follow a link, so a link pointing at nothing counts as present, and
    // its failure to be listed is reported.
    if (!real || fs::symlink_status(*real, ec).type() == fs::file_type::not_found)
        return "";
    fs::directory_iterator listing(*real, ec);
    if (!ec)
        return "";
    std::string why = ec.message();
    // The first letter of the system's message is lower-cased so the message reads inside a
    // sentence.
    if (!why.empty())
        why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
    return why;
}
