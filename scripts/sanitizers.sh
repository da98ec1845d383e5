#!/usr/bin/env bash
# Builds the project in Debug with the address and undefined-behaviour sanitizers into build-san/
# and runs every test there. Not part of ./test.sh: it takes several times as long.
# Usage: scripts/sanitizers.sh [-jN] [ctest arguments...]   (e.g. -R admin)
# Skipped under it: the print previews that run inside Qt WebEngine (the library itself frees
# memory with a mismatched size, which the address sanitizer stops at), and the test that reads a child's
# peak memory (the sanitizer's shadow memory is counted in it). Leaks are reported: what a library keeps
# or loses by itself is suppressed in fugas.supp, each entry scoped to that library (to its routine
# where the library has the names). Allocations are unwound the fast way, by frame pointers: the
# program's own frames, where its leaks are made, all keep them, and a stack stops where it enters a
# library built without them, so a library that calls back into the program (Qt WebEngine's
# signals) never puts its name under a leak the program made in the call. Line tables are all the
# reports need, and keep the build a fraction of the size of full debug information.
# The test of the windows under a window manager runs last, without the leak check (below).
set -euo pipefail
cd "$(dirname "$0")/.."
trabajos=$(nproc)
if [[ ${1:-} == -j* ]]; then trabajos=${1#-j}; shift; fi

scripts/install-deps.sh
# Set before the build: it runs the sanitized template generator. What a system library alone
# trips is suppressed for that library in sanitizers.supp.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$PWD/scripts/sanitizers.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
banderas="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
if [ ! -f build-san/build.ninja ]; then
  cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNEX_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$banderas" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build build-san --parallel "$trabajos"

cd build-san
# The leaks of the tests' own runs are reported (the template generator above runs without).
export ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=0/detect_leaks=1}
export LSAN_OPTIONS=suppressions=$PWD/../scripts/fugas.supp:print_suppressions=0
# The users' world, as ./test.sh runs the suite.
export TZ=Europe/Madrid LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8
fuera='SeleccionImpresion\.(Preview|ACardShowsItsValuesAsStored|ThePreviewFitsItsPageAndZooms)|ImportacionExterna\.HostileWorkbooksAreRefusedInLittleMemory'
# The windows under a real X server and window manager: Mesa's software GL driver, which Qt's GLX
# integration loads there, is unloaded at the end of the process, so what it keeps is reported with
# no library to name and no suppression can reach it. That test runs on its own without the leak
# check; the same windows are leak-checked offscreen by the other window tests.
bajo_gestor='VentanasPantalla\.EveryWindowOpensWithItsTitleBarOnTheScreenUnderAWindowManager'
estado=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$trabajos" --timeout 1800 \
  -E "$fuera|$bajo_gestor" "$@" || estado=$?
lista=$(QT_QPA_PLATFORM=offscreen ctest -N "$@")
if grep -Eq " $bajo_gestor\$" <<<"$lista"; then
  ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0} QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure --timeout 1800 -R "^$bajo_gestor\$" || estado=$?
fi
exit $estado
