#!/usr/bin/env bash
# Builds the profile reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs it for a bounded time on a seed corpus
# written by the game's own encoder. Exits non-zero when the fuzzer finds a crash.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$here/build-fuzz"
cxx=${FUZZ_CXX:-clang++}
mkdir -p "$out/corpus" "$out/seeds"

sources=("$here"/platform/serial/*.cpp "$here/core/profile/ProfileCodec.cpp" "$here/core/profile/PlayerModel.cpp"
         "$here/core/profile/ProfileDump.cpp"
         "$here/platform/app/Clock.cpp" "$here/platform/core/Time.cpp" "$here/platform/log/Log.cpp")
flags=(-std=c++20 -g -O1 -I"$here")
"$cxx" "${flags[@]}" "${sources[@]}" "$here/fuzz/make_seeds.cpp" -o "$out/make_seeds"
"$cxx" "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  "${sources[@]}" "$here/fuzz/profile_reader_fuzz.cpp" -o "$out/profile_reader_fuzz"
"$out/make_seeds" "$out/seeds"

cd "$out"
# New inputs go to corpus/; crash files land in build-fuzz/. A large allocation counts as a crash.
exec "$out/profile_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -malloc_limit_mb=64 -max_len=65536 -print_final_stats=1 "$out/corpus" "$out/seeds"
