// The solver: every bundled figure laid again from its silhouette alone and accepted by the
// game's own solved check; refusals with their reasons; solution counts checked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "game/solved_check.h"
#include "solver/solver.h"
#include "tests/support/case_name.h"

namespace fs = std::filesystem;

namespace {

const char* const kBundled[] = {"ANIMALS", "BLOCKS", "BUILDINGS", "CREATURES", "LETTERS", "MOTION", "NATURE",
                                "OBJECTS", "PEOPLE", "SHAPES", "SPORT", "SYMBOLS", "THINGS"};

struct Picture {
    POINT pt[7][6];
};

std::vector<Picture> LoadFile(const std::string& name) {
    const fs::path p = fs::path(QUILTORA_SOURCE_DATA_DIR) / "pictures" / (name + ".QUI");
    std::vector<Picture> out;
    if (!SetPictureFileName(p.c_str())) return out;
    const int n = LoadPics();
    for (int i = 0; i < n; i++) {
        Picture pic;
        for (int j = 0; j < 7; j++)
            for (int k = 0; k < 6; k++) pic.pt[j][k] = ptPics[i][j][k];
        out.push_back(pic);
    }
    return out;
}

solved::Comparison Check(const solver::Arrangement& a, const Picture& target) {
    solved::Outline built, goal;
    for (int i = 0; i < 7; i++) {
        built.piece[i] = a.piece[i].pt;
        goal.piece[i] = target.pt[i];
    }
    return solved::CompareSilhouettes(built, goal);
}

// The game's own verdict: the pieces laid as the arrangement says, the picture in play.
int SolvedOnBoard(const solver::Arrangement& a, const Picture& target) {
    DefineTangShapes();
    nLevel = 3;
    nMakeMode = 0;
    nPicOnBoard = 1;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) ptSelect[i][k] = target.pt[i][k];
    // Built as a player's pieces are: the home shape, flipped, turned, moved.
    for (int i = 0; i < 7; i++) {
        const solver::Placement& p = a.piece[i];
        nWhich = int16_t(i);
        if (p.bFlip) FlipShape();
        for (int r = 0; r < p.nRot; r++) RotateShapePoints(i, 0);
        OffsetShapePoints(i, p.dx, p.dy);
        SHAPE[i].nShapeOnBoard = 1;
    }
    nWhich = NO_PIECE;
    return PictureSolved();
}

class BundledFigures : public ::testing::TestWithParam<const char*> {};

TEST_P(BundledFigures, EverySilhouetteIsSolvedAndPassesTheSolvedCheck) {
    const std::vector<Picture> pics = LoadFile(GetParam());
    ASSERT_FALSE(pics.empty());
    for (size_t n = 0; n < pics.size(); n++) {
        const Picture& pic = pics[n];
        const solver::Mask mask = solver::MaskFromPieces(pic.pt);
        const solver::Result r = solver::Solve(mask, {}, [&](const solver::Arrangement& a) { return Check(a, pic).bMatch; });
        ASSERT_EQ(r.outcome, solver::Outcome::Solved) << GetParam() << " figure " << n + 1 << ": " << r.reason;
        EXPECT_EQ(SolvedOnBoard(r.arrangement, pic), 1) << GetParam() << " figure " << n + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BundledFigures, ::testing::ValuesIn(kBundled),
                         [](const auto& info) { return quiltora_test::TestName(info.param); });

}  // namespace

