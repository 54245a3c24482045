#include "translation/PoFile.h"

#include <gettext-po.h>

#include <cstdio>
#include <fstream>
#include <string_view>

namespace {

// The library reports through callbacks without a context pointer; one read or write at a
// time collects them here.
thread_local std::vector<std::string>* t_errors = nullptr;

void Collect(int severity, size_t line, const char* text)
{
    if (!t_errors || severity == PO_SEVERITY_WARNING)
        return;
    std::string where = line == size_t(-1) || line == 0 ? std::string() : std::to_string(line);
    t_errors->push_back(where + ": " + (text ? text : "error"));
}

void OnError(int severity, po_message_t, const char*, size_t line, size_t, int, const char* text)
{
    Collect(severity, line, text);
}

void OnError2(int severity, po_message_t, const char*, size_t line, size_t, int, const char* text, po_message_t,
              const char*, size_t, size_t, int, const char*)
{
    Collect(severity, line, text);
}

struct po_xerror_handler g_handler = {OnError, OnError2};

}  // namespace

std::string PoErrorAt(const std::string& path, const std::string& error)
{
    // Errors without a line start with ": ", and the path takes no colon of its own then.
    return error.rfind(": ", 0) == 0 ? path + error : path + ":" + error;
}

namespace {

struct EntryLines {
    int line = 0;
    int msgstrLine = 0;
};

bool StartsWith(std::string_view text, std::string_view key)
{
    return text.substr(0, key.size()) == key;
}

// Keyword lines of the entries that are not obsolete, in file order (the header included).
std::vector<EntryLines> ScanEntryLines(const std::string& path)
{
    std::vector<EntryLines> entries;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    int number = 0;
    int contextLine = 0;
    bool inEntry = false;
    while (std::getline(in, text)) {
        ++number;
        if (StartsWith(text, "msgctxt")) {
            contextLine = number;
        } else if (StartsWith(text, "msgid ") || StartsWith(text, "msgid\t")) {
            entries.push_back({contextLine ? contextLine : number, 0});
            contextLine = 0;
            inEntry = true;
        } else if (StartsWith(text, "msgstr") && inEntry) {
            entries.back().msgstrLine = number;
            inEntry = false;
        }
    }
    return entries;
}

}  // namespace

PoCatalogue ReadPoFile(const std::string& path)
{
    PoCatalogue catalogue;
    // The library treats a file it cannot open as fatal, and a fatal report must not return.
    if (!std::ifstream(path, std::ios::binary))
        return catalogue;
    std::vector<std::string> errors;
    t_errors = &errors;
    po_file_t file = po_file_read(path.c_str(), &g_handler);
    t_errors = nullptr;
    catalogue.errors = std::move(errors);
    if (!file)
        return catalogue;
    catalogue.opened = true;
    std::vector<PoEntry> all;  // the header too, to stay in step with the scanned lines
    po_message_iterator_t it = po_message_iterator(file, nullptr);
    while (po_message_t message = po_next_message(it)) {
        if (po_message_is_obsolete(message))
            continue;
        const char* context = po_message_msgctxt(message);
        const char* msgstr = po_message_msgstr(message);
        PoEntry entry;
        entry.context = context ? context : "";
        entry.msgid = po_message_msgid(message);
        entry.msgstr = msgstr ? msgstr : "";
        entry.fuzzy = po_message_is_fuzzy(message) != 0;
        // The header has neither context nor msgid.
        if (!context && entry.msgid.empty())
            entry.line = -1;
        all.push_back(std::move(entry));
    }
    po_message_iterator_free(it);
    po_file_free(file);

    // An entry the library dropped (a duplicate) leaves the scan out of step: no lines then.
    const std::vector<EntryLines> lines = ScanEntryLines(path);
    const bool inStep = lines.size() == all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].line < 0)
            continue;
        if (inStep) {
            all[i].line = lines[i].line;
            all[i].msgstrLine = lines[i].msgstrLine;
        }
        catalogue.entries.push_back(std::move(all[i]));
    }
    return catalogue;
}

bool WritePotFile(const std::string& path, const std::vector<PotEntry>& entries, std::string& error)
{
    po_file_t file = po_file_create();
    po_message_iterator_t it = po_message_iterator(file, nullptr);
    po_message_t header = po_message_create();
    po_message_set_msgid(header, "");
    po_message_set_msgstr(header,
                          "Project-Id-Version: PACKAGE VERSION\n"
                          "Language: \n"
                          "MIME-Version: 1.0\n"
                          "Content-Type: text/plain; charset=UTF-8\n"
                          "Content-Transfer-Encoding: 8bit\n");
    po_message_insert(it, header);
    for (const PotEntry& e : entries) {
        po_message_t message = po_message_create();
        po_message_set_msgctxt(message, e.context.c_str());
        po_message_set_msgid(message, e.msgid.c_str());
        po_message_set_msgstr(message, "");
        if (!e.comment.empty())
            po_message_set_extracted_comments(message, e.comment.c_str());
        po_message_add_filepos(message, e.file.c_str(), static_cast<size_t>(e.line));
        po_message_insert(it, message);
    }
    po_message_iterator_free(it);
    // The library treats an output it cannot create as fatal, and a fatal report must not
    // return: make sure it can be created first.
    bool ok = static_cast<bool>(std::ofstream(path, std::ios::binary | std::ios::trunc));
    std::vector<std::string> errors;
    if (ok) {
        t_errors = &errors;
        ok = po_file_write(file, path.c_str(), &g_handler) != nullptr && errors.empty();
        t_errors = nullptr;
    }
    po_file_free(file);
    if (!ok)
        error = errors.empty() ? "cannot write " + path : errors.front();
    return ok;
}
