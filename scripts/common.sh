# Shared by scripts/run, scripts/test, scripts/bench and scripts/fuzz.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/korvans-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_NOHASHDIR=1
JOBS="${JOBS:-$(nproc)}"

# test_configuration [--sanitize | --tsan]
# The build folder (BUILD) and the CMake options (ARGS) of scripts/test's
# build: the usual one, the AddressSanitizer + UBSan one or the
# ThreadSanitizer one. A compiler warning stops each of them
# (KORVANS_WERROR=OFF in the environment lets it pass, for a compiler whose
# warnings differ: docs/build.md). Benchmarks are not tests: scripts/bench
# builds and runs them.
test_configuration() {
  BUILD="$ROOT/build"
  ARGS=(-DKORVANS_BENCH=OFF "-DKORVANS_WERROR=${KORVANS_WERROR:-ON}")
  case "${1:-}" in
    --sanitize)
      BUILD="$ROOT/build-asan"
      # Every source compiled on its own (no unity batches, no precompiled
      # headers), so that a missing include is caught here.
      ARGS+=(-DKORVANS_SANITIZE=ON -DKORVANS_UNITY=OFF -DKORVANS_PCH=OFF -DKORVANS_BENCH_SMOKE=OFF) ;;
    --tsan)
      BUILD="$ROOT/build-tsan"
      ARGS+=(-DKORVANS_TSAN=ON -DKORVANS_BENCH_SMOKE=OFF) ;;
    *)
      # The benchmark programs, each run once unmeasured (ctest -L bench).
      ARGS+=(-DKORVANS_BENCH_SMOKE=ON) ;;
  esac
}

# configure_and_build <build dir> [cmake option...]
# Builds the default target, or only the targets named in BUILD_TARGETS.
configure_and_build() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  local targets=()
  for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$JOBS" "${targets[@]}"
}
