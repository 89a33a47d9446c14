/*
 * Loads the help text under a size limit, prepares its HTML for layout and words the message for a
 * failed load. The FileError from the read is what HelpFileProblem turns into a sentence, while
 * text that was read can go through WithBreakableWords. That function makes one pass over the
 * bytes, tracking whether it is in a tag or an entity and how long the current run is.
 */
#include "platform/help_file.h"

namespace platform {

FileError ReadHelpFile(const std::string& path, std::string* text) {
    return ReadRegularFile(path, kMaxHelpFileBytes, text);
}

std::string WithBreakableWords(const std::string& html) {
    static const char kZeroWidthSpace[] = "\xE2\x80\x8B";
    std::string out;
    out.reserve(html.size() + html.size() / 32);
    bool inTag = false, inEntity = false;
    size_t run = 0, entity = 0;
    for (char ch : html) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
            inEntity = false;
            run = 0;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            inEntity = false;
            run = 0;
        } else {
            // The longest entity name is far shorter; a lone '&' is plain text.
            if (inEntity && ++entity > 32) inEntity = false;
            // A break goes only before the first byte of a character, never inside an entity.
            bool startsCharacter = (c & 0xC0) != 0x80;
            if (c == '&') inEntity = true, entity = 0;
            // With 130 letters in a row, breaks go before the 65th and the 129th.
            if (startsCharacter && !inEntity && run >= kLongestHelpWord) {
                out += kZeroWidthSpace;
                run = 0;
            }
            // Cleared only after the test above, so no break lands just before the ';'.
            if (c == ';') inEntity = false;
            if (startsCharacter) run++;
        }
        out.push_back(ch);
    }
    return out;
}

std::string HelpFileProblem(FileError error, const std::string& path) {
    switch (error) {
        case FileError::None: return {};
        case FileError::TooLarge:
            return "The help file " + path + " is too large to be a help file (over " +
                   std::to_string(kMaxHelpFileBytes / 1024) + " KB) and is not shown.";
        case FileError::NotRegular: return "The help file " + path + " is not a regular file and is not read.";
        default: return "The help file " + path + " cannot be read.";
    }
}

}  // namespace platform
