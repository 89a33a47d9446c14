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

// How much markup the help window lays out. Our help file nests no tables, spans no cells
// and has tables of a dozen rows of two cells; a text layout takes time and memory that
// grow far faster than the file with each level of nested tables and with the rows and
// columns a table has or spans claim.
constexpr int kMaxHelpTableDepth = 2;    // tables within tables
constexpr int kMaxHelpTableRows = 200;   // rows of one table
constexpr int kMaxHelpTableColumns = 16; // cells of a row, counting what they span
constexpr int kMaxHelpSpan = 8;          // colspan, rowspan
constexpr int kMaxHelpNesting = 24;      // elements within elements (tables aside)
constexpr int kMaxHelpLength = 1000;     // width, height: pixels
constexpr int kMaxHelpSpacing = 16;      // border, cellpadding, cellspacing, size

// What SimplifiedHelpMarkup changed, to say so in the help window.
struct HelpSimplification {
    bool tablesTooDeep = false;   // flattened into the cell around them
    bool tablesTooLarge = false;  // rows or cells beyond the limits joined to the last ones
    bool spansTooLarge = false;   // colspan, rowspan clamped
    bool nestingTooDeep = false;  // elements beyond the depth shown as their text alone
    bool sizesTooLarge = false;   // width, height, border, padding, spacing, size clamped
    bool stylesDropped = false;   // style sheets, style attributes, scripts, links left out
    bool any() const {
        return tablesTooDeep || tablesTooLarge || spansTooLarge || nestingTooDeep || sizesTooLarge || stylesDropped;
    }
};

// The help file's HTML bounded for the help window: tags of the HTML subset a help file
// uses are kept, any other tag is left out (its text stays); tables nested deeper than
// kMaxHelpTableDepth lose their table tags (their text joins the cell around them), and
// so do rows and cells beyond kMaxHelpTableRows and kMaxHelpTableColumns; spans and sizes
// are clamped; elements nested beyond kMaxHelpNesting lose their tags; style sheets,
// scripts and links go. One pass over the text; the result is at most a few bytes a tag
// longer than the input. A file within the limits comes back byte for byte.
std::string SimplifiedHelpMarkup(const std::string& html, HelpSimplification* what = nullptr);

// A sentence for the help window on what was simplified ("" when nothing was).
std::string HelpSimplificationNotice(const HelpSimplification& what);

// A sentence for the help window that says why the file could not be shown.
std::string HelpFileProblem(FileError error, const std::string& path);

}  // namespace platform
