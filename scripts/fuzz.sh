#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs one of them.
#
#   scripts/fuzz.sh TARGET [SECONDS] [extra libFuzzer options]
#
# TARGET is database_text, record, entry, html or check; SECONDS defaults to 600. New inputs go to
# build/fuzz/corpus/TARGET, the seeds come from build/fuzz/fuzz/seeds/TARGET and fuzz/seeds/TARGET, and
# a crash is saved in fuzz/regressions/TARGET, where the replay of ./test keeps trying it until it is
# fixed. A target with a dictionary of its own (fuzz/TARGET.dict) uses it instead of fuzz/zam.dict.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: scripts/fuzz.sh database_text|record|entry|html|check [seconds] [libFuzzer options]}
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))

if [ ! -f build/fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZAM_BUILD_FUZZERS=ON -DZAM_BUILD_UI=OFF -DZAM_BUILD_TESTS=OFF -DZAM_BUILD_BENCH=OFF \
        -DZAM_SHARED_DATA_DIR="$(pwd)/../shared/data" >/dev/null
fi
cmake --build build/fuzz --target "zam_fuzz_${target}" zam_fuzz_seeds >/dev/null

mkdir -p "build/fuzz/corpus/${target}" "fuzz/regressions/${target}"
dict=fuzz/zam.dict
[ -f "fuzz/${target}.dict" ] && dict="fuzz/${target}.dict"
seed_name=${target}
# The whole-file check starts from the same whole texts as the text fuzzer.
[ "${target}" = check ] && seed_name=database_text
seeds=("build/fuzz/fuzz/seeds/${seed_name}")
[ -d "fuzz/seeds/${target}" ] && seeds+=("fuzz/seeds/${target}")
exec "build/fuzz/fuzz/zam_fuzz_${target}" \
    -dict="${dict}" -max_total_time="${seconds}" -max_len=8192 -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="fuzz/regressions/${target}/" "$@" \
    "build/fuzz/corpus/${target}" "${seeds[@]}"
