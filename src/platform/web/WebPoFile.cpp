#include "translation/PoFile.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "data/TextEncoding.h"
#include "platform/FileReader.h"

// The browser build carries no PO parser: the site writer compiles every catalogue with
// gettext's msgfmt and ships the result under the catalogue's own name. A compiled catalogue
// keeps what the engine uses (contexts, texts, the charset); it has left out fuzzy and
// untranslated entries, which the engine skips anyway, and its errors were reported when it
// was compiled.

namespace {

constexpr uint32_t kMoMagic = 0x950412de;

struct MoReader {
    std::string_view bytes;
    bool swapped = false;

    std::optional<uint32_t> Word(size_t at) const
    {
        if (at > bytes.size() || bytes.size() - at < 4)
            return std::nullopt;
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        if (swapped)
            v = __builtin_bswap32(v);
        return v;
    }

    // The string described at entry `i` of the table at `table`.
    std::optional<std::string_view> String(uint32_t table, uint32_t i) const
    {
        const auto length = Word(size_t(table) + size_t(i) * 8);
        const auto offset = Word(size_t(table) + size_t(i) * 8 + 4);
        if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset < *length)
            return std::nullopt;
        return bytes.substr(*offset, *length);
    }
};

std::string CharsetOfHeader(std::string_view header)
{
    const size_t at = header.find("charset=");
    if (at == std::string_view::npos)
        return "UTF-8";
    const size_t start = at + 8;
    size_t end = start;
    while (end < header.size() && header[end] != '\n' && header[end] != ';' && header[end] != ' ')
        ++end;
    const std::string charset(header.substr(start, end - start));
    return charset.empty() || charset == "CHARSET" ? "UTF-8" : charset;
}

// The first of the plural forms.
std::string_view Singular(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

} // namespace

std::string PoErrorAt(const std::string& path, const std::string& error)
{
    return path + ": " + error;
}

PoCatalogue ReadPoFile(const std::string& path)
{
    PoCatalogue catalogue;
    std::string bytes;
    const FileReadResult read = ReadRegularFile(path, kMaxPoFileBytes, bytes);
    if (!read.Ok()) {
        if (read.status != FileReadStatus::kMissing)
            catalogue.errors.push_back(read.why);
        return catalogue;
    }
    MoReader mo{bytes};
    const auto magic = mo.Word(0);
    if (magic && *magic != kMoMagic) {
        mo.swapped = true;
        if (mo.Word(0) != kMoMagic)
            mo.swapped = false;
    }
    if (!magic || mo.Word(0) != kMoMagic) {
        catalogue.errors.push_back("not a compiled catalogue (the browser reads catalogues compiled with msgfmt)");
        return catalogue;
    }
    const auto count = mo.Word(8);
    const auto originals = mo.Word(12);
    const auto translations = mo.Word(16);
    if (!count || !originals || !translations) {
        catalogue.errors.push_back("the compiled catalogue is cut short");
        return catalogue;
    }
    catalogue.opened = true;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    for (uint32_t i = 0; i < *count; ++i) {
        const auto original = mo.String(*originals, i);
        const auto translation = mo.String(*translations, i);
        if (!original || !translation) {
            catalogue.errors.push_back("the compiled catalogue is cut short");
            return catalogue;
        }
        if (original->empty())
            catalogue.charset = CharsetOfHeader(*translation);
        else
            pairs.emplace_back(*original, *translation);
    }
    if (catalogue.charset.empty())
        catalogue.charset = "UTF-8";
    for (const auto& [original, translation] : pairs) {
        PoEntry entry;
        std::string_view key = Singular(original);
        if (const size_t eot = key.find('\x04'); eot != std::string_view::npos) {
            entry.context = std::string(key.substr(0, eot));
            key.remove_prefix(eot + 1);
        }
        const auto context = ToUtf8(entry.context, catalogue.charset);
        const auto msgid = ToUtf8(key, catalogue.charset);
        const auto msgstr = ToUtf8(Singular(translation), catalogue.charset);
        // As the PO reader does: a text not valid in its charset leaves its entry out.
        if (!context || !msgid || !msgstr)
            continue;
        entry.context = *context;
        entry.msgid = *msgid;
        entry.msgstr = *msgstr;
        catalogue.entries.push_back(std::move(entry));
    }
    return catalogue;
}

bool WritePotFile(const std::string& path, const PotHeader&, const std::vector<PotEntry>&, std::string& error)
{
    error = path + ": templates are written by corvan-tool, not in the browser";
    return false;
}
