// The desktop back end's image decoder on Qt's offscreen platform: PNG and PGM pixels
// handed over as 0xAARRGGBB words, a damaged or foreign file refused with the reason.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/qt_backend.h"
#include "platform/image_file.h"
#include "tests/support/case_name.h"
#include "tests/support/desktop_app.h"
#include "tests/support/test_folder.h"

namespace pd = platform::desktop;
namespace fs = std::filesystem;
using quiltora_test::App;

namespace {

// Gives each test a back end of its own and a fresh folder. Tests build file contents as byte
// strings, store them with Write and decode them with Load, which leaves the outcome in the
// members.
class DesktopImage : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        platform::SetBackend(&backend);
        dir = folder_test::FreshTestFolder("quiltora_desktop_image_");
    }
    void TearDown() override {
        // The back end is a member of the fixture, so it is uninstalled here, before it is
        // destroyed.
        platform::SetBackend(nullptr);
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when the path is returned. Binary mode keeps every byte as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    bool Load(const std::string& path) {
        // Emptied first, so pixels found afterwards come from this call.
        argb.clear();
        return platform::LoadImagePixels(path.c_str(), &w, &h, &argb, &why);
    }
    std::string PngBytes() {
        QImage img(3, 2, QImage::Format_ARGB32);
        const QRgb px[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu, 0x00000000u, 0xFF563412u};
        // Pixels run row by row: i = 4 goes to column 1, row 1. The format is not premultiplied,
        // so the half transparent white 0x80FFFFFF keeps its full colour values.
        for (int i = 0; i < 6; i++) img.setPixel(i % 3, i / 3, px[i]);
        const std::string path = (dir / "made.png").string();
        EXPECT_TRUE(img.save(QString::fromStdString(path), "PNG"));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    pd::QtBackend backend;
    fs::path dir;
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    std::string why;
};

TEST_F(DesktopImage, ReadsAPngPixelForPixelWithItsTransparency) {
    ASSERT_TRUE(Load(Write("six.png", PngBytes()))) << why;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    const std::vector<uint32_t> want = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu, 0x00000000u, 0xFF563412u};
    EXPECT_EQ(argb, want);
}

TEST_F(DesktopImage, ReadsAPgmWhateverItsName) {
    // A 2 x 2 grey map: black, white, and two greys.
    std::string pgm = "P5\n2 2\n255\n";
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    pgm += std::string("\x00\xff\x40\x80", 4);
    ASSERT_TRUE(Load(Write("grey.dat", pgm))) << why;
    // Each grey is repeated in red, green and blue under a full alpha: 0x40 becomes 0xFF404040.
    const std::vector<uint32_t> want = {0xFF000000u, 0xFFFFFFFFu, 0xFF404040u, 0xFF808080u};
    EXPECT_EQ(argb, want);
}

struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    std::string (*make)(const std::string& png);
    const char* said;
};

class DesktopImageRefused : public DesktopImage, public ::testing::WithParamInterface<Damage> {};

TEST_P(DesktopImageRefused, SaysWhyAndHandsNothingOver) {
    EXPECT_FALSE(Load(Write("bad.png", GetParam().make(PngBytes()))));
    EXPECT_NE(why.find(GetParam().said), std::string::npos) << why;
    EXPECT_TRUE(argb.empty());
}

// A PNG starts with an 8 byte signature and a 25 byte header chunk, 33 bytes together. Cutting at
// 40 keeps both and breaks off 7 bytes into the next chunk, so the file is recognised as an image
// but cannot be decoded. The text file has no signature at all, hence the other message.
INSTANTIATE_TEST_SUITE_P(
    Files, DesktopImageRefused,
    ::testing::Values(Damage{"cut off after its header", [](const std::string& p) { return p.substr(0, 40); }, "damaged"},
                      Damage{"words", [](const std::string&) { return std::string("not a picture at all\n"); },
                             "not an image"}),
    [](const auto& info) { return quiltora_test::TestName(info.param.name); });

}  // namespace
