// Grading figures by what their outline gives away, to order each picture file from easy
// to hard.
#include "tools/figures/figure_grade.h"

#include <algorithm>
#include <cmath>


namespace figures {
namespace {

double SignedArea(const std::vector<PolyPt>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); i++) s += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return s / 2;
}

}  // namespace

Difficulty GradePieces(const std::vector<std::vector<PolyPt>>& pieces, int nTurned) {
    Difficulty d;
    d.nTurned = nTurned;
    int nSamples = 0, nInside = 0;
    // Each edge is sampled every pixel; a sample is inside when the point two pixels out
    // from it, across the edge, lies in another piece.
    for (size_t i = 0; i < pieces.size(); i++) {
        const auto& p = pieces[i];
        double fOrient = SignedArea(p) > 0 ? 1 : -1;
        for (size_t k = 0; k < p.size(); k++) {
            PolyPt a = p[k], b = p[(k + 1) % p.size()];
            double len = std::hypot(b.x - a.x, b.y - a.y);
            if (len == 0) continue;
            // Outward normal: (dy, -dx) for corners in the order of positive area.
            double nx = fOrient * (b.y - a.y) / len, ny = -fOrient * (b.x - a.x) / len;
            int n = std::max(1, (int)len);
            for (int s = 0; s < n; s++) {
                double t = (s + 0.5) / n;
                double x = a.x + t * (b.x - a.x) + 2 * nx, y = a.y + t * (b.y - a.y) + 2 * ny;
                nSamples++;
                for (size_t j = 0; j < pieces.size(); j++)
                    if (j != i && PointInPolygon(x, y, pieces[j])) {
                        nInside++;
                        break;
                    }
            }
        }
    }
    d.fInside = nSamples ? (double)nInside / nSamples : 0;
    d.nScore = (int)std::lround(100 * d.fInside) + 10 * d.nTurned;
    d.nGrade = d.nScore < 20 ? 1 : d.nScore < 35 ? 2 : d.nScore < 45 ? 3 : d.nScore < 55 ? 4 : 5;
    return d;
}

Difficulty GradeFigure(const Figure& fig) {
    BuildFigure(fig);
    std::vector<std::vector<PolyPt>> pieces;
    for (int i = 0; i < 7; i++) pieces.push_back(PiecePolygon(i));
    int nTurned = 0;
    for (const Placement& pl : fig.pieces) nTurned += pl.nRot % 2;
    return GradePieces(pieces, nTurned);
}

std::vector<Figure> EasiestFirst(const std::vector<Figure>& figs) {
    std::vector<std::pair<int, size_t>> order;
    for (size_t i = 0; i < figs.size(); i++) order.push_back({GradeFigure(figs[i]).nScore, i});
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Figure> out;
    for (auto [score, i] : order) out.push_back(figs[i]);
    return out;
}

}  // namespace figures
