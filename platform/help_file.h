// Reading the help file: a regular file only (a FIFO would hold the window for as long as
// nobody writes to it) and no larger than a help file can sensibly be, so that reading
// and showing it never holds the window for more than a moment.
#pragma once

#include <string>

#include "platform/file_access.h"

namespace platform {

// Our help file is about 11 KB; a file many times that is no help file of ours. The help
// window lays out 32 KB of any text (random bytes included) in a few hundredths of a second.
constexpr size_t kMaxHelpFileBytes = 32u * 1024;
// The longest run of text without a place to break a line that the help window gets.
constexpr size_t kLongestHelpWord = 64;

// Reads the whole help file into *text. FileError::None when it was read; TooLarge,
// NotRegular, Missing or another error otherwise (*text untouched).
FileError ReadHelpFile(const std::string& path, std::string* text);

// The help file's HTML with a zero-width space put into every run of text longer than
// kLongestHelpWord characters that has no space: a text layout breaks such a run only by
// trying every place in it, which for one long run takes seconds. Tags and character
// entities are left whole; prose, whose words are short, is unchanged.
std::string WithBreakableWords(const std::string& html);

// A sentence for the help window that says why the file could not be shown.
std::string HelpFileProblem(FileError error, const std::string& path);

}  // namespace platform
