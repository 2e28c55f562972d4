#pragma once
#include <cstdint>
#include <vector>

namespace eng {

// Identity of a CPU-side asset (mesh, texture) whose GPU copy a backend keeps. Assets can outlive the
// backend that drew them (and the other way round), so they never hold GL names: a backend maps ids
// to its own objects and frees the ones whose asset reported its death here.
class GpuResource {
public:
    static uint64_t NextId();
    static void Released(uint64_t id);
    // Moves the ids released since the last call into out (which keeps its capacity).
    static void TakeReleased(std::vector<uint64_t>& out);
};

}  // namespace eng
