// Finding a bundled figure by its name in the figure sources: the generator orders every
// picture file by grade, so a figure's position moves whenever the grading or the library
// changes, while its name and its pieces stay.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "tests/support/bundled_figures.h"
#include "tools/figures/figure_source.h"

namespace quiltora_test {

// The position (0-based) in the bundled file `file` ("SHAPES") of the figure named `name`
// in its source (the nth of that name, counting from 0), or -1 when there is none: the
// record whose pieces are the source figure's as built, moved as a whole.
inline int BundledIndexOf(const std::string& file, const std::string& name, int nth = 0) {
    std::string lower;
    for (char c : file) lower += char(std::tolower(static_cast<unsigned char>(c)));
    const figures::Source src =
        figures::ReadFigureSource(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/src/" + lower + ".txt");
    const figures::Figure* fig = nullptr;
    for (const auto& f : src.figures)
        if (f.name == name && nth-- == 0) {
            fig = &f;
            break;
        }
    if (!fig || !figures::BuildFigure(*fig).empty()) return -1;
    POINT built[7][6];
    for (int p = 0; p < 7; p++)
        for (int k = 0; k < 6; k++) built[p][k] = figures::Pieces[p].ptcurr[k];
    const std::vector<BundledFigure> pics = LoadBundledFile(file);
    for (size_t i = 0; i < pics.size(); i++) {
        const int dx = pics[i].pt[0][0].x - built[0][0].x, dy = pics[i].pt[0][0].y - built[0][0].y;
        bool same = true;
        for (int p = 0; p < 7 && same; p++)
            for (int k = 0; k < 6 && same; k++)
                same = pics[i].pt[p][k].x - built[p][k].x == dx && pics[i].pt[p][k].y - built[p][k].y == dy;
        if (same) return int(i);
    }
    return -1;
}

}  // namespace quiltora_test
