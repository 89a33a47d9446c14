// The game layer: gestures, menu commands, menu rules, the sound cues, and the additions.
#pragma once

#include "dialogs/dialogs.h"
#include "game/commands.h"
#include "game/drag_drop.h"
#include "game/menu_rules.h"
#include "game/mouse_gestures.h"
#include "game/piece_actions.h"
#include "game/select_shape.h"
#include "game/solve_picture.h"
#include "game/solved_check.h"
#include "game/sound_cues.h"

