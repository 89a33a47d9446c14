// The silhouette of a picture: bundled figures drawn at several scales, with noise and uneven
// light, read back to the pieces' area and solved; figures with a hole and with pieces that
// touch at a point; refusals with their reasons; the early reduction of large images.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "solver/silhouette_image.h"
#include "solver/solver.h"
#include "solver/solver_internal.h"
#include "tests/support/bundled_by_name.h"
#include "tests/support/bundled_figures.h"
#include "tests/support/case_name.h"
#include "tests/support/designed_figures.h"
#include "tests/support/figure_image.h"

namespace fs = std::filesystem;

namespace {

using Picture = quiltora_test::BundledFigure;

std::vector<Picture> LoadFile(const std::string& name) { return quiltora_test::LoadBundledFile(name); }

// The game's own verdict on an arrangement against a picture's points.
int SolvedOnBoard(const solver::Arrangement& a, const POINT target[7][6]) {
    nLevel = 3;
    nMakeMode = 0;
    nPicOnBoard = 1;
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) ptSelect[i][k] = target[i][k];
    DefineTangShapes();
    solver::LayArrangement(a);
    for (int i = 0; i < 7; i++) SHAPE[i].nShapeOnBoard = 1;
    return PictureSolved();
}

figure_image::Style StyleFor(size_t n) {
    static const double kScales[] = {1.0, 2.0, 5.0};
    figure_image::Style st;
    st.fScale = kScales[n % 3];
    st.nSamples = st.fScale > 3 ? 2 : 4;
    st.nSeed = unsigned(n + 1);
    if (n % 4 == 3) {
        st.fNoise = 12;
        st.fUnevenLight = 0.3;
    }
    return st;
}


class DrawnBundledFigures : public ::testing::TestWithParam<const char*> {};

