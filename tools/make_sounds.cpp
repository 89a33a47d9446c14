// Writes the game's sound cues (data/sounds/*.wav) from our own synthesiser.
// Usage: make_sounds <folder>   (normally: make_sounds data/sounds)
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/sound_synth.h"

// Exits with 2 on wrong usage and 1 at the first cue that fails; cues written before it stay in
// the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    for (const auto& cue : sound_synth::Cues()) {
        std::vector<uint8_t> bytes = cue.make();
        // The folder must already exist, as opening a stream doesn't create it, and the cue's name
        // is used whole, with no extension added.
        std::string path = dir + "/" + cue.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s  %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
