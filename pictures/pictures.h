// The pictures layer: the picture file format, the picture library and the player's
// progress with each picture.
#pragma once

#include "pictures/center_pic.h"
#include "pictures/figure_names.h"
#include "pictures/picture_library.h"
#include "pictures/picture_rewrite.h"
#include "pieces/pieces.h"

