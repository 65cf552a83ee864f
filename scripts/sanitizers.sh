#!/usr/bin/env bash
# The tests again under the sanitizers, each preset in a build folder of its own; .ci/run runs this
# after ./test. A test program stops at its first report, which fails its test and this script:
#  - asan: every test (the window, the command line, the fuzz targets' replays) under
#    AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer;
#  - tsan: the tests of the code that runs threads of its own (the recovery journal's thread, the
#    whole-file check's chunks) under ThreadSanitizer.
# Only the test programs are built: the presets leave out the benchmarks and the install tests.
# `scripts/sanitizers.sh tsan` runs one preset.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(asan tsan)
for preset in "${presets[@]}"; do
    start=$SECONDS
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset" -j "$(nproc)" --no-tests=error
    echo "Sanitizers: the $preset preset built and passed in $((SECONDS - start)) s"
done
