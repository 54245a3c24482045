#pragma once
#include <string>
#include <vector>

#include "platform/MessageBox.h"

// Collects the texts of the error boxes shown while it lives, then puts the old sink back.
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
        : m_old(SetMessageBoxSink([this](const std::string&, const std::string& text) { texts.push_back(text); }))
    {
    }
    ~MessageBoxRecorder() { SetMessageBoxSink(m_old); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<std::string> texts;

private:
    MessageBoxSink m_old;
};
