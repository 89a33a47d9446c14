// Builds the bundled picture files from their readable sources.
//
//   make_pictures SRC_DIR OUT_DIR [SHEET_DIR]
//       builds every SRC_DIR/*.txt into OUT_DIR/<NAME>.QUI through Save Mode's own append,
//       after checking each figure, and draws a contact sheet SHEET_DIR/<NAME>.png per file
//   make_pictures --check SRC_DIR [SHEET_DIR]
//       checks the sources and writes no picture file; with SHEET_DIR, draws what was built
//       as SHEET_DIR/<name>-preview.png, at full size with each piece in its own grey
//   make_pictures --corners            lists every piece's corners, relative to its point 5,
//                                      for each rotation (a help for writing sources)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include <png.h>
#include "pictures/figure_source.h"

namespace fs = std::filesystem;

namespace {

// ---- Contact sheet: every picture of a file in black, numbered 1..N as Select Picture counts.

const int kCols = 10, kCellW = 164, kCellH = 182, kScale = 2;

struct Layout {
    int cols, cellW, cellH, scale;
};
const Layout kSheetLayout{kCols, kCellW, kCellH, kScale};
// Previews are drawn at full size, to see how the pieces meet.
const Layout kPreviewLayout{5, 2 * kCellW, 2 * kCellH - 18, 1};

// 5 x 7 digits, one row per byte, bit 4 leftmost.
const unsigned char kDigits[10][7] = {
    {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},   {14, 17, 1, 2, 4, 8, 31},
    {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2},  {31, 16, 30, 1, 1, 17, 14},
    {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},    {14, 17, 17, 14, 17, 17, 14},
    {14, 17, 17, 15, 1, 2, 12}};

struct Sheet {
    int w, h;
    std::vector<unsigned char> px;  // grey, 255 white
    void Set(int x, int y, unsigned char v) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[(size_t)y * w + x] = v;
    }
};

void DrawNumber(Sheet& s, int x, int y, int n) {
    std::string t = std::to_string(n);
    for (char c : t) {
        for (int r = 0; r < 7; r++)
            for (int b = 0; b < 5; b++)
                if (kDigits[c - '0'][r] & (16 >> b))
                    for (int k = 0; k < 4; k++) s.Set(x + b * 2 + k % 2, y + r * 2 + k / 2, 90);
        x += 12;
    }
}

// Fills a piece by pixel centres, at half size, shifted so that the stored frame's right
// half lands in the cell.
void FillPiece(Sheet& s, const POINT* pt, int ox, int oy, unsigned char grey, int scale) {
    double vx[4], vy[4];
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (int k = 0; k < 4; k++) {
        vx[k] = (pt[k].x - rectRight.left) / (double)scale + ox;
        vy[k] = (pt[k].y - rectRight.top) / (double)scale + oy;
        xmin = std::min(xmin, vx[k]), xmax = std::max(xmax, vx[k]);
        ymin = std::min(ymin, vy[k]), ymax = std::max(ymax, vy[k]);
    }
    for (int y = (int)ymin - 1; y <= (int)ymax + 1; y++)
        for (int x = (int)xmin - 1; x <= (int)xmax + 1; x++) {
            double cx = x + 0.5, cy = y + 0.5;
            bool in = false;
            for (int i = 0, j = 3; i < 4; j = i++)
                if ((vy[i] > cy) != (vy[j] > cy) && cx < (vx[j] - vx[i]) * (cy - vy[i]) / (vy[j] - vy[i]) + vx[i])
                    in = !in;
            if (in) s.Set(x, y, grey);
        }
}

typedef POINT Picture[7][6];

