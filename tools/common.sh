# Shared by tools/play and tools/test: set up once, then configure and build a preset.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${DUSTBOWL_JOBS:-$(nproc 2>/dev/null || echo 4)}"

ensure_setup() {
  if ! command -v cmake >/dev/null 2>&1 || ! command -v ninja >/dev/null 2>&1 \
     || ! pkg-config --exists bullet sdl2 epoxy 2>/dev/null; then
    "$repo/tools/setup"
  fi
}

build_preset() {
  local preset="$1"; shift
  if [ ! -f "$repo/build/$preset/build.ninja" ]; then
    cmake --preset "$preset" -S "$repo" >/dev/null
  fi
  cmake --build "$repo/build/$preset" -j "$jobs" "$@"
}
