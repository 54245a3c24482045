// Findings about the folder's files as files: folders the game cannot list, and scripts whose
// bytes the game reads otherwise than their author meant.
#include "lint/Linter.h"

#include <algorithm>

namespace lint {

// Gives the reason a game path's top folder cannot be read, or empty when the path has no folder
// part or the folder reads. Reasons are cached per folder in m_unreadableFolders, so each folder
// is probed once.
std::string Linter::UnreadableFolderOf(const std::string& gamePath)
{
    const auto parts = FileLookup::SplitGamePath(gamePath);
    // A single-part path lies in the root itself, whose readability is not judged here.
    if (!parts || parts->size() < 2)
        return "";
    const std::string& folder = parts->front();
    auto known = m_unreadableFolders.find(folder);
    if (known == m_unreadableFolders.end())
        known = m_unreadableFolders.emplace(folder, UnreadableFolderReason(m_files, folder)).first;
    return known->second.empty() ? "" : "its folder " + Shown(folder) + " cannot be read (" + known->second + ")";
}

// Returns "missing", or "cannot be read: …" when the asset's folder is the cause.
std::string Linter::Absent(const std::string& gamePath)
{
    const std::string why = UnreadableFolderOf(gamePath);
    return why.empty() ? "missing" : "cannot be read: " + why;
}

// Probes only these four folders, directly, without going through the cache used by
// UnreadableFolderOf.
void Linter::CheckUnreadableFolders()
{
    for (const char* folder : {"BMP", "SIN", "DAT", "MUSIC"}) {
        const std::string why = UnreadableFolderReason(m_files, folder);
        if (!why.empty())
            Report(Shown(folder), 1, "folder cannot be read (" + why + "): the game finds none of its files");
    }
}

void Linter::CheckScriptBytes(const Script& s, std::string_view bytes)
{
    // The game takes a script for its encoded form unless it begins with '#'.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        Report(s.shownPath, 1,
               "begins with a UTF-8 byte order mark: the game reads the file as an encoded script and finds no "
               "text in it; save it without the mark");
        return;
    }
    // An empty file counts as plain.
    const bool encoded = !bytes.empty() && bytes[0] != '#';
    // Decodes one byte so line ends are found in either form; an encoded script stores each byte
    // inverted, so an encoded 0xF5 reads as '\n'.
    auto plain = [encoded](char c) { return encoded ? char(~static_cast<unsigned char>(c)) : c; };
    const bool hasCr = std::any_of(bytes.begin(), bytes.end(), [&](char c) { return plain(c) == '\r'; });
    const bool hasLf = std::any_of(bytes.begin(), bytes.end(), [&](char c) { return plain(c) == '\n'; });
    // Only CR with no LF anywhere is reported; CR LF and mixed files pass.
    if (hasCr && !hasLf)
        Report(s.shownPath, 1,
               "its lines end in CR alone: the game reads the whole file as one line and plays nothing; save it "
               "with CR LF line ends");
}

} // namespace lint
