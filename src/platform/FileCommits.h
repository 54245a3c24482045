#pragma once
#include <filesystem>
#include <functional>

// Told of every file that took its place whole (a save, the settings, a screenshot): the
// browser copies its virtual folder to lasting storage then. Nothing listens on the desktop.
using FileCommitListener = std::function<void(const std::filesystem::path& file)>;
void SetFileCommitListener(FileCommitListener listener);
void NoteFileCommitted(const std::filesystem::path& file);
