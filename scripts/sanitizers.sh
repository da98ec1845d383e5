#!/usr/bin/env bash
# Builds the project in Debug with the address and undefined-behaviour sanitizers into build-san/
# and runs every test there. Not part of ./test.sh: it takes several times as long.
# Usage: scripts/sanitizers.sh [-jN] [ctest arguments...]   (e.g. -R admin)
# Every process's reports, both sanitizers', go to one folder that fugas-propias reads at the end.
# The print previews, which run inside Qt WebEngine, run apart under both sanitizers but for the
# address sanitizer's check of the size a block is freed with: the browser engine frees some of
# its own objects with another size than it made them with. Left out: the test that reads a
# child's peak memory (the address sanitizer's shadow memory is counted in it). Leaks are reported:
# what a library keeps or loses by itself is suppressed in fugas.supp by the library's routine, or
# left out by fugas-propias by the library whose code allocated it. Allocations are unwound the
# fast way, by frame pointers: the program's own frames, where its leaks are made, all keep them;
# Qt's libraries have none, so a stack may stop inside one. Line tables are all the reports need,
# and keep the build a fraction of the size of full debug information. The flags and the options
# are in scripts/entorno-sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
trabajos=$(nproc)
if [[ ${1:-} == -j* ]]; then trabajos=${1#-j}; shift; fi

scripts/install-deps.sh
. scripts/entorno-sanitizers
# Set before the build: it runs the sanitized template generator.
opciones_construccion
# Configured every time, so that a change of the flags reaches a build made before it.
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNEX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$banderas" -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_EXE_LINKER_FLAGS="$enlace" >/dev/null
cmake --build build-san --parallel "$trabajos"

cd build-san
# The leaks of the tests' own runs are reported (the template generator above runs without), each
# process's reports in a file of their own: a leak does not stop its test, and fugas-propias reads
# them all at the end and fails on a leak of the program's code (or any other error reported).
informes=$PWD/informes-sanitizers
rm -rf "$informes" && mkdir -p "$informes"
informes_en "$informes"
# The users' world, as ./test.sh runs the suite.
export TZ=Europe/Madrid LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8
previas='SeleccionImpresion\.(Preview|ACardShowsItsValuesAsStored|ThePreviewFitsItsPageAndZooms)'
fuera='ImportacionExterna\.HostileWorkbooksAreRefusedInLittleMemory'
estado=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$trabajos" --timeout 1800 \
  -E "$previas|$fuera" "$@" || estado=$?
# The previews among the tests asked for.
nombres=$(QT_QPA_PLATFORM=offscreen ctest -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p' | grep -E "^($previas)" |
          sed 's/\./\\./g' | paste -sd '|' || true)
if [ -n "$nombres" ]; then
  ASAN_OPTIONS=$ASAN_OPTIONS:new_delete_type_mismatch=0 QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure --parallel "$trabajos" --timeout 1800 -R "^($nombres)\$" || estado=$?
fi
../scripts/fugas-propias "$informes" || estado=1
exit $estado
