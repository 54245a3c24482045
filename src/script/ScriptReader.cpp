#include "script/ScriptReader.h"

#include "script/ScriptEngine.h"

namespace {

class CLineReader {
public:
    CLineReader(std::string_view bytes, bool withOffsets) : m_bytes(bytes), m_withOffsets(withOffsets)
    {
        // The form test consumes the first byte.
        if (!m_bytes.empty()) {
            m_complemented = m_bytes[0] != '#';
            m_pos = 1;
        }
    }

    bool Complemented() const { return m_complemented; }

    // Reads one line; returns true when it is the last line of the file.
    bool ReadLine(ScriptFileLine& line)
    {
        line.text.clear();
        line.offsets.clear();
        line.fileLine = m_lineEnds + 1;
        int s = 0;
        for (;;) {
            if (m_atEnd || m_pos >= m_bytes.size()) {
                m_atEnd = true;
                return true;
            }
            const size_t at = m_pos;
            unsigned char b = static_cast<unsigned char>(m_bytes[m_pos++]);
            if (b == 0xFF) {  // tested before inverting; ends the file for good
                m_atEnd = true;
                return true;
            }
            if (m_complemented)
                b = static_cast<unsigned char>(~b);
            if (b == '\n')
                ++m_lineEnds;  // also a line end the double-byte rule swallowed
            if (b == '\r' && s == 0)
                continue;
            if (b == '\n' && s == 0)
                return false;
            if (s == 2)
                s = 0;
            else if (s == 1)
                s = 2;
            if (s == 0 && IsLeadByte(b))
                s = 1;
            line.text.push_back(static_cast<char>(b));
            if (m_withOffsets)
                line.offsets.push_back(at);
        }
    }

private:
    std::string_view m_bytes;
    bool m_withOffsets;
    bool m_complemented = true;
    bool m_atEnd = false;
    size_t m_pos = 0;
    int m_lineEnds = 0;
};

}  // namespace

ScriptFile ReadScriptFile(std::string_view bytes, bool withOffsets)
{
    CLineReader reader(bytes, withOffsets);
    ScriptFile file;
    file.complemented = reader.Complemented();
    // Line 0 is kept whatever the reader reports; the loop then runs at least once.
    ScriptFileLine line;
    reader.ReadLine(line);
    file.lines.push_back(line);
    bool last;
    do {
        last = reader.ReadLine(line);
        file.lines.push_back(line);
    } while (!last);
    return file;
}
