// The game-wide state of play, with the values every run starts from.
#include "QUILTORA.h"

int16_t nLevel = 3;  // Expert
int16_t nMakeMode = 0;
int16_t nPicOnBoard = 0;
int16_t nSelectColor = 0;
int16_t nBlackSwitch = 0;
int16_t nSnap = 1;
int16_t nSoundFlag = 0;  // FAITHFUL: sound starts switched off
int16_t nAnyShapeOnBoard = 0;
int16_t nDidPaint = 0;
int16_t nDragOn = 0;
int16_t nDirFlag = 0;
int16_t nWhich = NO_PIECE;  // no piece
int16_t nShape = NO_PIECE;  // no piece
POINT ptMouseStart = {0, 0};
int16_t nDelFlag = 0;
int16_t nEnableDelButton = 0;
int16_t nSaveFlag = 0;
HMENU hMenu = 0;
