/*
 * Formats a file's write time for display, and builds change stamps with one line per regular file
 * giving its path relative to a base, its size and its write time down to nanoseconds.
 * GameFilesStamp looks at the top level of the game folder for folders named sin, dat or bmp in
 * any letter case, while FolderFilesStamp takes a single folder. Both collect lines through
 * AddFolderFiles and then sort and join them in Joined. Only the files directly inside each folder
 * count; subfolders are not entered.
 */
#include "platform/FileTimes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <vector>

std::string FileWrittenAtText(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return "";
    const std::time_t written = info.st_mtime;
    std::tm local{};
    char text[32] = "";
    // A failed conversion, or strftime returning 0 because the text did not fit, gives "" just as
    // a failed stat does.
    if (!localtime_r(&written, &local) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0)
        return "";
    return text;
}

namespace {

void AddFolderFiles(const std::filesystem::path& folder, const std::filesystem::path& base,
                    std::vector<std::string>& entries)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error_code forms, a missing or unreadable folder adds nothing instead of throwing,
    // and a failed step ends the listing early.
    for (fs::directory_iterator file(folder, ec), last; !ec && file != last; file.increment(ec)) {
        struct stat info {};
        // stat follows links, so a link to a regular file counts; folders, pipes and dangling
        // links are skipped.
        if (::stat(file->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // Nanoseconds are not zero-padded, so 12 s plus 5 ns reads "12.5"; any change in either
        // part still changes the line.
        entries.push_back(file->path().lexically_relative(base).string() + " " + std::to_string(info.st_size) + " " +
                          std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec));
    }
}

std::string Joined(std::vector<std::string>& entries)
{
    // Sorting makes the stamp independent of the order the system lists entries in.
    std::sort(entries.begin(), entries.end());
    std::string stamp;
    for (const std::string& e : entries)
        stamp += e + "\n";
    return stamp;
}

} // namespace

std::string GameFilesStamp(const std::filesystem::path& gameFolder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> entries;
    std::error_code ec;
    for (fs::directory_iterator folder(gameFolder, ec), end; !ec && folder != end; folder.increment(ec)) {
        std::string name = folder->path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // is_directory follows links; an error on it makes it false, so that folder is skipped.
        if ((name == "sin" || name == "dat" || name == "bmp") && folder->is_directory(ec))
            AddFolderFiles(folder->path(), gameFolder, entries);
    }
    return Joined(entries);
}

std::string FolderFilesStamp(const std::filesystem::path& folder)
{
    std::vector<std::string> entries;
    AddFolderFiles(folder, folder, entries);
    return Joined(entries);
}
