// When two figures are the same figure to a player. Each figure is taken in 16 positions:
// its eight turns by 45 degrees, each mirrored or not, about its centre of gravity. Two
// figures are the same when, at the best position and shift, their silhouettes share at
// least kSameShare of their area, or when at some position all but one of their pieces
// lie in the same place. A figure merely turned, mirrored or with one piece moved is no
// new figure; a paradox pair (two figures of all seven pieces that look the same but for a
// small part) is the one exception, and only when its source declares it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/figures/figure_source.h"

namespace figures {

struct Silhouette {
    static constexpr int kPositions = 16;  // position s: turned s / 2 times 45 degrees, mirrored first when s is odd
    static constexpr int kSize = 192;      // raster cells a side
    static constexpr int kWords = kSize / 64;
    static constexpr double kCell = 3;     // pixels a raster cell

    struct Raster {
        std::vector<uint64_t> bits;  // kSize rows of kWords
        int nRowLo = 0, nRowHi = -1; // the rows that hold any cell
    };
    // A piece as it lies in one position, its corners about the figure's centre of gravity.
    struct Piece {
        std::vector<PolyPt> corners;
        PolyPt centre{0, 0};
        double fArea = 0;
    };
    Raster raster[kPositions];  // the polygons turned, then drawn: never a raster turned
    std::vector<Piece> pieces[kPositions];
    int nArea = 0;              // cells covered (the same in every position, up to the drawing)
};

// The silhouette of the pieces given (corners in pixels), in all 16 positions.
Silhouette SilhouetteOfPieces(const std::vector<std::vector<PolyPt>>& pieces);
// The same of the figure the figure tools' Pieces hold now.
Silhouette SilhouetteOfBoard();

// The share of the seven pieces' area both silhouettes cover, at the best position and shift.
double SharedShare(const Silhouette& a, const Silhouette& b);
// The share of a's area that only one of the two covers, at the best position and shift.
double Difference(const Silhouette& a, const Silhouette& b);
// The most pieces of a that lie where a piece of b lies, of the same shape and turned the same
// way up to a few pixels of rounding, at the best position and shift of b.
int SamePlacePieces(const Silhouette& a, const Silhouette& b);

constexpr double kSameShare = 0.90;
constexpr int kSamePieces = 6;

struct Likeness {
    double fShared = 0;
    int nSamePieces = 0;
    bool bSame = false;  // fShared >= kSameShare or nSamePieces >= kSamePieces
};
Likeness Compare(const Silhouette& a, const Silhouette& b);

struct LikePair {
    size_t a, b;  // indices into the list compared, a < b
    Likeness like;
};

// Every pair of the list that is the same figure.
std::vector<LikePair> FindLikePairs(const std::vector<Silhouette>& all);

// A figure of the whole library, for the check across its files.
struct LibraryFigure {
    std::string file;     // its source file, for the messages
    std::string name;
    std::string paradox;  // the figure named as its paradox partner, or ""
    Silhouette silhouette;
    bool bConvex = false; // declared convex, and checked so
};

// Two convex figures are told apart by their outlines even when they share most of their
// area: the thirteen convex figures of the seven pieces are the classic set, and each is a
// figure of its own. Only a convex figure laid twice shares this much.
constexpr double kSameConvexShare = 0.98;

// Every problem of the library as a whole: each pair that is the same figure and not a
// declared paradox pair nor two convex figures of different outlines, and each paradox declaration that names no figure, names itself or
// a figure whose name is not unique. Empty when the library is good.
std::vector<std::string> CheckLibraryLikeness(const std::vector<LibraryFigure>& all);

}  // namespace figures
