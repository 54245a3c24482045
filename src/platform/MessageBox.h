#pragma once
#include <functional>
#include <string>

// The game's error boxes. Texts are UTF-8; every box is also printed to stderr so a
// headless run or a terminal shows what went wrong.
inline constexpr const char* kConfirmCaption = "確認";

using MessageBoxSink = std::function<void(const std::string& caption, const std::string& text)>;

// Shows a modal error box (caption "確認" unless given) through the installed sink.
void ShowErrorBox(const std::string& text, const std::string& caption = kConfirmCaption);

// Installs the sink that shows boxes (the SDL window's, a test's recorder); returns the old one.
// An empty sink means stderr only.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);
