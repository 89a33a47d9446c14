// The progress of a figure in words, hints included. A clean solve (no hint, no Show
// Answer) is the best a figure can have and is what the text names once there is one.
#include "pictures/hint_progress.h"

#include "pictures/progress_store.h"

std::string HintProgressText(const FigureProgress& p) {
    if (p.nClean > 0) return "Solved without hints";
    if (p.nSolved > 0) return "Solved with hints";
    if (p.nHints == 1) return "Not solved yet, 1 hint";
    if (p.nHints > 1) return "Not solved yet, " + std::to_string(p.nHints) + " hints";
    return "Not solved yet";
}
