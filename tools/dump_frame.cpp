// Paints a full frame of the game into a 640 x 480 memory surface, as WM_PAINT does
// (frame, silhouette, Save Mode copies, pieces), and writes it as a PNG.
// Usage: dump_frame [out.png] [--level 1|2|3] [--answer] [--black] [--save-mode] [--no-picture]
//                   [--pieces N] [--zoom x y w h factor]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QUILTORA.h"
#include "platform/surface.h"
#include "tools/lib/png_writer.h"

namespace {

// A figure in the right half: two large triangles make a square, the rest below it.
void MakeDemoPicture() {
    struct Place {
        int dx, dy;
        bool turned;  // half a turn about point 5
    };
    const Place places[7] = {{400, 140, false}, {400, 140, true}, {488, 228, true}, {400, 228, false},
                             {356, 184, true},  {444, 272, true}, {410, 300, false}};
    for (int i = 0; i < 7; ++i)
        for (int k = 0; k < 6; ++k) {
            POINT p = SHAPE[i].ptorg[k];
            POINT c = SHAPE[i].ptorg[5];
            if (places[i].turned) p = POINT{int16_t(2 * c.x - p.x), int16_t(2 * c.y - p.y)};
            ptPics[0][i][k] = POINT{int16_t(p.x + places[i].dx), int16_t(p.y + places[i].dy)};
            ptSelect[i][k] = ptPics[0][i][k];
        }
    nPicCnt = 1;
    nSelectIndex = 0;
}

// The seven pieces spread over the left half of the board.
void PlacePieces(int count) {
    const POINT offsets[7] = {{10, 120}, {120, 200}, {190, 110}, {30, 330}, {110, 330}, {200, 330}, {150, 260}};
    for (int i = 0; i < count && i < 7; ++i) {
        OffsetShapePoints(i, offsets[i].x, offsets[i].y);
        SHAPE[i].nShapeOnBoard = 1;
    }
    nAnyShapeOnBoard = 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "frame.png";
    bool picture = true;
    int pieces = 7;
    int zx = 0, zy = 0, zw = 0, zh = 0, zf = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--level") && i + 1 < argc)
            nLevel = int16_t(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--answer"))
            nSelectColor = 1;
        else if (!std::strcmp(argv[i], "--black"))
            nBlackSwitch = 1;
        else if (!std::strcmp(argv[i], "--save-mode"))
            nMakeMode = 1, nLevel = 3;
        else if (!std::strcmp(argv[i], "--pieces") && i + 1 < argc)
            pieces = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--zoom") && i + 5 < argc) {
            zx = std::atoi(argv[++i]), zy = std::atoi(argv[++i]), zw = std::atoi(argv[++i]);
            zh = std::atoi(argv[++i]), zf = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--no-picture"))
            picture = false;
        else
            out = argv[i];
    }

    DefineTangShapes();
    hBitmap = LoadBitmap(0, "HORZPALLET");
    hBitmapSave = LoadBitmap(0, "SAVEMODE");
    hBitmapSkill = LoadBitmap(0, "SKILLLEVEL");
    if (!hBitmap || !hBitmapSave || !hBitmapSkill) std::fprintf(stderr, "dump_frame: a bitmap is missing\n");
    ShapeBrushPen();
    hEntireRgn = CreateRectRgn(0, 0, 640, 480);
    if (picture) {
        MakeDemoPicture();
        nPicOnBoard = 1;
    }
    PlacePieces(pieces);

    platform::Surface screen(640, 480, RGB(224, 224, 224));
    HDC hdc = platform::gdi::CreateSurfaceDC(&screen);
    PaintBoard(hdc);
    if (nPicOnBoard == 1) ShowSelect(hdc);
    if (nMakeMode == 1) DrawMakePic(hdc);
    DrawColorShapes(hdc);
    DeleteDC(hdc);

    if (zw > 0 && zh > 0 && zf > 0 && zf <= 16) {
        // A close look at part of the frame, each pixel a zf x zf block.
        platform::Surface zoom(zw * zf, zh * zf);
        for (int y = 0; y < zoom.height; ++y)
            for (int x = 0; x < zoom.width; ++x) {
                int sx = zx + x / zf, sy = zy + y / zf;
                bool in = sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height;
                zoom.Row(y)[x] = in ? screen.At(sx, sy) : 0;
            }
        screen = zoom;
    }
    if (!tools::WritePng(screen, out)) {
        std::fprintf(stderr, "dump_frame: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
