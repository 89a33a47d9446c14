#include "platform/desktop/file_filters.h"

#include <cctype>

namespace platform::desktop {

std::string CaseBothPatterns(const std::string& pattern) {
    if (pattern == "*.*" || pattern == "*") return "*";
    std::string lower, upper;
    for (char c : pattern) {
        lower += char(std::tolower(static_cast<unsigned char>(c)));
        upper += char(std::toupper(static_cast<unsigned char>(c)));
    }
    if (lower == upper) return pattern;
    return upper + " " + lower;
}

std::string QtFilterLine(const std::string& description, const std::string& pattern) {
    std::string patterns;
    size_t start = 0;
    // A Windows pattern may list several, separated by semicolons.
    while (start <= pattern.size()) {
        size_t end = pattern.find(';', start);
        if (end == std::string::npos) end = pattern.size();
        std::string one = pattern.substr(start, end - start);
        if (!one.empty()) patterns += (patterns.empty() ? "" : " ") + CaseBothPatterns(one);
        start = end + 1;
    }
    // Qt reads the patterns from the parentheses of the line, so the description's own
    // "(*.QUI)" is replaced by the patterns that are really used.
    std::string text = description;
    size_t open = text.rfind('(');
    if (open != std::string::npos && text.back() == ')') text = text.substr(0, open);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + " (" + patterns + ")";
}

}  // namespace platform::desktop
