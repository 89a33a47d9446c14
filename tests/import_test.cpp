// quiltoras-import as a user runs it: images written to files, the program run as a child,
// its lines, JSON and exit status read, the picture file it appends to checked.
#include <QImage>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "tests/support/figure_image.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = std::string(QUILTORA_BINARY_DIR) + "/quiltoras-import";

struct ChildRun {
    int status = -1;
    std::string out, err;
    long maxRssKb = 0;
};

// Runs the program with the arguments; its stdout and stderr in files, its peak memory from
// the child's own resource usage.
ChildRun RunImport(const std::vector<std::string>& args, const fs::path& dir) {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    ChildRun run;
    pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(127);
        alarm(120);
        std::vector<char*> argv = {const_cast<char*>(kProgram.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(kProgram.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.maxRssKb = use.ru_maxrss;
    auto slurp = [](const fs::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("import_test_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Save(const solver::Image& img, const std::string& name) {
        QImage q(reinterpret_cast<const uchar*>(img.argb.data()), img.nWidth, img.nHeight, img.nWidth * 4,
                 QImage::Format_ARGB32);
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(q.save(QString::fromStdString(path)));
        return path;
    }
    // The first figure of SHAPES, which the solver lays from its drawn outline.
    std::string Solvable(const std::string& name) {
        SetPictureFileName((fs::path(QUILTORA_SOURCE_DATA_DIR) / "pictures" / "SHAPES.QUI").c_str());
        EXPECT_GT(LoadPics(), 0);
        figure_image::Style st;
        st.fScale = 2;
        return Save(figure_image::DrawFigure(ptPics[0], st), name);
    }
    std::string Blank(const std::string& name) {
        solver::Image img;
        img.nWidth = img.nHeight = 200;
        img.argb.assign(200 * 200, 0xfff0f0f0u);
        return Save(img, name);
    }
    fs::path dir_;
};

TEST_F(ImportTest, BadUsageExitsTwo) {
    EXPECT_EQ(RunImport({}, dir_).status, 2);
    EXPECT_EQ(RunImport({"a.png"}, dir_).status, 2);                       // no --out
    EXPECT_EQ(RunImport({"--out", (dir_ / "x.QUI").string()}, dir_).status, 2);  // no image
    EXPECT_EQ(RunImport({"--bogus", "a.png", "--out", "x.QUI"}, dir_).status, 2);
}

// A file that is not an image, and a PNG cut short: exit 2, a message that names the file.
TEST_F(ImportTest, UnreadableImagesAreNamed) {
    const fs::path text = dir_ / "notes.png";
    std::ofstream(text) << "this is no image\n";
    const std::string good = Solvable("good.png");
    std::string bytes;
    {
        std::ifstream f(good, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        bytes = s.str();
    }
    const fs::path cut = dir_ / "cut.png";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    for (const fs::path& p : {text, cut}) {
        const ChildRun r = RunImport({p.string(), "--out", (dir_ / "OUT.QUI").string()}, dir_);
        EXPECT_EQ(r.status, 2) << p;
        EXPECT_NE(r.err.find(p.string()), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "OUT.QUI"));
}

// One image solved, one refused: a JSON object each, in order; exit 1; the figure saved.
TEST_F(ImportTest, JsonLinesInTheOrderOfTheImages) {
    const std::string a = Solvable("a \"quoted\".png"), b = Blank("b.png");
    const fs::path qui = dir_ / "OUT.QUI";
    const ChildRun r = RunImport({"--json", a, b, "--out", qui.string()}, dir_);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    std::istringstream lines(r.out);
    std::string l1, l2, l3;
    ASSERT_TRUE(std::getline(lines, l1) && std::getline(lines, l2));
    EXPECT_FALSE(std::getline(lines, l3));
    const std::regex obj(R"re(\{"image": "((?:[^"\\]|\\.)*)", "solved": (true|false), "ms": ([0-9.]+), "figure": (null|[0-9]+), "reason": (null|"(?:[^"\\]|\\.)*")\})re");
    std::smatch m1, m2;
    ASSERT_TRUE(std::regex_match(l1, m1, obj)) << l1;
    ASSERT_TRUE(std::regex_match(l2, m2, obj)) << l2;
    EXPECT_NE(m1[1].str().find("a \\\"quoted\\\".png"), std::string::npos);
    EXPECT_EQ(m1[2], "true");
    EXPECT_EQ(m1[4], "1");
    EXPECT_EQ(m1[5], "null");
    EXPECT_EQ(m2[2], "false");
    EXPECT_EQ(m2[4], "null");
    EXPECT_NE(m2[5].str().find("blank"), std::string::npos);
    SetPictureFileName(qui.c_str());
    EXPECT_EQ(LoadPics(), 1);
}

// Images with no figure of the seven pieces in them: each refused with its reason, in a line
// of its own and in the JSON, exit 1, and no figure written.
struct RefusedImage {
    const char* name;
    solver::Image (*draw)();
    const char* why;  // words the reason must hold
};

solver::Image CircleImage() {
    figure_image::Style st;
    st.fScale = 2;
    return figure_image::DrawDisc(std::sqrt(15474 / M_PI), 0, st);
}
solver::Image NoiseImage() {
    solver::Image img;
    img.nWidth = img.nHeight = 240;
    uint32_t s = 99991;
    for (int i = 0; i < 240 * 240; i++) {
        s = s * 1664525u + 1013904223u;
        const uint32_t g = s >> 24;
        img.argb.push_back(0xff000000u | g << 16 | g << 8 | g);
    }
    return img;
}
solver::Image WhiteImage() {
    solver::Image img;
    img.nWidth = img.nHeight = 160;
    img.argb.assign(160 * 160, 0xffffffffu);
    return img;
}

const RefusedImage kRefused[] = {{"circle", CircleImage, "no piece fits"},
                                 {"noise", NoiseImage, "noise"},
                                 {"white", WhiteImage, "blank"}};

TEST_F(ImportTest, ImagesWithoutAFigureAreRefusedWithTheirReason) {
    for (const RefusedImage& c : kRefused) {
        const std::string path = Save(c.draw(), std::string(c.name) + ".png");
        const fs::path qui = dir_ / (std::string(c.name) + ".QUI");
        const ChildRun text = RunImport({path, "--out", qui.string()}, dir_);
        EXPECT_EQ(text.status, 1) << c.name << ": " << text.out << text.err;
        const std::string line = path + ": not solved: ";
        EXPECT_EQ(text.out.rfind(line, 0), 0u) << c.name << ": " << text.out;
        EXPECT_NE(text.out.find(c.why, line.size()), std::string::npos) << c.name << ": " << text.out;
        EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 1) << c.name << ": " << text.out;

        const ChildRun json = RunImport({"--json", path, "--out", qui.string()}, dir_);
        EXPECT_EQ(json.status, 1) << c.name << ": " << json.out << json.err;
        const std::regex obj(R"re(\{"image": "[^"]*", "solved": false, "ms": [0-9.]+, "figure": null, "reason": "([^"]*)"\}\n)re");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(json.out, m, obj)) << c.name << ": " << json.out;
        EXPECT_NE(m[1].str().find(c.why), std::string::npos) << c.name << ": " << m[1];
        if (fs::exists(qui)) {
            SetPictureFileName(qui.c_str());
            EXPECT_EQ(LoadPics(), 0) << c.name;
        }
    }
}

// A file of 50 figures refuses the 51st and is left byte for byte as it was.
TEST_F(ImportTest, AFullFileRefusesTheNextFigureUndamaged) {
    const fs::path qui = dir_ / "FULL.QUI";
    {
        // The bundled blocks' records, repeated up to the file's limit.
        std::ifstream in(fs::path(QUILTORA_SOURCE_DATA_DIR) / "pictures" / "BLOCKS.QUI", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t nRecords = (bytes.size() - PICFILE_HEADER_LEN) / PICRECORD_LEN;
        ASSERT_GT(nRecords, 0u);
        std::string full = bytes.substr(0, PICFILE_HEADER_LEN);
        for (size_t n = 0; n < size_t(MAXPICS); n++)
            full += bytes.substr(PICFILE_HEADER_LEN + (n % nRecords) * PICRECORD_LEN, PICRECORD_LEN);
        std::ofstream(qui, std::ios::binary) << full;
    }
    SetPictureFileName(qui.c_str());
    ASSERT_EQ(LoadPics(), MAXPICS);
    const auto before = fs::file_size(qui);
    const ChildRun r = RunImport({Solvable("a.png"), "--out", qui.string()}, dir_);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("full"), std::string::npos) << r.out;
    EXPECT_EQ(fs::file_size(qui), before);
}

// A figure far too long for the play area at the pieces' size is refused, not squeezed.
TEST_F(ImportTest, AFigureTooLargeForTheBoardIsRefused) {
    const std::vector<std::vector<figure_image::Interval>> bar = {{{0, 0}, {2000, 0}, {2000, 8}, {0, 8}}};
    figure_image::Style st;
    st.fScale = 0.5;
    const ChildRun r = RunImport({Save(figure_image::DrawPolygons(bar, st), "bar.png"), "--out", (dir_ / "O.QUI").string()}, dir_);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("too large for the board's play area"), std::string::npos) << r.out;
}

// 10000 x 10000 pixels: the program finishes, with a verdict, within a bounded memory.
TEST_F(ImportTest, AVeryLargeImageIsBoundedInMemory) {
    QImage q(10000, 10000, QImage::Format_Grayscale8);
    q.fill(240);
    for (int y = 2000; y < 8000; y++) std::memset(q.scanLine(y) + 2500, 30, 5000);
    const std::string path = (dir_ / "huge.png").string();
    ASSERT_TRUE(q.save(QString::fromStdString(path)));
    q = QImage();
    const ChildRun r = RunImport({"--json", path, "--out", (dir_ / "O.QUI").string()}, dir_);
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << r.err;
    EXPECT_NE(r.out.find("\"image\""), std::string::npos);
    EXPECT_LT(r.maxRssKb, 400 * 1024) << "peak " << r.maxRssKb / 1024 << " MB";
}

}  // namespace