namespace {

solver::Mask Disc(double cx, double cy, double r) {
    std::vector<solver::Point> ring;
    for (int i = 0; i < 180; i++) ring.push_back({cx + r * std::cos(i * M_PI / 90), cy + r * std::sin(i * M_PI / 90)});
    return solver::MaskFromPolygons({ring});
}

solver::Mask Rect(double x, double y, double w, double h) {
    return solver::MaskFromPolygons({{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}});
}

solver::Mask Noise() {
    solver::Mask m(300, 150, 176, 176);
    uint32_t s = 12345;
    for (auto& v : m.px) {
        s = s * 1664525u + 1013904223u;
        v = (s >> 31) & 1;
    }
    return m;
}

struct Refusal {
    std::string name;
    solver::Mask mask;
    std::string why;  // a word the reason must hold
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, AreImpossibleWithTheirReason) {
    const Refusal& c = GetParam();
    const solver::Result r = solver::Solve(c.mask);
    EXPECT_EQ(r.outcome, solver::Outcome::Impossible) << r.reason;
    EXPECT_NE(r.reason.find(c.why), std::string::npos) << r.reason;
}

const double kSide = std::sqrt(double(15474));

INSTANTIATE_TEST_SUITE_P(
    Silhouettes, Refusals,
    ::testing::Values(Refusal{"empty", solver::Mask(300, 150, 50, 50), "empty"},
                      Refusal{"circle of the pieces' area", Disc(450, 260, std::sqrt(15474 / M_PI)), "no piece fits"},
                      Refusal{"square too small", Rect(400, 200, 100, 100), "too small"},
                      Refusal{"square too large", Rect(400, 150, 140, 140), "too large for the seven"},
                      Refusal{"bar of the right area too thin for the large triangles", Rect(330, 200, 300, 15474.0 / 300),
                              "no piece fits"},
                      Refusal{"bar wider than the play area", Rect(0, 200, 600, 15474.0 / 600), "play area"},
                      Refusal{"random noise", Noise(), "no piece fits"}),
    quiltora_test::ByName());

// A square of the pieces' area in a random place is solved (the game's own square figure
// stands at 45 degrees; this one is upright, with the pieces at odd multiples of 45).
TEST(Solve, UprightSquareAnywhereOnTheBoard) {
    const solver::Mask m = Rect(401.3, 203.7, kSide, kSide);
    const solver::Result r = solver::Solve(m);
    ASSERT_EQ(r.outcome, solver::Outcome::Solved) << r.reason;
    EXPECT_TRUE(solver::CompareMasks(solver::MaskOfArrangement(r.arrangement), m).bMatch);
}

TEST(Solve, ACutOffSearchGivesUpRatherThanSayingImpossible) {
    const std::vector<Picture> pics = LoadFile("SHAPES");
    ASSERT_GT(pics.size(), 11u);
    solver::Limits tight;
    tight.nMaxNodes = 3;
    const solver::Result r = solver::Solve(solver::MaskFromPieces(pics[11].pt), tight);
    EXPECT_EQ(r.outcome, solver::Outcome::GaveUp);
    EXPECT_NE(r.reason.find("gave up"), std::string::npos) << r.reason;
}

// Counts: every arrangement counted is distinct and solves the figure in the game.
struct CountCase {
    std::string name;
    const char* file;
    int nFigure;
    int nAtLeast, nAtMost;
    bool bEven;  // a mirror-symmetric silhouette: each arrangement has its mirror image
};

class Counts : public ::testing::TestWithParam<CountCase> {};

TEST_P(Counts, AreDistinctAndSolveTheFigure) {
    const CountCase& c = GetParam();
    const std::vector<Picture> pics = LoadFile(c.file);
    ASSERT_GT(int(pics.size()), c.nFigure);
    const Picture& pic = pics[size_t(c.nFigure)];
    const solver::CountResult r = solver::CountSolutions(
        solver::MaskFromPieces(pic.pt), 100, {}, [&](const solver::Arrangement& a) { return Check(a, pic).bMatch; });
    ASSERT_EQ(r.outcome, solver::Outcome::Solved) << r.reason;
    EXPECT_GE(r.nCount, c.nAtLeast);
    EXPECT_LE(r.nCount, c.nAtMost);
    if (c.bEven) {
        EXPECT_EQ(r.nCount % 2, 0) << r.nCount;
    }
    for (const auto& a : r.solutions) EXPECT_EQ(SolvedOnBoard(a, pic), 1);
    // Two arrangements that cover every piece kind's pixels alike are one.
    for (size_t i = 0; i < r.solutions.size(); i++)
        for (size_t j = i + 1; j < r.solutions.size(); j++) {
            bool same = true;
            for (int p = 0; p < 7 && same; p++) {
                const POINT* a = r.solutions[i].piece[p].pt;
                bool found = false;
                for (int q = 0; q < 7 && !found; q++) {
                    const POINT* b = r.solutions[j].piece[q].pt;
                    found = std::abs(a[5].x - b[5].x) <= 3 && std::abs(a[5].y - b[5].y) <= 3 &&
                            (p == q || (p <= 1 && q <= 1) || (p >= 4 && p <= 5 && q >= 4 && q <= 5));
                }
                same = found;
            }
            EXPECT_FALSE(same) << "arrangements " << i << " and " << j << " are one";
        }
}

// The triangle of legs 4 small-triangle legs is mirror-symmetric: its solutions pair off.
// The square's standard arrangement and its mirror image across the diagonal both lie in
// the game's geometry. The climber has one arrangement only: no part of it can be cut
// otherwise.
INSTANTIATE_TEST_SUITE_P(Figures, Counts,
                         ::testing::Values(CountCase{"right triangle of legs 4", "SHAPES", 0, 2, 100, true},
                                           CountCase{"square", "SHAPES", 1, 2, 100, true},
                                           CountCase{"figure with one arrangement", "SPORT", 49, 1, 1, false}),
                         quiltora_test::ByName());

}  // namespace
