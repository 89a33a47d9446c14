// The render layer: the game's own drawing, and the caption.
#pragma once

#include "pictures/pictures.h"
#include "render/board.h"
#include "render/calibrate.h"
#include "render/caption.h"
#include "render/shapes.h"
#include "render/solved_mark.h"