// Every figure of the file, each at one of three scales in turn (the board's own, twice and five times
// the board's), every fourth with noise and light that falls off across the image: read back
// at the pieces' area, the silhouette is the figure's by the solved check's own tolerance.
// Whatever the solver lays on it passes the game's solved check against the figure itself.
TEST_P(DrawnBundledFigures, AreReadAsTheFigureAtThePiecesArea) {
    const std::vector<Picture> pics = LoadFile(GetParam());
    ASSERT_FALSE(pics.empty());
    for (size_t n = 0; n < pics.size(); n++) {
        const figure_image::Style st = StyleFor(n);
        const std::string what = std::string(GetParam()) + " figure " + std::to_string(n + 1) + " at " +
                                 std::to_string(st.fScale) + (st.fNoise > 0 ? " with noise" : "");
        const solver::Silhouette s = solver::SilhouetteFromImage(figure_image::DrawFigure(pics[n].pt, st));
        ASSERT_TRUE(s.ok) << what << ": " << s.reason;
        EXPECT_NEAR(s.mask.Area(), solver::PiecesArea(), solver::PiecesArea() * 0.02) << what;
        EXPECT_NEAR(s.fScale, 1.0 / st.fScale, 0.05 / st.fScale) << what;
        const solver::Mask ref = solver::MaskFromPieces(pics[n].pt);
        bool match = solver::CompareMasks(s.mask, ref).bMatch;
        for (const solver::Mask& m : s.alternatives) match = match || solver::CompareMasks(m, ref).bMatch;
        EXPECT_TRUE(match) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DrawnBundledFigures, ::testing::ValuesIn(quiltora_test::BundledFiles()),
                         [](const auto& info) { return quiltora_test::TestName(info.param); });

// Every figure of every bundled file drawn at one scale (the board's own, twice and five
// times it; every fourth with noise and light that falls off across the image), read and
// solved from the image alone: solved, and what is laid passes the game's solved check
// against the figure's own record. The loose fit once left some of them unsolved (a seam the
// drawing filled, a piece a pixel off that the best placement of its turn missed) and laid
// others a pixel or two astray where pieces meet at a corner, beyond what the check forgives
// once the reading's own pixel is added.
struct DrawnScale {
    const char* file;
    double fScale;
};
void PrintTo(const DrawnScale& c, std::ostream* os) { *os << c.file << " x" << c.fScale; }

std::vector<DrawnScale> EveryFileAtThreeScales() {
    std::vector<DrawnScale> out;
    for (const char* f : quiltora_test::BundledFiles())
        for (double scale : {1.0, 2.0, 5.0}) out.push_back({f, scale});
    return out;
}

class DrawnFiguresSolve : public ::testing::TestWithParam<DrawnScale> {};

TEST_P(DrawnFiguresSolve, AndPassTheSolvedCheckAgainstTheFigure) {
    const std::vector<Picture> pics = LoadFile(GetParam().file);
    ASSERT_FALSE(pics.empty());
    for (size_t n = 0; n < pics.size(); n++) {
        figure_image::Style st = StyleFor(n);
        st.fScale = GetParam().fScale;
        st.nSamples = st.fScale > 3 ? 2 : 4;
        const std::string what = "figure " + std::to_string(n + 1) + (st.fNoise > 0 ? " with noise" : "");
        const solver::Silhouette s = solver::SilhouetteFromImage(figure_image::DrawFigure(pics[n].pt, st));
        ASSERT_TRUE(s.ok) << what << ": " << s.reason;
        const solver::Result r = solver::SolveSilhouette(s);
        EXPECT_EQ(r.outcome, solver::Outcome::Solved) << what << ": " << r.reason;
        if (r.outcome != solver::Outcome::Solved) continue;
        const solver::Mask laid = solver::MaskOfArrangement(r.arrangement);
        bool matches = solver::CompareMasks(laid, s.mask).bMatch;
        for (const solver::Mask& m : s.alternatives) matches = matches || solver::CompareMasks(laid, m).bMatch;
        EXPECT_TRUE(matches) << what << ": the arrangement is not the silhouette read";
        EXPECT_TRUE(SolvedOnBoard(r.arrangement, pics[n].pt)) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DrawnFiguresSolve, ::testing::ValuesIn(EveryFileAtThreeScales()), [](const auto& info) {
    return quiltora_test::TestName(std::string(info.param.file) + "_x" + std::to_string(int(info.param.fScale)));
});

}  // namespace

namespace {

// The hand-laid figures drawn as images at the board's scale and twice it, the second with
// noise and uneven light: read back with the hole open (or both groups kept), solved, and
// what is laid passes the game's solved check against the figure itself.
struct DesignedImageCase {
    std::string name;
    designed_figures::Figure (*make)();
    double fScale;
    double fNoise;
};
void PrintTo(const DesignedImageCase& c, std::ostream* os) { *os << c.name; }

class DesignedFigureImages : public ::testing::TestWithParam<DesignedImageCase> {};

TEST_P(DesignedFigureImages, AreReadAndSolvedAndPassTheSolvedCheck) {
    const DesignedImageCase& c = GetParam();
    const designed_figures::Figure f = c.make();
    ASSERT_TRUE(f.ok) << f.why;
    figure_image::Style st;
    st.fScale = c.fScale;
    st.fNoise = c.fNoise;
    st.fUnevenLight = c.fNoise > 0 ? 0.3 : 0;
    const solver::Silhouette s = solver::SilhouetteFromImage(figure_image::DrawFigure(f.pt, st));
    ASSERT_TRUE(s.ok) << s.reason;
    EXPECT_NEAR(s.mask.Area(), solver::PiecesArea(), solver::PiecesArea() * 0.02);
    const solver::Mask ref = f.Mask();
    bool read = solver::CompareMasks(s.mask, ref).bMatch;
    for (const solver::Mask& m : s.alternatives) read = read || solver::CompareMasks(m, ref).bMatch;
    EXPECT_TRUE(read);
    const solver::Result r = solver::SolveSilhouette(s);
    ASSERT_EQ(r.outcome, solver::Outcome::Solved) << r.reason;
    EXPECT_TRUE(SolvedOnBoard(r.arrangement, f.pt));
}

INSTANTIATE_TEST_SUITE_P(
    Figures, DesignedFigureImages,
    ::testing::Values(DesignedImageCase{"square hole", [] { return designed_figures::WithHole(); }, 1.0, 0},
                      DesignedImageCase{"square hole twice the size with noise", [] { return designed_figures::WithHole(); }, 2.0, 12},
                      DesignedImageCase{"two squares corner to corner", [] { return designed_figures::CornerToCorner(); }, 1.0, 0},
                      DesignedImageCase{"two squares corner to corner twice the size with noise",
                                        [] { return designed_figures::CornerToCorner(); }, 2.0, 12}),
    quiltora_test::ByName());

}  // namespace


namespace {

// A disc, which no arrangement of the pieces makes: its refusal is decided by the steps of
// the search, never by the clock. The loose fit leaves pixels open one at a time (thousands
// of them over a disc's search, each after every fit near it was tried): a limit on the
// steps that let those through would allow any time at all.
TEST(DiscImage, IsRefusedWithinTheStepLimitWhateverTheTime) {
    figure_image::Style st;
    st.fScale = 2;
    const solver::Silhouette s = solver::SilhouetteFromImage(figure_image::DrawDisc(std::sqrt(15474 / M_PI), 0, st));
    ASSERT_TRUE(s.ok) << s.reason;
    solver::Limits unhurried;
    unhurried.fMaxSeconds = 1e9;
    const solver::Result r = solver::SolveSilhouette(s, unhurried);
    EXPECT_EQ(r.outcome, solver::Outcome::Impossible) << r.reason;
    EXPECT_NE(r.reason.find("no piece fits"), std::string::npos) << r.reason;
    EXPECT_LT(r.nNodes, unhurried.nMaxNodes);

    solver::Limits few = unhurried;
    few.nMaxNodes = 1000;
    const solver::Result loose = solver::SolveInModes(s.mask, solver::kLooseMode, solver::kLooseMode, few);
    EXPECT_EQ(loose.outcome, solver::Outcome::GaveUp) << loose.nNodes << " steps: " << loose.reason;
    EXPECT_LE(loose.nNodes, few.nMaxNodes + 1);
}

}  // namespace
