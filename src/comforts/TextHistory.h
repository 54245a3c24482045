#pragma once
#include <cstddef>
#include <deque>

#include "comforts/SceneLines.h"

// The last lines of narration, speech and answers, oldest first.
class TextHistory {
public:
    static constexpr size_t kMaxLines = 200;

    void Add(const SceneLine& line);
    void Clear() { m_lines.clear(); }
    const std::deque<SceneLine>& Lines() const { return m_lines; }

private:
    std::deque<SceneLine> m_lines;
};
