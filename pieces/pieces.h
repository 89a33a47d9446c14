// The pieces layer: the piece records and their transforms.
#pragma once

#include "pieces/board_rects.h"
#include "pieces/standard_set.h"
#include "pieces/transforms.h"

