// Entry of the davivov executable. Until the rules model lands it only
// reports its version.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: davivov [--help]\n");
            return 0;
        }
    }
    std::printf("davivov %s\n", DAVIVOV_VERSION);
    return 0;
}
