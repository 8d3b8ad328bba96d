// Unpacking speed of archive entries: tile-like, sprite-like and random data of 4 MiB, and
// extracting every entry of the demo MAINDAT.WAR from disk.

#include "BenchGameData.h"
#include "demodata/DemoData.h"
#include "gamedata/WarArchive.h"
#include "gamedata/WarEntries.h"
#include "gamedata/WarWriter.h"
#include "platform/SilentDialogs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tarnwick {
namespace {

using TBytes = std::vector<std::uint8_t>;
constexpr std::size_t kSize = 4u << 20;

// 8 x 8 blocks of three or four colours in smooth patches, with a sprinkle of noise.
TBytes TileLikeData() {
    std::mt19937 random(1);
    TBytes data(kSize);
    for (std::size_t block = 0; block < kSize / 64; ++block) {
        const auto base = static_cast<std::uint8_t>(16 + 8 * (random() % 24));
        const unsigned split = random() % 8, slope = random() % 3;
        for (unsigned y = 0; y < 8; ++y) {
            for (unsigned x = 0; x < 8; ++x) {
                std::uint8_t c = static_cast<std::uint8_t>(
                    base + (x + slope * y > split + 4 ? 2 : 0) + (y > split ? 1 : 0));
                if (random() % 100 < 9)
                    c = static_cast<std::uint8_t>(base + random() % 6);
                data[64 * block + 8 * y + x] = c;
            }
        }
    }
    return data;
}

const demo::TDemoArchives& DemoArchives() {
    static const demo::TDemoArchives archives = demo::MakeDemoArchives();
    return archives;
}

// The demo unit pictures, one after another.
TBytes SpriteLikeData() {
    const TBytes& maindat = DemoArchives().Maindat;
    TMemoryReadFile file(maindat);
    TSilentDialogs dialogs;
    TBytes data;
    for (int entry = 22; data.size() < kSize; entry = entry >= 437 ? 22 : entry + 1)
        if (auto bytes = ExtractEntry(file, entry, dialogs))
            data.insert(data.end(), bytes->begin(), bytes->end());
    data.resize(kSize);
    return data;
}

TBytes RandomData() {
    std::mt19937 random(3);
    TBytes data(kSize);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(random());
    return data;
}

void RunDecompress(benchmark::State& state, const TBytes& data) {
    const TBytes packed = CompressEntry(data);
    TMemoryReadFile file(packed);
    TBytes out(data.size());
    for (auto _ : state) {
        DecompressEntry(file, 0, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    if (out != data)
        state.SkipWithError("round trip differs");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["packed_%"] =
        100.0 * static_cast<double>(packed.size()) / static_cast<double>(data.size());
}

void BM_DecompressTileLike(benchmark::State& state) {
    static const TBytes data = TileLikeData();
    RunDecompress(state, data);
}
BENCHMARK(BM_DecompressTileLike)->Unit(benchmark::kMillisecond);

void BM_DecompressSpriteLike(benchmark::State& state) {
    static const TBytes data = SpriteLikeData();
    RunDecompress(state, data);
}
BENCHMARK(BM_DecompressSpriteLike)->Unit(benchmark::kMillisecond);

void BM_DecompressRandom(benchmark::State& state) {
    static const TBytes data = RandomData();
    RunDecompress(state, data);
}
BENCHMARK(BM_DecompressRandom)->Unit(benchmark::kMillisecond);

// Every entry of the demo MAINDAT.WAR from disk: 0, each opened, checked, extracted and closed on
// its own (the way single entries are read); 1, the archive opened once and every entry read
// through it, the way the editor loads a scenario's pictures.
void BM_ExtractEveryDemoEntryFromDisk(benchmark::State& state) {
    const auto path = BenchUserPath("tarnwick-bench-MAINDAT.WAR");
    {
        const TBytes& maindat = DemoArchives().Maindat;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(maindat.data()),
                   static_cast<std::streamsize>(maindat.size()));
    }
    TSilentDialogs dialogs;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        if (state.range(0) == 0) {
            for (int entry = 0; entry < 582; ++entry) {
                auto archive = OpenArchive(path, kMaindatId);
                if (auto data = ExtractEntry(*archive, entry, dialogs))
                    bytes += data->size();
            }
        } else {
            TWarArchive archive(OpenArchive(path, kMaindatId));
            for (int entry = 0; entry < 582; ++entry)
                if (auto data = archive.Extract(entry, dialogs))
                    bytes += data->size();
        }
    }
    state.counters["unpacked_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExtractEveryDemoEntryFromDisk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The small entries (unit pictures and the like, under 16 KiB unpacked) of the demo MAINDAT.WAR
// from an archive already open in memory: one by one as ExtractEntry, and through one
// TWarArchive as a batch of picture loads does.
std::vector<int> SmallEntries(TReadFile& archive, TUserDialogs& dialogs) {
    std::vector<int> small;
    for (int entry = 0; entry < 582; ++entry)
        if (auto data = ExtractEntry(archive, entry, dialogs); data && data->size() < 16384)
            small.push_back(entry);
    return small;
}

void BM_ExtractSmallEntriesInMemory(benchmark::State& state) {
    TMemoryReadFile archive(DemoArchives().Maindat);
    TSilentDialogs dialogs;
    const std::vector<int> small = SmallEntries(archive, dialogs);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            for (int entry : small)
                benchmark::DoNotOptimize(ExtractEntry(archive, entry, dialogs));
        } else {
            TWarArchive batch(archive);
            for (int entry : small)
                benchmark::DoNotOptimize(batch.Extract(entry, dialogs));
        }
    }
    state.counters["entries"] = static_cast<double>(small.size());
}
BENCHMARK(BM_ExtractSmallEntriesInMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarnwick

BENCHMARK_MAIN();
