// soundgen LIST OUTDIR: renders every sound of the list (lines of "file
// recipe", '#' starts a comment) as a 16-bit WAV file OUTDIR/file.wav at
// the mixer's 22050 Hz.

#include "Recipes.h"
#include "WavFile.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// Exits with 2 on bad usage and 1 at the first bad line, unknown recipe or failed write; files
// written for earlier lines are left in place.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen LIST OUTDIR\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(list, line)) {
        ++number;
        std::istringstream words(line);
        std::string file, recipe;
        // A blank line yields no word and is skipped. '#' counts only as the first character of
        // the first word. Words after the recipe are ignored.
        if (!(words >> file) || file[0] == '#') {
            continue;
        }
        if (!(words >> recipe)) {
            std::fprintf(stderr, "soundgen: %s:%d: a file needs a recipe\n", argv[1], number);
            return 1;
        }
        SoundGen::Buffer* raw = nullptr;
        if (!SoundGen::Render(recipe, &raw)) {
            std::fprintf(
                stderr, "soundgen: %s:%d: unknown recipe '%s'\n", argv[1], number, recipe.c_str());
            return 1;
        }
        // Taking the buffer into a unique_ptr frees it at the end of each iteration, on the error
        // paths too.
        std::unique_ptr<SoundGen::Buffer> buffer(raw);
        SoundAsset::WavData wav;
        // This must equal kRate, the rate the buffers were rendered at.
        wav.mRate = 22050;
        wav.mChannels = buffer->Channels();
        wav.mSamples = buffer->Interleaved();
        std::string path = std::string(argv[2]) + "/" + file + ".wav";
        if (!SoundAsset::WriteWav(path, wav)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
