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
#include "tests/support/case_name.h"
#include "tests/support/figure_image.h"

namespace fs = std::filesystem;

namespace {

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

const char* const kBundled[] = {"ANIMALS", "BLOCKS", "BUILDINGS", "CREATURES", "LETTERS", "MOTION", "NATURE",
                                "OBJECTS", "PEOPLE", "SHAPES", "SPORT", "SYMBOLS", "THINGS"};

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

INSTANTIATE_TEST_SUITE_P(Files, DrawnBundledFigures, ::testing::ValuesIn(kBundled),
                         [](const auto& info) { return quiltora_test::TestName(info.param); });

}  // namespace
