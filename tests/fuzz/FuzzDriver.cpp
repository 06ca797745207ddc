// Bounded, deterministic stand-in for libFuzzer: runs every corpus file, then
// a fixed number of inputs mutated from them with a seeded generator. Built
// into the sanitizer test build so that each fuzz target runs in CI; with the
// fuzz preset the same targets link real libFuzzer for long runs by hand.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

struct Rng {
    uint64_t state;
    uint64_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    size_t Below(size_t n) { return n ? size_t(Next() % n) : 0; }
};

void LoadCorpus(const std::filesystem::path& path, std::vector<Bytes>& corpus)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::vector<std::filesystem::path> files;
        for (auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (auto& file : files)
            LoadCorpus(file, corpus);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (in)
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Mutate(Bytes& input, const std::vector<Bytes>& corpus, Rng& rng)
{
    static const uint8_t kInteresting[] = {
        0, 1, 0x7f, 0x80, 0xff, '"', '<', '>', '&', '\\', '{', '}', '[', ']', ',', ':', '%', '\n'};
    const int steps = 1 + int(rng.Below(8));
    for (int i = 0; i < steps; ++i) {
        switch (rng.Below(6)) {
        case 0: // flip a bit
            if (!input.empty())
                input[rng.Below(input.size())] ^= uint8_t(1u << rng.Below(8));
            break;
        case 1: // set an interesting byte
            if (!input.empty())
                input[rng.Below(input.size())] = kInteresting[rng.Below(sizeof kInteresting)];
            break;
        case 2: // insert a byte
            input.insert(input.begin() + long(rng.Below(input.size() + 1)), uint8_t(rng.Next()));
            break;
        case 3: // erase a run
            if (!input.empty()) {
                size_t at = rng.Below(input.size());
                size_t n = 1 + rng.Below(std::min<size_t>(16, input.size() - at));
                input.erase(input.begin() + long(at), input.begin() + long(at + n));
            }
            break;
        case 4: // duplicate a run
            if (!input.empty() && input.size() < 65536) {
                size_t at = rng.Below(input.size());
                size_t n = 1 + rng.Below(std::min<size_t>(64, input.size() - at));
                Bytes run(input.begin() + long(at), input.begin() + long(at + n));
                input.insert(
                    input.begin() + long(rng.Below(input.size() + 1)), run.begin(), run.end());
            }
            break;
        default: // splice in part of another corpus entry
            if (!corpus.empty()) {
                const Bytes& other = corpus[rng.Below(corpus.size())];
                if (!other.empty()) {
                    size_t at = rng.Below(other.size());
                    size_t n = 1 + rng.Below(other.size() - at);
                    input.insert(input.begin() + long(rng.Below(input.size() + 1)),
                        other.begin() + long(at), other.begin() + long(at + n));
                }
            }
            break;
        }
    }
}

void RunOne(const Bytes& input)
{
    // A copy in an allocation of exactly its size lets the address sanitizer
    // see a read of even one byte past the end (as under libFuzzer).
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size()]);
    if (!input.empty())
        std::memcpy(copy.get(), input.data(), input.size());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 10000;
    uint64_t seed = 1;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::strtol(argv[i] + 7, nullptr, 10);
        else if (std::strncmp(argv[i], "--seed=", 7) == 0)
            seed = std::strtoull(argv[i] + 7, nullptr, 10);
        else
            LoadCorpus(argv[i], corpus);
    }
    if (corpus.empty())
        corpus.emplace_back();
    for (const Bytes& input : corpus)
        RunOne(input);

    Rng rng {seed * 0x9E3779B97F4A7C15ull + 1};
    for (long i = 0; i < runs; ++i) {
        Bytes input = corpus[rng.Below(corpus.size())];
        Mutate(input, corpus, rng);
        RunOne(input);
    }
    std::printf("fuzz: %ld mutated inputs and %zu corpus files ran clean\n", runs, corpus.size());
    return 0;
}
