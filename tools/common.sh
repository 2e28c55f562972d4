# Shared by tools/play and tools/test: set up once, then configure and build a preset.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${DUSTBOWL_JOBS:-$(nproc 2>/dev/null || echo 4)}"

# tools/setup only installs what is missing, so asking it every time is cheap and always right.
ensure_setup() {
  "$repo/tools/setup" >&2
}

build_preset() {
  local preset="$1"; shift
  if [ ! -f "$repo/build/$preset/build.ninja" ]; then
    cmake --preset "$preset" -S "$repo" >/dev/null
  fi
  cmake --build "$repo/build/$preset" -j "$jobs" "$@"
}
