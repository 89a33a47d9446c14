// Builds the bundled picture files from their readable sources.
//
//   make_pictures SRC_DIR OUT_DIR [SHEET_DIR]
//       builds every SRC_DIR/*.txt into OUT_DIR/<NAME>.QUI through Save Mode's own append,
//       after checking each figure, writes the figures' names beside it as OUT_DIR/<NAME>.names
//       (pictures/figure_names.h), and draws a contact sheet SHEET_DIR/<NAME>.png per file
//   make_pictures --check SRC_DIR [SHEET_DIR]
//       checks the sources and writes no picture file; with SHEET_DIR, draws what was built
//       as SHEET_DIR/<name>-preview.png, at full size with each piece in its own grey
//   Each file's figures are ordered from easiest to hardest (tools/figures/figure_grade.h), and
//   no two figures of the whole library may be the same figure (tools/figures/figure_likeness.h): the
//   contact sheets show each figure's grade after its number.
//   make_pictures --grades SRC_DIR     lists every figure's difficulty, file by file
//   make_pictures --pieces FILE        prints a source's figures as piece lines, drawn ones as laid
//   make_pictures --corners            lists every piece's corners, relative to its point 5,
//                                      for each rotation (a help for writing sources)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "pictures/figure_names.h"
#include "pictures/progress_store.h"
#include "platform/surface.h"
#include <png.h>
#include "tools/figures/figure_grade.h"
#include "tools/figures/figure_likeness.h"
#include "tools/figures/figure_source.h"

namespace fs = std::filesystem;

namespace {

// ---- Contact sheet: every picture of a file in black, numbered 1..N as Select Picture counts,
// with its name under it in the game's own font.

// The line under each figure for its name.
const int kNameH = 18;
const int kCols = 10, kCellW = 164, kCellH = 182 + kNameH, kScale = 2;

struct Layout {
    int cols, cellW, cellH, scale;
};
const Layout kSheetLayout{kCols, kCellW, kCellH, kScale};
// Previews are drawn at full size, to see how the pieces meet.
const Layout kPreviewLayout{5, 2 * kCellW, 2 * (kCellH - kNameH) - 18 + kNameH, 1};

// 5 x 7 digits, one row per byte, bit 4 leftmost.
const unsigned char kDigits[10][7] = {
    {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},   {14, 17, 1, 2, 4, 8, 31},
    {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2},  {31, 16, 30, 1, 1, 17, 14},
    {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},    {14, 17, 17, 14, 17, 17, 14},
    {14, 17, 17, 15, 1, 2, 12}};
const unsigned char kSlash[7] = {1, 1, 2, 4, 8, 16, 16};

struct Sheet {
    int w, h;
    std::vector<unsigned char> px;  // grey, 255 white
    void Set(int x, int y, unsigned char v) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[(size_t)y * w + x] = v;
    }
};

