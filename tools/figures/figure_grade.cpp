// Grading figures with the solver, to order each picture file from easy to hard.
#include "tools/figures/figure_grade.h"

#include <algorithm>
#include <cmath>

namespace figures {
namespace {

// Ranks figures by building each one, turning the built pieces into a mask and handing that to the
// solver's grader. GradeFigure builds into the shared Pieces, which MaskOfBuiltFigure then reads,
// so the build has to come first. EasiestFirst does this for a whole list, while InsideShare works
// only on the polygons it is given.
double SignedArea(const std::vector<PolyPt>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); i++) s += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return s / 2;
}

}  // namespace

solver::Limits GradeLimits() {
    solver::Limits l;
    l.nMaxNodes = 4'000'000;
    l.fMaxSeconds = 1e9;
    return l;
}

solver::Mask MaskOfBuiltFigure() {
    POINT pts[7][6];
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 6; k++) pts[i][k] = Pieces[i].ptcurr[k];
    return solver::MaskFromPieces(pts);
}

solver::FigureGrade GradeFigure(const Figure& fig) {
    BuildFigure(fig);
    return solver::GradeOfMask(MaskOfBuiltFigure(), GradeLimits());
}

std::vector<Figure> EasiestFirst(const std::vector<Figure>& figs, std::vector<solver::FigureGrade>* grades) {
    std::vector<solver::FigureGrade> g;
    std::vector<size_t> order;
    for (size_t i = 0; i < figs.size(); i++) {
        g.push_back(GradeFigure(figs[i]));
        order.push_back(i);
    }
    // Sorting indices instead of figures keeps g[i] matched to figs[i].
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return g[a].nScore < g[b].nScore; });
    std::vector<Figure> out;
    if (grades) grades->clear();
    for (size_t i : order) {
        out.push_back(figs[i]);
        if (grades) grades->push_back(g[i]);
    }
    return out;
}

// Two 10 pixel squares sharing a side give 80 samples, 20 of them inside the other square, so
// 0.25.
double InsideShare(const std::vector<std::vector<PolyPt>>& pieces) {
    int nSamples = 0, nInside = 0;
    for (size_t i = 0; i < pieces.size(); i++) {
        const auto& p = pieces[i];
        // Flips the normal when the corners run the other way round, so that samples step
        // outwards.
        double fOrient = SignedArea(p) > 0 ? 1 : -1;
        for (size_t k = 0; k < p.size(); k++) {
            PolyPt a = p[k], b = p[(k + 1) % p.size()];
            double len = std::hypot(b.x - a.x, b.y - a.y);
            if (len == 0) continue;
            // Outward normal: (dy, -dx) for corners in the order of positive area.
            double nx = fOrient * (b.y - a.y) / len, ny = -fOrient * (b.x - a.x) / len;
            // Short edges still get one sample; a length of 10 gives t = 0.05, 0.15 up to 0.95.
            int n = std::max(1, (int)len);
            for (int s = 0; s < n; s++) {
                double t = (s + 0.5) / n;
                double x = a.x + t * (b.x - a.x) + 2 * nx, y = a.y + t * (b.y - a.y) + 2 * ny;
                nSamples++;
                for (size_t j = 0; j < pieces.size(); j++)
                    if (j != i && PointInPolygon(x, y, pieces[j])) {
                        // A sample counts once, even where several pieces cover it.
                        nInside++;
                        break;
                    }
            }
        }
    }
    return nSamples ? (double)nInside / nSamples : 0;
}

}  // namespace figures
