// Leading the player on: Next Picture, Previous Picture and Next Unsolved (Picture menu,
// Page Down and Page Up), and at start-up the picture file and figure that were in play at
// the last close (on the very first start, the first bundled picture file).
#pragma once

#include "state/game_state.h"

// IDM_NEXTPICTURE, IDM_PREVPICTURE and IDM_NEXTUNSOLVED are in QUILTORA_IDS.h.

void CommandNextPicture(HWND hwnd, int nStep);  // +1 Next, -1 Previous
void CommandNextUnsolved(HWND hwnd);

// Makes picture nIndex of the loaded file the one in play, as OK in Select Picture does.
void ChoosePicture(HWND hwnd, int nIndex, bool bSound);

// Once, after the About box that start-up opens.
void ResumeAtStartUp(HWND hwnd);
// Notes the resume point for the idle write when the picture in play has changed (after the start-up's own
// resume has run, so that it never overwrites the point it is about to read).
void NoteStateForResume(void);

// Nothing resumed or written yet, as a process starts.
void ResetPictureNav(void);
