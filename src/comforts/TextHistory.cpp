/*
 * Appends each line and drops the oldest once past kMaxLines, so at most 200 stay.
 */
#include "comforts/TextHistory.h"

void TextHistory::Add(const SceneLine& line)
{
    m_lines.push_back(line);
    if (m_lines.size() > kMaxLines)
        m_lines.pop_front();
}
