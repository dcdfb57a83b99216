// Runs a fuzz target without libFuzzer: every file of the seed folder given as argument, then
// each seed with deterministic random byte flips, cuts and extensions, then random inputs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Feeds one linked target its inputs in a single process, so statics inside the target carry over
// between inputs. Return values are ignored: a failing check shows by aborting the process, and
// the closing count is then never printed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void runOne(const std::vector<std::uint8_t>& input)
{
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    // Without a folder argument, only the purely random inputs run.
    if (argc > 1 && std::filesystem::is_directory(argv[1])) {
        for (const auto& e : std::filesystem::directory_iterator(argv[1])) {
            std::ifstream in(e.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // The fixed start value repeats the same draws, but all seeds share this stream, so a seed's
    // mutants depend on the unspecified directory order.
    std::mt19937 rng(12345);
    for (const auto& s : seeds) {
        runOne(s);
        for (int i = 0; i < 2000; ++i) {
            std::vector<std::uint8_t> m = s;
            int edits = 1 + static_cast<int>(rng() % 8);
            // Stopping at empty keeps the modulo by m.size() from dividing by zero.
            for (int k = 0; k < edits && !m.empty(); ++k) {
                switch (rng() % 4) {
                case 0: m[rng() % m.size()] = static_cast<std::uint8_t>(rng()); break;
                // Always shortens: 10 bytes become 0 to 9.
                case 1: m.resize(rng() % m.size()); break;
                case 2: m.push_back(static_cast<std::uint8_t>(rng())); break;
                default: m[rng() % m.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
                }
            }
            runOne(m);
        }
    }
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 0 to 511.
        std::vector<std::uint8_t> r(rng() % 512);
        for (auto& b : r) b = static_cast<std::uint8_t>(rng());
        runOne(r);
    }
    std::printf("replayed %zu seed(s) with mutations and 2000 random inputs\n", seeds.size());
    return 0;
}
