// How a figure's progress reads with its hints counted: solved without hints, solved with
// hints, or not solved yet and how many hints it has had. For the Select Picture dialog.
#pragma once

#include <string>

#include "pictures/progress_store.h"

std::string HintProgressText(const FigureProgress& progress);