// Draws digits and '/' at (x, y), two pixels a dot.
void DrawText(Sheet& s, int x, int y, const std::string& t, unsigned char grey) {
    for (char c : t) {
        const unsigned char* g = c == '/' ? kSlash : (c >= '0' && c <= '9') ? kDigits[c - '0'] : nullptr;
        for (int r = 0; g && r < 7; r++)
            for (int b = 0; b < 5; b++)
                if (g[r] & (16 >> b))
                    for (int k = 0; k < 4; k++) s.Set(x + b * 2 + k % 2, y + r * 2 + k / 2, grey);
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

// The name as the game's font can show it (Latin-1, one byte a character), cut with "..."
// to fit maxWidth pixels.
std::string FittedName(const std::string& utf8, int maxWidth) {
    std::string latin;
    for (size_t i = 0; i < utf8.size(); i++) {
        const unsigned char c = (unsigned char)utf8[i];
        if (c < 0x80) {
            latin += (char)c;
        } else if ((c == 0xc2 || c == 0xc3) && i + 1 < utf8.size()) {
            latin += (char)(((c & 0x03) << 6) | ((unsigned char)utf8[++i] & 0x3f));
        } else {
            latin += '?';
            while (i + 1 < utf8.size() && ((unsigned char)utf8[i + 1] & 0xc0) == 0x80) i++;
        }
    }
    if (platform::gdi::TextWidth(latin.c_str(), (int)latin.size()) <= maxWidth) return latin;
    while (!latin.empty() && platform::gdi::TextWidth((latin + "...").c_str(), (int)latin.size() + 3) > maxWidth)
        latin.pop_back();
    while (!latin.empty() && latin.back() == ' ') latin.pop_back();
    return latin + "...";
}

// Draws a name centred in [x, x + width) with its top at y, grey on white.
void DrawName(Sheet& s, int x, int y, int width, const std::string& name, unsigned char grey) {
    const std::string text = FittedName(name, width - 4);
    if (text.empty()) return;
    const int w = platform::gdi::TextWidth(text.c_str(), (int)text.size());
    const int h = platform::gdi::TextHeight();
    platform::Surface line(w, h, 0x00FFFFFF);
    HDC hdc = platform::gdi::CreateSurfaceDC(&line);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    TextOut(hdc, 0, 0, text.c_str(), (int)text.size());
    DeleteDC(hdc);
    const int left = x + (width - w) / 2;
    for (int row = 0; row < h; row++)
        for (int col = 0; col < w; col++) {
            // The font's grey levels, from white to `grey`.
            const int ink = 255 - (int)(line.At(col, row) & 0xff);
            if (ink > 0) s.Set(left + col, y + row, (unsigned char)(255 - ink * (255 - grey) / 255));
        }
}

typedef POINT Picture[7][6];

// bShaded draws each piece in its own grey, to see how a figure is laid.
// Each cell shows the figure's number and, at its right, its grade out of five; its name under it.
bool WriteContactSheet(const std::string& path, const Picture* pics, const std::vector<int>& grades,
                       const std::vector<std::string>& names, bool bShaded = false) {
    int nCount = (int)grades.size();
    const Layout& l = bShaded ? kPreviewLayout : kSheetLayout;
    const int kCols = l.cols, kCellW = l.cellW, kCellH = l.cellH;
    int rows = (nCount + kCols - 1) / kCols;
    Sheet s{kCols * kCellW, std::max(rows, 1) * kCellH, {}};
    s.px.assign((size_t)s.w * s.h, 255);
    for (int n = 0; n < nCount; n++) {
        int cx = (n % kCols) * kCellW, cy = (n / kCols) * kCellH;
        for (int x = cx; x < cx + kCellW; x++) s.Set(x, cy + kCellH - 1, 200);
        for (int y = cy; y < cy + kCellH; y++) s.Set(cx + kCellW - 1, y, 200);
        DrawText(s, cx + 4, cy + 4, std::to_string(n + 1), 90);
        DrawText(s, cx + kCellW - 4 - 3 * 12, cy + 4, std::to_string(grades[n]) + "/5", 150);
        for (int p = 0; p < 7; p++) FillPiece(s, pics[n][p], cx + 3, cy + 18, bShaded ? (unsigned char)(20 + 25 * p) : 0, l.scale);
        if (n < (int)names.size()) DrawName(s, cx, cy + kCellH - kNameH, kCellW - 1, names[n], 60);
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
                DefinePieceSet(figures::Pieces);
                if (f) FlipPiece(figures::Pieces[n]);
                for (int k = 0; k < r; k++) RotatePiece(figures::Pieces[n], 0);
                const POINT* p = figures::Pieces[n].ptcurr;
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

struct SourceFile {
    fs::path path;
    std::vector<figures::Figure> figures;  // easiest first
    std::vector<int> grades;
    std::vector<solver::FigureGrade> details;
};

// Reads and checks one source file; returns the number of problems.
int CheckFile(const fs::path& src, SourceFile& out) {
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
    out.path = src;
    if (nErr) {
        out.figures = s.figures;
        out.grades.assign(s.figures.size(), 0);
        return nErr;
    }
    out.figures = figures::EasiestFirst(s.figures, &out.details);
    for (size_t n = 0; n < out.figures.size(); n++) {
        out.grades.push_back(out.details[n].nGrade);
        if (out.details[n].nGrade == 0) {
            std::fprintf(stderr, "%s: figure \"%s\": no grade: the solver %s\n", src.c_str(), out.figures[n].name.c_str(),
                         out.details[n].outcome == solver::Outcome::GaveUp ? "reached its limit" : "cannot lay its silhouette");
            nErr++;
        }
    }
    return nErr;
}

void TakeBoard(Picture& pic) {
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++) {
            pic[p][k].x = (int16_t)(figures::Pieces[p].ptcurr[k].x + rectRight.left - rectLeft.left);
            pic[p][k].y = figures::Pieces[p].ptcurr[k].y;
        }
}

// A look at the figures as built, in the order of their source, errors and all.
void WritePreview(const fs::path& src, const fs::path& sheetDir) {
    figures::Source s = figures::ReadFigureSource(src.string());
    std::vector<Picture> pics(s.figures.size());
    std::vector<int> grades;
    std::vector<std::string> names;
    for (size_t n = 0; n < s.figures.size(); n++) {
        // A figure with faults is shown as built, ungraded (grade 0).
        bool bBuilt = figures::BuildFigure(s.figures[n]).empty();
        grades.push_back(bBuilt ? figures::GradeFigure(s.figures[n]).nGrade : 0);
        names.push_back(s.figures[n].name);
        TakeBoard(pics[n]);
    }
    fs::path png = sheetDir / (src.stem().string() + "-preview.png");
    WriteContactSheet(png.string(), pics.data(), grades, names, true);
    std::printf("%s\n", png.c_str());
}

// Every pair of figures in the library that is the same figure, paradox pairs declared in
// the sources aside; returns how many problems.
int ReportLikeFigures(const std::vector<SourceFile>& files) {
    std::vector<figures::LibraryFigure> all;
    for (const auto& sf : files)
        for (const auto& fig : sf.figures) {
            figures::BuildFigure(fig);
            all.push_back({sf.path.filename().string(), fig.name, fig.paradox, figures::SilhouetteOfBoard(), fig.bConvex});
        }
    auto problems = figures::CheckLibraryLikeness(all);
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    return (int)problems.size();
}

// Writes one picture file through Save, and its contact sheet.
bool WriteFile(const SourceFile& sf, const fs::path& outDir, const fs::path* sheetDir) {
    fs::path out = outDir / figures::PictureFileFor(sf.path.string());
    std::error_code ec;
    fs::remove(out, ec);
    fs::remove(FigureNamesPathFor(out.string()), ec);
    if (!SetPictureFileName(out.c_str())) {
        std::fprintf(stderr, "%s: path too long\n", out.c_str());
        return false;
    }
    nPicCnt = 0;
    for (size_t n = 0; n < sf.figures.size(); n++) {
        figures::BuildFigure(sf.figures[n]);
        figures::CopyBuiltFigure(SHAPE);  // saved by the game's own SavePic
        int r = SavePic();
        if (r != PIC_SAVE_OK) {
            std::fprintf(stderr, "%s: saving figure %zu failed (%d)\n", out.c_str(), n + 1, r);
            return false;
        }
    }
    int nLoaded = LoadPics();
    if (nLoaded != (int)sf.figures.size()) {
        std::fprintf(stderr, "%s: reads back %d pictures, not %zu\n", out.c_str(), nLoaded, sf.figures.size());
        return false;
    }
    std::printf("%s: %d pictures\n", out.c_str(), nLoaded);
    // The names beside the file, keyed by each figure's content as the game looks them up.
    std::map<uint64_t, std::string> keyed;
    std::vector<std::string> names;
    for (int n = 0; n < nLoaded; n++) {
        names.push_back(SanitiseFigureName(sf.figures[n].name));
        keyed[ProgressKey(ptPics[n])] = names.back();
    }
    if (keyed.size() != (size_t)nLoaded) {
        std::fprintf(stderr, "%s: two figures of the same content\n", out.c_str());
        return false;
    }
    const fs::path namesPath = FigureNamesPathFor(out.string());
    {
        std::ofstream f(namesPath, std::ios::binary);
        f << FigureNamesText(keyed);
        if (!f) {
            std::fprintf(stderr, "%s: cannot be written\n", namesPath.c_str());
            return false;
        }
    }
    std::printf("%s\n", namesPath.c_str());
    if (sheetDir) {
        fs::path png = *sheetDir / (out.stem().string() + ".png");
        if (!WriteContactSheet(png.string(), ptPics, sf.grades, names)) {
            std::fprintf(stderr, "%s: cannot be written\n", png.c_str());
            return false;
        }
        std::printf("%s\n", png.c_str());
    }
    return true;
}

}  // namespace

// Prints every figure of a source file as piece lines, drawn figures as laid.
int ListPieces(const char* path) {
    const char* names[7] = {"L1", "L2", "M", "Sq", "S1", "S2", "P"};
    figures::Source s = figures::ReadFigureSource(path);
    for (const auto& e : s.errors) std::fprintf(stderr, "%s\n", e.c_str());
    for (const auto& f : s.figures) {
        std::printf("figure %s\n", f.name.c_str());
        for (const auto& p : f.pieces) {
            std::printf("%-2s r%-2d%s ", names[p.nPiece], p.nRot, p.bFlip ? " flip" : "     ");
            if (p.bAttach) std::printf("c%d -> %s c%d", p.nCorner, names[p.nTarget], p.nTargetCorner);
            else if (p.bCornerAt) std::printf("c%d at %d %d", p.nCorner, p.x, p.y);
            else std::printf("at %d %d", p.x, p.y);
            if (p.bAttach && (p.dx || p.dy)) std::printf(" %d %d", p.dx, p.dy);
            std::printf("%s\n", p.bSnap ? "" : " nosnap");
        }
        std::printf("end\n\n");
    }
    return s.errors.empty() ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--corners") == 0) {
        ListCorners();
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--pieces") == 0) return ListPieces(argv[2]);
    bool bGrades = argc == 3 && std::strcmp(argv[1], "--grades") == 0;
    bool bCheck = bGrades || (argc >= 2 && std::strcmp(argv[1], "--check") == 0);
    if (bCheck ? (argc != 3 && argc != 4) : (argc != 3 && argc != 4)) {
        std::fprintf(stderr, "usage: %s SRC_DIR OUT_DIR [SHEET_DIR] | --check SRC_DIR [SHEET_DIR] | --grades SRC_DIR | --corners\n", argv[0]);
        return 2;
    }
    std::vector<SourceFile> files;
    int nErr = 0;
    for (const auto& src : Sources(argv[bCheck ? 2 : 1])) {
        files.emplace_back();
        nErr += CheckFile(src, files.back());
    }
    if (bCheck && argc == 4)
        for (const auto& sf : files) WritePreview(sf.path, argv[3]);
    if (nErr) return 1;
    if (bGrades) {
        std::printf("%-14s %5s %5s %9s %5s %9s  %s\n", "file", "score", "grade", "solutions", "given",
                    "dead ends", "figure");
        for (const auto& sf : files)
            for (size_t n = 0; n < sf.figures.size(); n++) {
                const auto& d = sf.details[n];
                std::printf("%-14s %5d %5d %8d%s %5d %9ld  %s\n", sf.path.filename().c_str(), d.nScore, d.nGrade,
                            d.nSolutions, d.bCapped ? "+" : " ", d.nGivenAway, d.nDeadEnds, sf.figures[n].name.c_str());
            }
        // How the grades spread, file by file.
        std::printf("\n%-14s %4s %4s %4s %4s %4s %6s\n", "grades", "1", "2", "3", "4", "5", "all");
        int total[6] = {};
        for (const auto& sf : files) {
            int count[6] = {};
            for (int g : sf.grades) count[std::clamp(g, 0, 5)]++;
            std::printf("%-14s", sf.path.filename().c_str());
            for (int g = 1; g <= 5; g++) std::printf(" %4d", count[g]), total[g] += count[g];
            std::printf(" %6zu\n", sf.grades.size());
        }
        std::printf("%-14s", "library");
        int all = 0;
        for (int g = 1; g <= 5; g++) std::printf(" %4d", total[g]), all += total[g];
        std::printf(" %6d\n", all);
        return 0;
    }
    if (ReportLikeFigures(files)) return 1;
    if (bCheck) return 0;
    fs::path outDir = argv[2];
    fs::path sheetDir = argc == 4 ? fs::path(argv[3]) : fs::path();
    if (argc == 4) fs::create_directories(sheetDir);
    for (const auto& sf : files)
        if (!WriteFile(sf, outDir, argc == 4 ? &sheetDir : nullptr)) return 1;
    return 0;
}
