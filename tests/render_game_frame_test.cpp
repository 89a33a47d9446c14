// The whole program's first frame, headless: what the window shows after start-up (the
// first paint, the About box closed, the colour calibration run) is the board exactly
// as the frame painting draws it. With QUILTORA_SHOT_DIR set the frame is also written
// there as a PNG to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "QUILTORA.h"
#include "tools/lib/png_writer.h"
#include "tests/support/headless_game.h"

namespace {

TEST(GameFrame, AfterStartUpTheWindowShowsTheBoardAsLaidOut) {
    quiltora_test::HeadlessGame game;
    game.DismissAbout();
    bool looked = false;
    game.Script().Do([&] {
        const platform::Surface* screen = game.Screen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->width, 640);
        ASSERT_EQ(screen->height, 480);
        platform::Surface ref(640, 480, RGB(224, 224, 224));
        HDC hdc = platform::gdi::CreateSurfaceDC(&ref);
        PaintBoard(hdc);
        DeleteDC(hdc);
        int differ = 0;
        for (size_t i = 0; i < ref.pixels.size(); ++i) differ += screen->pixels[i] != ref.pixels[i];
        EXPECT_EQ(differ, 0);
        // The calibration left each piece's colour as the bar shows it.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(uint32_t(SHAPE[i].lShapeColor) & 0xFFFFFF, screen->At(ptToolShape[i].x, ptToolShape[i].y));
        if (const char* dir = std::getenv("QUILTORA_SHOT_DIR"))
            tools::WritePng(*screen, std::string(dir) + "/first_frame.png");
        looked = true;
    });
    game.Script().MenuCommand(IDM_EXIT);
    game.Run();
    EXPECT_TRUE(looked);
}

}  // namespace
