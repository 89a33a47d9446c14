// The progress of a figure in words, with its hints, for a table of progress records.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pictures/hint_progress.h"

namespace {

// Checks the wording of a figure's progress against a table of records: an unsolved figure tells
// its number of hints, a solved one only whether it was ever solved without them, and the seen
// count changes nothing.
struct TextCase {
    const char* name;
    FigureProgress progress;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class HintProgress : public ::testing::TestWithParam<TextCase> {};

TEST_P(HintProgress, ReadsAsThePlayerWouldSayIt) {
    // In {2, 0, 4, 1} the one clean solve outweighs the four hints, so it still reads "Solved
    // without hints".
    EXPECT_EQ(HintProgressText(GetParam().progress), GetParam().text);
}

// FigureProgress: solved, seen, hints, clean.
const TextCase kTexts[] = {
    {"Untouched", {0, 0, 0, 0}, "Not solved yet"},
    {"OneHint", {0, 0, 1, 0}, "Not solved yet, 1 hint"},
    {"ThreeHints", {0, 0, 3, 0}, "Not solved yet, 3 hints"},
    {"SeenOnly", {0, 1, 0, 0}, "Not solved yet"},
    {"SolvedAfterHints", {1, 0, 2, 0}, "Solved with hints"},
    {"SolvedCleanFirst", {1, 0, 0, 1}, "Solved without hints"},
    {"HintsInALaterAttempt", {2, 0, 4, 1}, "Solved without hints"},
    {"SolvedWithHintsAndSeen", {1, 3, 1, 0}, "Solved with hints"},
};

INSTANTIATE_TEST_SUITE_P(Records, HintProgress, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
