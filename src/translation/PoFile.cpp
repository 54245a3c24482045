#include "translation/PoFile.h"

#include <gettext-po.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string_view>

#include "data/TextEncoding.h"
#include "platform/FileReader.h"

namespace {

// The library reports through callbacks without a context pointer; one read or write at a
// time collects them here.
thread_local std::vector<std::string>* t_errors = nullptr;

void Collect(int severity, size_t line, const char* text)
{
    if (!t_errors || severity == PO_SEVERITY_WARNING)
        return;
    // The library goes on to the end of the file whatever it finds; the report stops as
    // msgfmt's does.
    if (t_errors->size() > static_cast<size_t>(kMaxPoErrors))
        return;
    if (t_errors->size() == static_cast<size_t>(kMaxPoErrors)) {
        t_errors->push_back(": too many errors, stopping");
        return;
    }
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

struct EntryLines {
    int line = 0;
    int msgstrLine = 0;
    std::string key;  // the raw lines from msgctxt (or msgid) up to msgstr
};

bool StartsWith(std::string_view text, std::string_view key)
{
    return text.substr(0, key.size()) == key;
}

// What a scan of the file's lines found before the library reads it.
struct LineScan {
    std::vector<EntryLines> entries;  // the entries that are not obsolete, the header included
    std::vector<int> strayLines;      // lines no PO file can hold (garbage), the first few
    int strayCount = 0;
    int charsetLine = 0;              // the header's Content-Type line
};

LineScan ScanLines(std::string_view bytes)
{
    LineScan scan;
    int number = 0;
    int contextLine = 0;
    bool inEntry = false;
    std::string key;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        ++number;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        const size_t first = text.find_first_not_of(" \t");
        const std::string_view body = first == std::string_view::npos ? std::string_view() : text.substr(first);
        if (StartsWith(text, "msgctxt")) {
            contextLine = number;
            key = std::string(text) + "\n";
        } else if (StartsWith(text, "msgid ") || StartsWith(text, "msgid\t")) {
            if (!contextLine)
                key.clear();
            scan.entries.push_back({contextLine ? contextLine : number, 0, key + std::string(text) + "\n"});
            contextLine = 0;
            inEntry = true;
        } else if (StartsWith(text, "msgstr") && inEntry) {
            scan.entries.back().msgstrLine = number;
            inEntry = false;
        } else if (StartsWith(body, "\"")) {
            if (inEntry)
                scan.entries.back().key += std::string(text) + "\n";
            else if (contextLine)
                key += std::string(text) + "\n";
        } else if (!body.empty() && body[0] != '#' && body[0] != '"' && !StartsWith(body, "msgid") &&
                   !StartsWith(body, "msgstr")) {
            if (++scan.strayCount <= kMaxPoErrors)
                scan.strayLines.push_back(number);
        }
        if (!scan.charsetLine && StartsWith(body, "\"Content-Type:"))
            scan.charsetLine = number;
    }
    return scan;
}

std::string CharsetOf(po_file_t file)
{
    const char* header = po_file_domain_header(file, nullptr);
    if (!header)
        return "UTF-8";
    char* type = po_header_field(header, "Content-Type");
    std::string charset;
    if (type) {
        const std::string_view value(type);
        const size_t at = value.find("charset=");
        if (at != std::string_view::npos) {
            const std::string_view rest = value.substr(at + 8);
            charset = std::string(rest.substr(0, rest.find_first_of("; \t\r\n")));
        }
        std::free(type);
    }
    // A template's placeholder: its texts are ASCII or UTF-8.
    return charset.empty() || charset == "CHARSET" ? "UTF-8" : charset;
}

std::string FirstBytesAt(std::string_view text, size_t at)
{
    std::string out;
    char buffer[8];
    for (size_t i = at; i < text.size() && i < at + 2; ++i) {
        std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(text[i]));
        out += buffer;
    }
    return out;
}

bool IsUtf8Charset(const std::string& charset)
{
    std::string lower;
    for (char c : charset)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "utf-8" || lower == "utf8";
}

// The offset of the first byte that is not part of well-formed UTF-8, or npos. Checked here
// rather than through iconv: almost every catalogue is UTF-8, and a large one has many texts.
size_t FirstNonUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const size_t n = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3
                                                                   : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return i;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return i;
        const unsigned char second = n > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) || (b == 0xF0 && second < 0x90) ||
            (b == 0xF4 && second > 0x8F))
            return i;
        i += n;
    }
    return std::string_view::npos;
}

// Every text of the entry in UTF-8; the first that is not valid in the charset says why not.
std::string ConvertEntry(PoEntry& entry, const std::string& charset)
{
    const bool utf8Already = IsUtf8Charset(charset);
    for (std::string* text : {&entry.context, &entry.msgid, &entry.msgstr, &entry.previousMsgid}) {
        if (utf8Already) {
            const size_t bad = FirstNonUtf8(*text);
            if (bad != std::string_view::npos)
                return "the bytes " + FirstBytesAt(*text, bad) + " are not UTF-8 (see the header's charset)";
            continue;
        }
        size_t bad = 0;
        std::optional<std::string> utf8 = ToUtf8(*text, charset, &bad);
        if (!utf8)
            return "the bytes " + FirstBytesAt(*text, bad) + " are not " + charset + " (see the header's charset)";
        *text = std::move(*utf8);
    }
    return {};
}

