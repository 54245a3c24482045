#pragma once
#include <string>

// A choice's question as scripts write it: a count, spaces, then the words. The original list
// lies over the count and the spaces; wherever the list does not, they are not for the reader.
// The text without them (UTF-8; a text with no count stays as it is).
std::string QuestionWithoutCount(const std::string& utf8);
