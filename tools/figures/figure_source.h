// The readable figure sources of the bundled picture library (data/pictures/src/*.txt):
// parsing them, building each figure with the pieces' own transforms, exactly as a player
// builds it at the Expert level in the left half, and checking the result.
// The format is described in data/pictures/src/README.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pieces/pieces.h"

namespace figures {

// The pieces the figure tools build on: a set of their own, moved by the pieces' own
// transforms as the game moves SHAPE, which the tools never touch.
extern tangshape Pieces[7];

// One line of a figure: how one piece is turned and where it goes.
struct Placement {
    int nPiece = 0;     // 0..6, the index in Pieces
    int nRot = 0;       // clockwise steps of 22.5 degrees, 0..15
    bool bFlip = false; // mirrored before turning (parallelogram only)
    bool bAttach = false;
    bool bCornerAt = false;  // "cJ at X Y": corner nCorner goes to (x, y) instead of point 5
    int x = 0, y = 0;   // "at": where point 5 goes
    int nCorner = 0;    // attach: own corner 0..3 ...
    int nTarget = 0;    // ... lands on corner nTargetCorner of piece nTarget, placed earlier,
    int nTargetCorner = 0;
    int dx = 0, dy = 0; // ... moved on by this offset
    bool bSnap = true;  // dropped with Snap To Shape on
    bool bFollowSnap = false;  // ... and kept where the snap pulls it (laid from a drawing)
    int nLine = 0;
};

struct Figure {
    std::string name;
    bool bConvex = false;
    std::vector<Placement> pieces;  // in building order
    int nLine = 0;
    std::string paradox;  // the figure of the library it makes a paradox pair with, or ""
};

struct Source {
    std::vector<Figure> figures;
    std::vector<std::string> errors;  // "file:line: message"
};

Source ParseFigureSource(std::string_view text, const std::string& fileName);
Source ReadFigureSource(const std::string& path);

// Builds the figure into Pieces (all seven pieces on the board, inside the left half, at
// Expert level) and checks it. Returns the problems found; empty means the figure is good.
std::vector<std::string> BuildFigure(const Figure& fig);

// The figure in Pieces laid into another set (the game's SHAPE, for a caller that saves it
// with the game's own SavePic): every piece's points and place; pens and brushes stay.
void CopyBuiltFigure(tangshape to[7]);

// The checks alone, on what Pieces holds now.
std::vector<std::string> CheckFigure(bool bConvex);

// Geometry used by the checks, on a piece's polygon (points 0..3, repeated corner dropped).
struct PolyPt {
    double x, y;
};
std::vector<PolyPt> PiecePolygon(int nPiece);
double PolygonArea(const std::vector<PolyPt>& poly);  // absolute
double OverlapArea(const std::vector<PolyPt>& a, const std::vector<PolyPt>& b);  // convex a and b
double Perimeter(const std::vector<PolyPt>& poly);
std::vector<PolyPt> ConvexHull(std::vector<PolyPt> pts);
bool PointInPolygon(double x, double y, const std::vector<PolyPt>& poly);  // even-odd rule

// The .QUI file a source file is built into: "src/animals.txt" gives "ANIMALS.QUI".
std::string PictureFileFor(const std::string& sourcePath);

}  // namespace figures
