#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Finds the game's files the way its case-insensitive home file system did: "BMP\LOGO.BMP"
// finds bmp/logo.bmp. Names come from scripts and tables, so none may leave the game folder:
// absolute names and ".." components are refused.
class FileLookup {
public:
    explicit FileLookup(std::filesystem::path root = ".");

    const std::filesystem::path& Root() const { return m_root; }

    // The real path of an existing file or folder, or nothing (missing, or refused).
    std::optional<std::filesystem::path> Resolve(std::string_view gamePath);

    // A path to create or replace: existing folders are matched case-insensitively, missing
    // components keep the case they were given. Nothing for a refused name.
    std::optional<std::filesystem::path> ResolveForWrite(std::string_view gamePath);

    // The groups of names in `dir` (a real folder under the root) that differ only in case,
    // each in byte order.
    std::vector<std::vector<std::string>> CaseClashes(const std::filesystem::path& dir);

    // Forgets the cached listings (after the game writes files of its own).
    void Invalidate();

    // Files under the game folder `gameFolder` ("BMP") are looked for first under `root` (a
    // translation's folder holding its own BMP/), so a translation replaces only the pictures
    // that differ. Reads only: writes still go to the game folder. An empty root removes it.
    void SetReplacements(std::string_view gameFolder, const std::filesystem::path& root);

    // Splits on '\' and '/', dropping empty and "." components; nothing when the name is
    // absolute or climbs with "..".
    static std::optional<std::vector<std::string>> SplitGamePath(std::string_view gamePath);

private:
    std::optional<std::filesystem::path> MatchEntry(const std::filesystem::path& dir, const std::string& name,
                                                    bool warn);
    void WarnRefused(std::string_view gamePath);
    void WarnCaseClash(const std::filesystem::path& dir, const std::vector<std::string>& names,
                       const std::string& chosen);

    // Lower-case name -> the real names that match it, in byte order.
    using Listing = std::map<std::string, std::vector<std::string>>;

    std::filesystem::path m_root;
    std::mutex m_lock;
    std::string m_replacedFolder;  // lower case
    std::unique_ptr<FileLookup> m_replacements;
    std::map<std::filesystem::path, Listing> m_listings;
    bool m_warned = false;
    std::set<std::string> m_warnedClashes;  // a clash is said once, however often it is met
};

// Why the folder `gameFolder` ("BMP") of `files` exists but cannot be listed, in words
// ("permission denied"); empty when it can be listed or is not there at all. Every file in such a
// folder looks missing to the game, so the reason is worth saying.
std::string UnreadableFolderReason(FileLookup& files, std::string_view gameFolder);

// The game folder of this run; set once at start-up.
FileLookup& GameFiles();
void SetGameFolder(const std::filesystem::path& root);

// Convenience: the real path of a game file as a string, or "" when it is missing or refused.
std::string ResolveGameFile(std::string_view gamePath);
