#include "platform/FileTimes.h"

#include <sys/stat.h>

#include <ctime>

std::string FileWrittenAtText(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return "";
    const std::time_t written = info.st_mtime;
    std::tm local{};
    char text[32] = "";
    if (!localtime_r(&written, &local) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0)
        return "";
    return text;
}
