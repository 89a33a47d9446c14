// The five sound cues (sound_cues.cpp). Each plays its wave file, synchronously, unless
// sound is off.
#pragma once

void Snapsnd(void);
void RotateSndCCW(void);
void RotateSndCW(void);
void ReplaceSnd(void);
void SelectSnd(void);  // the sound of piece nShape
