// Figures drawn as a silhouette on a lattice and laid by a search: the seven pieces are
// fitted into the drawn outline, each piece square to the lattice or at 45 degrees to it,
// and the placements found are built like any other figure. Two lattices carry the pieces
// with their edges on lattice lines and diagonals:
//   grid    cells of 44 pixels: large and small triangles, square and parallelogram square
//           to the board, the medium triangle at 45 degrees;
//   grid45  cells of 31 pixels: the square as a diamond, large and small triangles and the
//           parallelogram at 45 degrees, the medium triangle square to the board.
// Every cell is split by its diagonals into four quarters; the pieces of both lattices cover
// whole cells or half cells cut along a diagonal. The drawing uses, per cell:
//   '#' full   '.' or ' ' empty
//   'F' upper-left half   '7' upper-right half   'J' lower-right half   'L' lower-left half
// A swing turns the pieces covering some cells by steps of 22.5 degrees about a lattice
// point, the pieces laid corner onto corner so that they keep together exactly.
#pragma once

#include <string>
#include <vector>

#include "tools/figures/figure_source.h"

namespace figures {

struct Swing {
    int nSteps = 0;                       // clockwise steps of 22.5 degrees, -15..15
    int x = 0, y = 0;                     // the lattice point turned about (column, row)
    std::vector<std::pair<int, int>> cells;  // (row, column) cells whose pieces swing
    int nLine = 0;
};

struct GridDrawing {
    int nCell = 44;                  // 44 or 31
    std::vector<std::string> rows;   // one string per lattice row
    std::vector<Swing> swings;
    int nLine = 0;
};

// Fits the seven pieces into the drawing and returns their placements, in building order
// (pieces that swing last). On failure returns an empty list and a reason in err.
std::vector<Placement> LayGridFigure(const GridDrawing& g, std::string& err);

}  // namespace figures
