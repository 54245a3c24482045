#pragma once
// PO files through Debian's gettext library: reading a translator's catalogue and writing a
// template. The library does not tell where in the file a message stood, so the reader also
// notes the line numbers of each entry for messages that point a translator at it.

#include <string>
#include <vector>

struct PoEntry {
    std::string context;  // msgctxt; empty when there is none
    std::string msgid;
    std::string msgstr;
    bool fuzzy = false;
    int line = 0;        // the entry's first keyword line (msgctxt, else msgid); 0 when unknown
    int msgstrLine = 0;  // the line of its msgstr; 0 when unknown
};

struct PoCatalogue {
    bool opened = false;
    std::vector<PoEntry> entries;      // in file order; no header, no obsolete entries
    std::vector<std::string> errors;   // "LINE: what", in the order the library found them
};

PoCatalogue ReadPoFile(const std::string& path);

// One of a catalogue's errors as "PATH:LINE: what", or "PATH: what" when the library gave no line.
std::string PoErrorAt(const std::string& path, const std::string& error);

struct PotEntry {
    std::string context;
    std::string msgid;
    std::string comment;  // "#." for the translator; may be empty
    std::string file;     // "#:" reference
    int line = 0;
};

// Writes a template with a UTF-8 header; false with a reason when the file cannot be written.
bool WritePotFile(const std::string& path, const std::vector<PotEntry>& entries, std::string& error);
