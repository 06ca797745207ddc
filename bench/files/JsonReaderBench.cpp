// JSON reader throughput against jsoncpp on the same generated document of
// about 1 MiB (objects, arrays, strings with escapes, integers, doubles,
// literals). Our reader pulls every event and converts every value; jsoncpp
// parses the document into its value tree.

#include "files/json/JsonReader.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// Fixed linear congruential sequence so both readers see the same bytes.
struct Sequence {
    // A fixed seed, so every run and both readers get the same document.
    uint64_t state = 0x2545F4914F6CDD1Dull;
    uint32_t Next(uint32_t n)
    {
        // The state's high bits, shifted down by 33, are reduced modulo n, giving 0 to n - 1; e.g.
        // Next(4) returns 0 to 3.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33) % n;
    }
};

// One to four words, each drawn from the eight below, separated by single spaces.
std::string Word(Sequence& seq)
{
    static const char* const kWords[] = {"harbour", "lantern", "Qu\\u00e9bec", "tile\\n",
        "market street", "\\\"quoted\\\"", "north", "mill"};
    std::string text;
    for (uint32_t i = 0, n = 1 + seq.Next(4); i < n; ++i)
        text += std::string(i ? " " : "") + kWords[seq.Next(8)];
    return text;
}

void AppendRecord(std::string& out, Sequence& seq, int id)
{
    out += "{\"id\":" + std::to_string(id);
    out += ",\"name\":\"" + Word(seq) + "\"";
    // Fraction digits are not zero-padded: 42 and 7 give 42.7.
    out += ",\"price\":" + std::to_string(seq.Next(100000)) + "." + std::to_string(seq.Next(100));
    // Always negative with a negative exponent, e.g. -3.25e-4.
    out += ",\"ratio\":-" + std::to_string(seq.Next(9) + 1) + ".25e-" + std::to_string(seq.Next(9));
    out += ",\"owned\":" + std::string(seq.Next(2) ? "true" : "false");
    out += ",\"mortgage\":null,\"rents\":[";
    for (int i = 0; i < 6; ++i)
        out += (i ? "," : "") + std::to_string(seq.Next(2000) * 10);
    out += "],\"tags\":[\"" + Word(seq) + "\",\"" + Word(seq) + "\"]";
    // The spaces around the y member, the nested arrays and the empty object add whitespace and
    // depth cases.
    out += ",\"grid\":{\"x\":" + std::to_string(seq.Next(40))
        + ", \"y\": " + std::to_string(seq.Next(40)) + " ,\"layers\":[[1,2],[3,[4,5]],{}]}}";
}

const std::string& Document()
{
    static const std::string document = [] {
        Sequence seq;
        std::string out = "{\"version\":3,\"records\":[\n";
        // Records are added until the text reaches 1 MiB, so the document ends slightly past
        // 1048576 bytes. It is built once and shared by both benchmarks.
        for (int id = 0; out.size() < (1u << 20); ++id) {
            out += id ? ",\n  " : "  ";
            AppendRecord(out, seq, id);
        }
        return out + "\n]}\n";
    }();
    return document;
}

void BM_JsonReader(benchmark::State& state)
{
    const std::string& document = Document();
    Qorv::Json::JsonReader reader;
    for (auto _ : state) {
        // Reset and SetString run before every pass, so each iteration reads the whole document
        // from the start.
        reader.Reset();
        reader.SetString(document.data(), uint32_t(document.size()), false);
        double sum = 0;
        size_t textBytes = 0;
        // Reading stops at event 8 or 1. Events 2 and 3 are read with GetDouble, and events 5 and
        // 11 have their name checked, so values are converted as well as scanned.
        for (int event = reader.Read(); event != 8 && event != 1; event = reader.Read()) {
            if (event == 2 || event == 3)
                sum += reader.GetDouble();
            else if (event == 5 || event == 11)
                textBytes += reader.GetName()[0] != '\0';
        }
        if (reader.GetResultCode() != 0)
            state.SkipWithError("document refused");
        // Keeping sum and textBytes live stops the conversions from being optimised away.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(textBytes);
    }
    // Both benchmarks report bytes processed over the same document, so their throughputs compare
    // directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
}
BENCHMARK(BM_JsonReader)->Unit(benchmark::kMillisecond);

void BM_JsoncppParse(benchmark::State& state)
{
    const std::string& document = Document();
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (auto _ : state) {
        // A fresh value tree each iteration, so building and destroying it are both timed; the
        // reader itself is reused.
        Json::Value root;
        std::string errors;
        if (!reader->parse(document.data(), document.data() + document.size(), &root, &errors))
            state.SkipWithError("jsoncpp refused the document");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
}
BENCHMARK(BM_JsoncppParse)->Unit(benchmark::kMillisecond);

} // namespace