// bShaded draws each piece in its own grey, to see how a figure is laid.
bool WriteContactSheet(const std::string& path, const Picture* pics, int nCount, bool bShaded = false) {
    const Layout& l = bShaded ? kPreviewLayout : kSheetLayout;
    const int kCols = l.cols, kCellW = l.cellW, kCellH = l.cellH;
    int rows = (nCount + kCols - 1) / kCols;
    Sheet s{kCols * kCellW, std::max(rows, 1) * kCellH, {}};
    s.px.assign((size_t)s.w * s.h, 255);
    for (int n = 0; n < nCount; n++) {
        int cx = (n % kCols) * kCellW, cy = (n / kCols) * kCellH;
        for (int x = cx; x < cx + kCellW; x++) s.Set(x, cy + kCellH - 1, 200);
        for (int y = cy; y < cy + kCellH; y++) s.Set(cx + kCellW - 1, y, 200);
        DrawNumber(s, cx + 4, cy + 4, n + 1);
        for (int p = 0; p < 7; p++) FillPiece(s, pics[n][p], cx + 3, cy + 18, bShaded ? (unsigned char)(20 + 25 * p) : 0, l.scale);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, s.w, s.h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.h; y++) png_write_row(png, &s.px[(size_t)y * s.w]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

void ListCorners() {
    const char* names[7] = {"L1", "L2", "M", "Sq", "S1", "S2", "P"};
    for (int n : {0, 2, 3, 4, 6})
        for (int f = 0; f < (n == 6 ? 2 : 1); f++)
            for (int r = 0; r < 16; r++) {
                DefineTangShapes();
                nWhich = (int16_t)n;
                if (f) FlipShape();
                for (int k = 0; k < r; k++) RotateShapePoints(n, 0);
                const POINT* p = SHAPE[n].ptcurr;
                std::printf("%-2s r%-2d%s", names[n], r, f ? " flip" : "     ");
                for (int k = 0; k < (n == 3 || n == 6 ? 4 : 3); k++)
                    std::printf("  c%d(%4d,%4d)", k, p[k].x - p[5].x, p[k].y - p[5].y);
                std::printf("\n");
            }
}

std::vector<fs::path> Sources(const fs::path& dir) {
    std::vector<fs::path> v;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".txt") v.push_back(e.path());
    std::sort(v.begin(), v.end());
    return v;
}

// Checks (and with outDir, writes) one source file; returns the number of problems.
int BuildFile(const fs::path& src, const fs::path* outDir, const fs::path* sheetDir) {
    figures::Source s = figures::ReadFigureSource(src.string());
    int nErr = 0;
    for (const auto& e : s.errors) {
        std::fprintf(stderr, "%s\n", e.c_str());
        nErr++;
    }
    if (s.figures.size() > MAXPICS) {
        std::fprintf(stderr, "%s: %zu figures, a picture file holds at most %d\n", src.c_str(), s.figures.size(),
                     MAXPICS);
        nErr++;
    }
    for (size_t n = 0; n < s.figures.size(); n++) {
        for (const auto& e : figures::BuildFigure(s.figures[n])) {
            std::fprintf(stderr, "%s: figure %zu \"%s\": %s\n", src.c_str(), n + 1, s.figures[n].name.c_str(),
                         e.c_str());
            nErr++;
        }
    }
    if (!outDir && sheetDir) {
        // A quick look at the figures as built, errors and all, without writing a file.
        std::vector<Picture> pics(s.figures.size());
        for (size_t n = 0; n < s.figures.size(); n++) {
            figures::BuildFigure(s.figures[n]);
            for (int p = 0; p < 7; p++)
                for (int k = 0; k < 6; k++) {
                    pics[n][p][k].x = (int16_t)(SHAPE[p].ptcurr[k].x + rectRight.left - rectLeft.left);
                    pics[n][p][k].y = SHAPE[p].ptcurr[k].y;
                }
        }
        fs::path png = *sheetDir / (src.stem().string() + "-preview.png");
        WriteContactSheet(png.string(), pics.data(), (int)pics.size(), true);
        std::printf("%s\n", png.c_str());
    }
    if (nErr || !outDir) return nErr;

    fs::path out = *outDir / figures::PictureFileFor(src.string());
    std::error_code ec;
    fs::remove(out, ec);
    if (!SetPictureFileName(out.c_str())) {
        std::fprintf(stderr, "%s: path too long\n", out.c_str());
        return 1;
    }
    nPicCnt = 0;
    for (size_t n = 0; n < s.figures.size(); n++) {
        figures::BuildFigure(s.figures[n]);
        int r = SavePic();
        if (r != PIC_SAVE_OK) {
            std::fprintf(stderr, "%s: saving figure %zu failed (%d)\n", out.c_str(), n + 1, r);
            return 1;
        }
    }
    int nLoaded = LoadPics();
    if (nLoaded != (int)s.figures.size()) {
        std::fprintf(stderr, "%s: reads back %d pictures, not %zu\n", out.c_str(), nLoaded, s.figures.size());
        return 1;
    }
    std::printf("%s: %d pictures\n", out.c_str(), nLoaded);
    if (sheetDir) {
        fs::path png = *sheetDir / (out.stem().string() + ".png");
        if (!WriteContactSheet(png.string(), ptPics, nLoaded)) {
            std::fprintf(stderr, "%s: cannot be written\n", png.c_str());
            return 1;
        }
        std::printf("%s\n", png.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--corners") == 0) {
        ListCorners();
        return 0;
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--check") == 0) {
        int nErr = 0;
        fs::path sheetDir = argc == 4 ? fs::path(argv[3]) : fs::path();
        for (const auto& src : Sources(argv[2])) nErr += BuildFile(src, nullptr, argc == 4 ? &sheetDir : nullptr);
        return nErr ? 1 : 0;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s SRC_DIR OUT_DIR [SHEET_DIR] | --check SRC_DIR [SHEET_DIR] | --corners\n", argv[0]);
        return 2;
    }
    fs::path outDir = argv[2];
    fs::path sheetDir = argc == 4 ? fs::path(argv[3]) : fs::path();
    int nErr = 0;
    auto srcs = Sources(argv[1]);
    for (const auto& src : srcs) nErr += BuildFile(src, nullptr, nullptr);
    if (nErr) return 1;
    if (argc == 4) fs::create_directories(sheetDir);
    for (const auto& src : srcs)
        if (BuildFile(src, &outDir, argc == 4 ? &sheetDir : nullptr)) return 1;
    return 0;
}