void AddError(PoCatalogue& catalogue, int line, const std::string& what)
{
    if (catalogue.errors.size() > static_cast<size_t>(kMaxPoErrors))
        return;
    if (catalogue.errors.size() == static_cast<size_t>(kMaxPoErrors)) {
        catalogue.errors.push_back(": too many errors, stopping");
        return;
    }
    catalogue.errors.push_back((line > 0 ? std::to_string(line) : std::string()) + ": " + what);
}

}  // namespace

std::string PoErrorAt(const std::string& path, const std::string& error)
{
    // Errors without a line start with ": ", and the path takes no colon of its own then.
    return error.rfind(": ", 0) == 0 ? path + error : path + ":" + error;
}

PoCatalogue ReadPoFile(const std::string& path)
{
    PoCatalogue catalogue;
    std::string bytes;
    const FileReadResult read = ReadRegularFile(path, kMaxPoFileBytes, bytes);
    if (!read.Ok()) {
        AddError(catalogue, 0, read.status == FileReadStatus::kMissing ? "no such file" : read.why);
        return catalogue;
    }
    const LineScan scan = ScanLines(bytes);
    // Garbage in bulk (a binary file, a wrong file under the name): say where it starts and
    // stop, instead of letting the library report every line of it.
    if (scan.strayCount > kMaxPoErrors) {
        for (int line : scan.strayLines)
            AddError(catalogue, line, "this is not a line of a PO file");
        catalogue.errors.push_back(": too many errors, stopping");
        return catalogue;
    }
    // The library reads the file by its name; it was just seen to be a regular file.
    std::vector<std::string> errors;
    t_errors = &errors;
    po_file_t file = po_file_read(path.c_str(), &g_handler);
    t_errors = nullptr;
    catalogue.errors = std::move(errors);
    if (!file)
        return catalogue;
    catalogue.opened = true;
    catalogue.charset = CharsetOf(file);
    const bool knownCharset = CharsetKnown(catalogue.charset);
    if (!knownCharset)
        AddError(catalogue, scan.charsetLine, "unknown charset \"" + catalogue.charset + "\"");
    std::vector<PoEntry> all;  // the header too, to stay in step with the scanned lines
    po_message_iterator_t it = po_message_iterator(file, nullptr);
    while (po_message_t message = po_next_message(it)) {
        if (po_message_is_obsolete(message)) {
            ++catalogue.obsolete;
            continue;
        }
        const char* context = po_message_msgctxt(message);
        const char* msgstr = po_message_msgstr(message);
        const char* previous = po_message_prev_msgid(message);
        PoEntry entry;
        entry.context = context ? context : "";
        entry.msgid = po_message_msgid(message);
        entry.msgstr = msgstr ? msgstr : "";
        entry.previousMsgid = previous ? previous : "";
        entry.fuzzy = po_message_is_fuzzy(message) != 0;
        // The header has neither context nor msgid.
        if (!context && entry.msgid.empty())
            entry.line = -1;
        all.push_back(std::move(entry));
    }
    po_message_iterator_free(it);
    po_file_free(file);

    // The library drops an entry whose context and msgid an earlier one has (and says so):
    // leave the same ones out of the scan to keep it in step. Out of step all the same (a
    // file the library read otherwise than the scan), the entries go without lines.
    std::vector<EntryLines> kept;
    {
        std::set<std::string> keys;
        for (const EntryLines& e : scan.entries)
            if (keys.insert(e.key).second)
                kept.push_back(e);
    }
    const bool inStep = kept.size() == all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].line < 0)
            continue;
        if (inStep) {
            all[i].line = kept[i].line;
            all[i].msgstrLine = kept[i].msgstrLine;
        }
        if (!knownCharset)
            continue;
        if (const std::string why = ConvertEntry(all[i], catalogue.charset); !why.empty()) {
            AddError(catalogue, all[i].line, why);
            continue;
        }
        catalogue.entries.push_back(std::move(all[i]));
    }
    return catalogue;
}

bool WritePotFile(const std::string& path, const PotHeader& header, const std::vector<PotEntry>& entries,
                  std::string& error)
{
    po_file_t file = po_file_create();
    po_message_iterator_t it = po_message_iterator(file, nullptr);
    po_message_t head = po_message_create();
    po_message_set_msgid(head, "");
    std::string fields = "Project-Id-Version: " + header.project + "\n";
    if (!header.creationDate.empty())
        fields += "POT-Creation-Date: " + header.creationDate + "\n";
    fields +=
        "Language: \n"
        "MIME-Version: 1.0\n"
        "Content-Type: text/plain; charset=UTF-8\n"
        "Content-Transfer-Encoding: 8bit\n";
    po_message_set_msgstr(head, fields.c_str());
    po_message_insert(it, head);
    for (const PotEntry& e : entries) {
        po_message_t message = po_message_create();
        po_message_set_msgctxt(message, e.context.c_str());
        po_message_set_msgid(message, e.msgid.c_str());
        po_message_set_msgstr(message, "");
        if (!e.comment.empty())
            po_message_set_extracted_comments(message, e.comment.c_str());
        if (!e.file.empty())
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
