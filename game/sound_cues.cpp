// The five sound cues. Each plays its wave file, synchronously, unless sound is off (0).
#include "game/sound_cues.h"

#include "state/game_state.h"

namespace {

void PlayCue(const char* name) {
    if (nSoundFlag != 0) sndPlaySound(name, 0);  // FAITHFUL: blocks until the sound has played
}

}  // namespace

void Snapsnd(void) { PlayCue("sndsnap.wav"); }

void RotateSndCCW(void) { PlayCue("sndccw.wav"); }

void RotateSndCW(void) { PlayCue("sndcw.wav"); }

void ReplaceSnd(void) { PlayCue("sndrpl.wav"); }

void SelectSnd(void) {
    // One sound per piece of the shape bar: snd1.wav for piece 0 up to snd7.wav for piece 6.
    static const char* const szSelect[7] = {"snd1.wav", "snd2.wav", "snd3.wav", "snd4.wav",
                                            "snd5.wav", "snd6.wav", "snd7.wav"};
    if (nShape < 0 || nShape > 6) return;
    PlayCue(szSelect[nShape]);
}
