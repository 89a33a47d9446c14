// The drawing surface at work: a full paint of the board with seven pieces and a
// silhouette, one drag step, a drop, the flood fill of a bar button; and the same full
// paint drawn by Qt's QPainter on a QImage without anti-aliasing, for comparison.
// Run: build/draw_bench   (QT_QPA_PLATFORM=offscreen is set when no platform is given)
#include <benchmark/benchmark.h>

#include <cstdlib>

#ifdef QUILTORA_HAVE_DESKTOP  // Qt is there only with the desktop back end
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#endif

#include "QUILTORA.h"
#include "platform/surface.h"

namespace {

const POINT kOffsets[7] = {{10, 120}, {120, 200}, {190, 110}, {30, 330}, {110, 330}, {200, 330}, {150, 260}};
const POINT kPicture[7] = {{320, 120}, {420, 120}, {520, 120}, {320, 230}, {390, 230}, {460, 230}, {330, 300}};

// The game state of the scene: Expert, a picture on the board, seven pieces on the left.
void SetUpScene() {
    static bool done = false;
    if (done) return;
    done = true;
    DefineTangShapes();
    hBitmap = LoadBitmap(0, "HORZPALLET");
    hBitmapSave = LoadBitmap(0, "SAVEMODE");
    hBitmapSkill = LoadBitmap(0, "SKILLLEVEL");
    ShapeBrushPen();
    hEntireRgn = CreateRectRgn(0, 0, 640, 480);
    for (int i = 0; i < 7; ++i) {
        for (int k = 0; k < 6; ++k) {
            ptPics[0][i][k] = POINT{int16_t(SHAPE[i].ptorg[k].x + kPicture[i].x),
                                    int16_t(SHAPE[i].ptorg[k].y + kPicture[i].y)};
            ptSelect[i][k] = ptPics[0][i][k];
        }
        OffsetShapePoints(i, kOffsets[i].x, kOffsets[i].y);
        SHAPE[i].nShapeOnBoard = 1;
    }
    nPicCnt = 1;
    nSelectIndex = 0;
    nPicOnBoard = 1;
    nLevel = 3;
}

void FullPaint(HDC hdc) {
    PaintBoard(hdc);
    ShowSelect(hdc);
    DrawColorShapes(hdc);
}

void BM_FullPaint(benchmark::State& state) {
    SetUpScene();
    platform::Surface screen(640, 480, RGB(224, 224, 224));
    for (auto _ : state) {
        HDC hdc = platform::gdi::CreateSurfaceDC(&screen);
        FullPaint(hdc);
        DeleteDC(hdc);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
}
BENCHMARK(BM_FullPaint);

// One move of a drag: remove the inverted outline, shift the piece, draw it again.
void BM_DragStep(benchmark::State& state) {
    SetUpScene();
    platform::Surface screen(640, 480, RGB(224, 224, 224));
    HDC paint = platform::gdi::CreateSurfaceDC(&screen);
    FullPaint(paint);
    DeleteDC(paint);
    nWhich = 1;
    int dx = 1;
    {
        HDC hdc = platform::gdi::CreateSurfaceDC(&screen);
        SelectObject(hdc, hBrush[2]);
        SetROP2(hdc, R2_NOT);
        Polygon(hdc, SHAPE[nWhich].ptcurr, 4);
        DeleteDC(hdc);
    }
    for (auto _ : state) {
        HDC hdc = platform::gdi::CreateSurfaceDC(&screen);
        SelectObject(hdc, hBrush[2]);
        SetROP2(hdc, R2_NOT);
        Polygon(hdc, SHAPE[nWhich].ptcurr, 4);
        OffsetShapePoints(nWhich, dx, dx);  // back and forth: the piece stays on the surface
        dx = -dx;
        Polygon(hdc, SHAPE[nWhich].ptcurr, 4);
        DeleteDC(hdc);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    nWhich = 7;
}
BENCHMARK(BM_DragStep);

// The drop: outline removed, the box around the piece redrawn, the piece drawn.
void BM_Drop(benchmark::State& state) {
    SetUpScene();
    platform::Surface screen(640, 480, RGB(224, 224, 224));
    HDC paint = platform::gdi::CreateSurfaceDC(&screen);
    FullPaint(paint);
    DeleteDC(paint);
    nWhich = 1;
    for (auto _ : state) {
        HDC hdc = platform::gdi::CreateSurfaceDC(&screen);
        ReleaseClipRgn();
        SelectObject(hdc, hBrush[2]);
        SetROP2(hdc, R2_NOT);
        Polygon(hdc, SHAPE[nWhich].ptcurr, 4);
        SetROP2(hdc, R2_COPYPEN);
        RedrawRgn(hdc);
        DrawSingleShape(hdc, nWhich, 1);
        DeleteDC(hdc);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    ReleaseClipRgn();
    nWhich = 7;
}
BENCHMARK(BM_Drop);

// The flood fill that greys or colours the piece image of the largest bar button.
void BM_FloodFillButton(benchmark::State& state) {
    SetUpScene();
    platform::Surface screen(640, 480, RGB(224, 224, 224));
    HDC hdc = platform::gdi::CreateSurfaceDC(&screen);
    FullPaint(hdc);
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    bool toGrey = true;
    for (auto _ : state) {
        SelectObject(hdc, toGrey ? grey : SHAPE[0].hBrush);
        FloodFill(hdc, ptToolShape[0].x, ptToolShape[0].y, RGB(0, 0, 0));
        toGrey = !toGrey;
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    SelectObject(hdc, hBrush[0]);
    DeleteObject(grey);
    DeleteDC(hdc);
}
BENCHMARK(BM_FloodFillButton);

#ifdef QUILTORA_HAVE_DESKTOP
QImage ToQImage(const platform::Surface* s) {
    QImage img(s->width, s->height, QImage::Format_RGB32);
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            uint32_t c = s->At(x, y);
            img.setPixel(x, y, qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        }
    return img;
}

QColor Q(int32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QPolygon Poly(const POINT* p, int n) {
    QPolygon q;
    for (int i = 0; i < n; ++i) q << QPoint(p[i].x, p[i].y);
    return q;
}

// The bar's piece images (as the bitmap generator draws them), for the sunken buttons.
const QPoint kBarImage[7][4] = {
    {{10, 10}, {62, 10}, {10, 62}, {10, 10}}, {{10, 10}, {62, 10}, {10, 62}, {10, 10}},
    {{18, 18}, {55, 18}, {18, 55}, {18, 18}}, {{24, 23}, {50, 23}, {50, 49}, {24, 49}},
    {{24, 23}, {50, 23}, {24, 49}, {24, 23}}, {{24, 23}, {50, 23}, {24, 49}, {24, 23}},
    {{36, 23}, {62, 23}, {36, 49}, {10, 49}},
};

// The same scene with QPainter: bitmaps, the seven buttons sunken (bevel lines and the
// greyed piece image), boxes, shadows, centre line, value texts, the silhouette and the
// seven pieces with their outlines.
void BM_QPainterFullPaint(benchmark::State& state) {
    SetUpScene();
    QImage bar = ToQImage(platform::gdi::BitmapSurface(hBitmap));
    QImage save = ToQImage(platform::gdi::BitmapSurface(hBitmapSave));
    QImage skill = ToQImage(platform::gdi::BitmapSurface(hBitmapSkill));
    QImage screen(640, 480, QImage::Format_RGB32);
    screen.fill(QColor(224, 224, 224));
    QFont font("DejaVu Sans Condensed");
    font.setBold(true);
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    for (auto _ : state) {
        QPainter p(&screen);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawImage(116, 28, bar);
        p.drawImage(335, 4, save);
        p.drawImage(458, 4, skill);
        for (int k = 0; k < 7; ++k) {
            const int x0 = xToolCoord[k], y0 = yStart, h = 73;
            p.setPen(QColor(128, 128, 128));
            for (int i = 0; i < 3; ++i) {
                p.drawLine(x0 + 71 - i, y0 + 27 + i, x0 + i, y0 + 27 + i);
                p.drawLine(x0 + i, y0 + 27 + i, x0 + i, y0 + h + 26 - i);
            }
            p.setPen(Qt::white);
            for (int i = 0; i < 3; ++i) {
                p.drawLine(x0 + 71 - i, y0 + 28 + i, x0 + 71 - i, y0 + h + 24 - i);
                p.drawLine(x0 + 71 - i, y0 + h + 24 - i, x0 + i, y0 + h + 24 - i);
            }
            p.setPen(Qt::black);
            p.setBrush(QColor(192, 192, 192));
            QPolygon img;
            for (const QPoint& q : kBarImage[k]) img << q + QPoint(116 + 73 * k, 28);
            p.drawPolygon(img);
        }
        p.setFont(font);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QColor(192, 192, 192));
        p.setPen(Qt::black);
        p.drawText(419, 17, "OFF ");
        p.drawText(543, 17, "EXPERT  ");
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 106, 100);
        p.drawRect(1, 102, 626, 326);
        p.setPen(QColor(128, 128, 128));
        p.setBrush(QColor(128, 128, 128));
        p.drawRect(108, 10, 5, 92);
        p.drawRect(628, 110, 6, 326);
        p.drawRect(8, 429, 619, 7);
        p.setPen(Qt::black);
        p.drawLine(314, 104, 314, 426);
        p.setBrush(Qt::white);
        p.drawRect(315, 102, 312, 326);
        p.setBrush(Qt::black);
        for (int i = 0; i < 7; ++i) p.drawPolygon(Poly(ptSelect[i], 4));
        for (int i = 0; i < 7; ++i) {
            p.setPen(Q(SHAPE[i].lShapeColor));
            p.setBrush(Q(SHAPE[i].lShapeColor));
            p.drawPolygon(Poly(SHAPE[i].ptcurr, 4));
        }
        p.end();
        benchmark::DoNotOptimize(screen.bits());
    }
}
BENCHMARK(BM_QPainterFullPaint);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef QUILTORA_HAVE_DESKTOP
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);  // QPainter's text needs the font database
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
