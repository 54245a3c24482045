#pragma once
// PO files through Debian's gettext library: reading a translator's catalogue and writing a
// template. The library does not tell where in the file a message stood, so the reader also
// notes the line numbers of each entry for messages that point a translator at it.

#include <cstddef>
#include <string>
#include <vector>

// Largest catalogue read: a script's limit several times over (each text stands in it twice,
// with comments), low enough that a damaged file cannot make the game swell.
inline constexpr size_t kMaxPoFileBytes = size_t(64) << 20;
// Like msgfmt, a file stops being reported after this many errors.
inline constexpr int kMaxPoErrors = 20;

struct PoEntry {
    std::string context;  // msgctxt; empty when there is none
    std::string msgid;
    std::string msgstr;
    bool fuzzy = false;
    int line = 0;        // the entry's first keyword line (msgctxt, else msgid); 0 when unknown
    int msgstrLine = 0;  // the line of its msgstr; 0 when unknown
    std::string previousMsgid;  // "#| msgid": the text a fuzzy translation was made for
};

struct PoCatalogue {
    bool opened = false;
    std::vector<PoEntry> entries;      // in file order, all in UTF-8; no header, no obsolete entries
    std::vector<std::string> errors;   // "LINE: what", in the order found; at most kMaxPoErrors + 1
    std::string charset;               // as the header declares it; "UTF-8" when it declares none
    int obsolete = 0;                  // "#~" entries
};

// Reads through the game's file reader (a regular file of at most kMaxPoFileBytes) and
// converts every text from the declared charset to UTF-8. What cannot be read becomes an error;
// an entry whose text is not valid in its charset is left out.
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

struct PotHeader {
    std::string project = "PACKAGE VERSION";  // Project-Id-Version
    std::string creationDate;                 // POT-Creation-Date; left out when empty
};

// Writes a template with a UTF-8 header; false with a reason when the file cannot be written.
bool WritePotFile(const std::string& path, const PotHeader& header, const std::vector<PotEntry>& entries,
                  std::string& error);
