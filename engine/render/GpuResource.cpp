#include "engine/render/GpuResource.h"

namespace eng {
namespace {
uint64_t g_nextId = 1;
// Never destroyed: assets held in other statics die during exit, after this would have.
std::vector<uint64_t>& ReleasedIds() {
    static auto* ids = new std::vector<uint64_t>();
    return *ids;
}
}  // namespace

uint64_t GpuResource::NextId() { return g_nextId++; }

void GpuResource::Released(uint64_t id) { ReleasedIds().push_back(id); }

void GpuResource::TakeReleased(std::vector<uint64_t>& out) {
    out.clear();
    out.swap(ReleasedIds());
}

}  // namespace eng
