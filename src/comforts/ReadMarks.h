#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The script positions whose text the player has seen, kept per game in READ.DAT in the save
// folder. A position is a script's file name and the line its text stopped at.
//
// The file: "CVREAD1\n", then per script a 16-bit name length, the name, a 32-bit count of runs
// and the runs as (first line, number of lines), all little-endian, then a 32-bit FNV-1a sum of
// everything before it. Runs keep a story's thousands of lines in a few bytes.
class ReadMarks {
public:
    static constexpr const char* kFileName = "READ.DAT";

    bool Contains(const std::string& script, int32_t line) const;
    // True when the position is new.
    bool Add(const std::string& script, int32_t line);
    bool Empty() const { return m_lines.empty(); }
    void Clear() { m_lines.clear(); }

    std::vector<uint8_t> Encode() const;
    // False (marks emptied) for bytes that are not a whole, undamaged file, or that hold more
    // scripts or positions than any game has; `why` (when given) then says which, for a message.
    bool Decode(const std::vector<uint8_t>& bytes, std::string* why = nullptr);

    // A missing file is an empty set; an unreadable, damaged or oversized one says so in one
    // line on stderr and is empty too.
    void Load(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path, std::string* why = nullptr) const;

private:
    std::map<std::string, std::set<int32_t>> m_lines;
};
