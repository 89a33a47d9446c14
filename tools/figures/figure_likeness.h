// How alike two figures look: their silhouettes are drawn into a coarse raster and laid
// over each other under the eight turns by quarter turns and mirrorings, centre of gravity
// onto centre of gravity, with a small shift either way; the difference is the share of the
// area covered by one silhouette and not by the other at the best match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/figures/figure_source.h"

namespace figures {

struct Silhouette {
    static constexpr int kSize = 192;   // raster cells a side
    static constexpr int kWords = kSize / 64;
    static constexpr double kCell = 3;  // pixels a raster cell
    std::vector<uint64_t> bits[8];      // one raster per turn and mirroring, kSize rows of kWords
    int nArea = 0;                      // cells covered (of the first raster)
};

// The silhouette of the seven pieces as they lie now.
Silhouette SilhouetteOfPieces(const std::vector<std::vector<PolyPt>>& pieces);
Silhouette SilhouetteOfBoard();

// The least share of the area that differs over every turn, mirroring and small shift.
double Difference(const Silhouette& a, const Silhouette& b);

struct LikePair {
    size_t a, b;         // indices into the list compared
    double fDifference;
};

// Figures differing by less than this share of their area look alike to a player: a house
// and an arrow that differ only in the eaves differ by 5 percent, a small triangle moved
// to the other side of a figure by twelve.
constexpr double kLikeLimit = 0.08;

// Every pair of silhouettes that differ by less than fLimit of their area.
std::vector<LikePair> FindLikePairs(const std::vector<Silhouette>& all, double fLimit = kLikeLimit);

}  // namespace figures
