#include "engine/store/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using eng::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// A store on a real file in a fresh temp directory, removed when the benchmark ends.
class BenchStore {
public:
    explicit BenchStore(const char* name)
        : dir_(fs::temp_directory_path() /
               ("dustbowl-bench-" + std::string(name) + "-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        PreferenceStore::Open(dir_);
    }
    ~BenchStore() {
        PreferenceStore::Close();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

private:
    fs::path dir_;
};

// Every call changes the value, so every call is one committed transaction.
void ChangedIntWrite(benchmark::State& state) {
    BenchStore store("changed");
    const uint64_t commits = PreferenceStore::committedWrites();
    int32_t value = 0;
    for (auto _ : state) PreferenceStore::SetInt("HudSpeed", value ^= 1);
    state.SetItemsProcessed(state.iterations());
    state.counters["commits"] = static_cast<double>(PreferenceStore::committedWrites() - commits);
}
BENCHMARK(ChangedIntWrite)->UseRealTime();  // the commit waits on the disk, not the CPU

void ChangedStringWrite(benchmark::State& state) {
    BenchStore store("changed-string");
    const std::string values[] = {"Rusty Rollins", "Dusty Rhodes"};
    int i = 0;
    for (auto _ : state) PreferenceStore::SetString("PlayerName", values[i ^= 1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ChangedStringWrite)->UseRealTime();

// The per-frame case: the same value written again must cost no more than a lookup.
void UnchangedIntWrite(benchmark::State& state) {
    BenchStore store("unchanged");
    PreferenceStore::SetInt("freeButtonUpdate;3", 7);
    const uint64_t commits = PreferenceStore::committedWrites();
    for (auto _ : state) PreferenceStore::SetInt("freeButtonUpdate;3", 7);
    state.SetItemsProcessed(state.iterations());
    state.counters["commits"] = static_cast<double>(PreferenceStore::committedWrites() - commits);
}
BENCHMARK(UnchangedIntWrite);

void UnchangedStringWrite(benchmark::State& state) {
    BenchStore store("unchanged-string");
    PreferenceStore::SetString("Mode", "Derby");
    for (auto _ : state) PreferenceStore::SetString("Mode", "Derby");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UnchangedStringWrite);

void ReadInt(benchmark::State& state) {
    BenchStore store("read");
    PreferenceStore::SetInt("Currency", 500);
    for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::GetInt("Currency"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadInt);

}  // namespace
