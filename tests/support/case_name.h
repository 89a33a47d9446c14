// Names for the cases of parameterised tests that read well in ctest's list and stay the
// same from build to build.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace quiltora_test {

// Any text as a test name: its words joined in CamelCase, everything but letters and
// digits left out; a minus sign before a digit reads "Minus". "Nothing" for no text.
inline std::string TestName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            name += wordStart ? char(std::toupper(c)) : char(c);
            wordStart = false;
        } else {
            if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
                name += "Minus";
            wordStart = true;
        }
    }
    return name.empty() ? "Nothing" : name;
}

// A number in a test name: 12, Minus3, 2_45.
inline std::string NumberName(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value < 0 ? -value : value);
    std::string name = value < 0 ? "Minus" : "";
    for (const char* p = text; *p; ++p) name += *p == '.' ? '_' : *p;
    return name;
}

// The skill levels by the names of the Options menu; others by their number.
inline std::string LevelName(int level) {
    switch (level) {
        case 1: return "Beginner";
        case 2: return "Novice";
        case 3: return "Expert";
        default: return "Level" + NumberName(level);
    }
}

// For a case with a name of its own in a `name` member.
struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return TestName(info.param.name);
    }
};

// For cases that are the pieces' numbers 0 to 6.
inline std::string PieceName(const ::testing::TestParamInfo<int>& info) { return "Piece" + NumberName(info.param); }

}  // namespace quiltora_test
