// Which menu items are checked and greyed in each state of play (menu_rules.cpp).
#pragma once

#include "state/game_state.h"

void CheckFlags(HMENU hmenu);
