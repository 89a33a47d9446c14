// The game state and drawing objects a board starts with, for tests that paint into a
// memory surface without running the program.
#pragma once

namespace board_test {

// Puts every game global back to its start value (ResetGameState, also when cases run one
// after another in one process), lays out the standard pieces, loads the three
// frame bitmaps and makes every piece's pen and brush. Returns false when a bitmap is missing.
bool ResetBoardState();

}  // namespace board_test
