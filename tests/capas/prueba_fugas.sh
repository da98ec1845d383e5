#!/usr/bin/env bash
# The sanitizers' report reader fails on a leak that the program's code allocated, wherever the
# stack goes below it (a library's signal included) and whichever library's memory it holds, and on
# any other error; it leaves to a library of its list only what that library's own code allocated.
set -u
raiz=$1
leer=$raiz/scripts/fugas-propias
informes=$raiz/tests/capas/informes
fallos=0
tmp=$(mktemp -d) && [ -n "$tmp" ] && [ -d "$tmp" ] || { echo "no temporary folder"; exit 1; }
trap 'rm -rf "$tmp"' EXIT

# caso NAME EXPECTED_STATUS EXPECTED_TEXT REPORTS...: the reader on those reports alone.
caso() {
  local nombre=$1 estado=$2 texto=$3; shift 3
  rm -rf "$tmp/c" && mkdir "$tmp/c"
  for f in "$@"; do cp "$informes/$f" "$tmp/c/"; done
  salida=$("$leer" "$tmp/c" 2>&1); obtenido=$?
  if [ "$obtenido" != "$estado" ] || ! grep -qF -- "$texto" <<<"$salida"; then
    echo "$nombre: status $obtenido (expected $estado), output:"; echo "$salida"; fallos=1
  fi
}
caso "a leak of ours under Qt WebEngine's signal" 1 "frmNavegador.cpp:63" propia_bajo_senal.txt
caso "Qt WebEngine's own leak beside it is left to it" 1 "left to the library: 80 bytes, libQt6WebEngineCore.so" propia_bajo_senal.txt
caso "memory Qt allocated for the program's code" 1 "QWaitCondition::QWaitCondition" propia_en_qt.txt
caso "the libraries' own leaks and an unloaded driver's" 0 "no leak of the program's code" bibliotecas.txt
# An object the program asked a library for and dropped is the program's, whichever library
# allocated it; what the library keeps by itself under the program's call stays the library's.
caso "a fontconfig pattern the program made and dropped" 1 "FuentesEtiqueta.cpp:31" propia_en_fontconfig.txt
caso "fontconfig's own under the program's frames" 1 "left to the library: 96 bytes, libfontconfig.so" \
  propia_en_fontconfig.txt
caso "udev's own under the program's frames" 1 "left to the library: 24 bytes, libudev.so" propia_en_fontconfig.txt
# The sanitizer's runtime linked into the program: its allocating routines carry no source.
caso "a library's own under the runtime linked in" 1 "left to the library: 18 bytes, libudev.so" enlazadas.txt
caso "the program's own under the runtime linked in" 1 "frmNavegador.cpp:120" enlazadas.txt
caso "an address error" 1 "heap-use-after-free" error_direccion.txt bibliotecas.txt
caso "no reports at all" 0 "no leak of the program's code"

# Both sanitizers' real reports reach the reader, built and run as scripts/sanitizers.sh builds
# and runs the programs: a child's undefined behaviour and a child's leak, whose status and
# standard error no one looks at. The leak comes after a check the undefined-behaviour runtime
# suppressed (as the preview's key filter's is), which starts that runtime with its own options:
# the leak still reaches the folder and still does not stop its program.
. "$raiz/scripts/entorno-sanitizers"
printf '%s\n' '#include <climits>' 'int main(int argc, char**) { int x = INT_MAX; x += argc; return x == 0; }' \
  > "$tmp/indefinido.cpp"
printf '%s\n' 'struct A { virtual ~A() = default; int a = 0; };' 'struct B : A { int f() { return a + 1; } };' \
  'int toma(A* x) { return static_cast<B*>(x)->f(); }' \
  'int main() { A a; int* p = new int[8]; p[0] = toma(&a); p = nullptr; return p != nullptr; }' > "$tmp/fuga.cpp"
for p in indefinido fuga; do
  # shellcheck disable=SC2086
  g++ $banderas -g1 "$tmp/$p.cpp" -o "$tmp/$p" $enlace || { echo "$p: not built with the sanitizers"; fallos=1; }
done
mkdir "$tmp/reales"
{ cat "$raiz/scripts/indefinido.supp"; echo 'vptr:toma'; } > "$tmp/indefinido.supp"
estado_fuga=$(informes_en "$tmp/reales"; UBSAN_OPTIONS=${UBSAN_OPTIONS//$raiz_sanitizers\/scripts\/indefinido.supp/$tmp/indefinido.supp} \
  sh -c '"$1" >/dev/null 2>&1; "$2" >/dev/null 2>&1; echo $?' _ "$tmp/indefinido" "$tmp/fuga")
[ "$estado_fuga" = 0 ] || { echo "the leak stopped its program: status $estado_fuga"; fallos=1; }
salida=$("$leer" "$tmp/reales" 2>&1); obtenido=$?
for texto in "runtime error: signed integer overflow" "a leak of the program's code"; do
  if [ "$obtenido" != 1 ] || ! grep -qF -- "$texto" <<<"$salida"; then
    echo "the real reports: status $obtenido, \"$texto\" expected, output:"; echo "$salida"; fallos=1
  fi
done
exit $fallos
