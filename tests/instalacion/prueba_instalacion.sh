#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts what a desktop needs where the desktop looks for
# it: the program, its entry (valid for desktop-file-validate) and its icon in the hicolor theme.
set -u
raiz=$1
build=$2
fallos=0
falla() { echo "FALLO: $*"; fallos=1; }

prefijo=$(mktemp -d)
trap 'rm -rf "$prefijo"' EXIT
if ! cmake --install "$build" --prefix "$prefijo" >/dev/null; then
  echo "cmake --install failed"; exit 1
fi

[ -x "$prefijo/bin/tarnex" ] || falla "bin/tarnex is not installed"
if [ -x "$prefijo/bin/tarnex" ] && ldd "$prefijo/bin/tarnex" | grep -q "not found"; then
  falla "the installed program misses libraries: $(ldd "$prefijo/bin/tarnex" | grep 'not found')"
fi

entrada=$prefijo/share/applications/tarnex.desktop
if [ ! -f "$entrada" ]; then
  falla "share/applications/tarnex.desktop is not installed"
else
  if ! salida=$(desktop-file-validate "$entrada" 2>&1) || [ -n "$salida" ]; then
    falla "desktop-file-validate: $salida"
  fi
  clave() { sed -n "s/^$1=//p" "$entrada"; }
  [ "$(clave Name)" = "Tarnex Gestión" ] || falla "Name is '$(clave Name)'"
  [ -n "$(clave Comment)" ] || falla "the entry has no Comment"
  [ "$(clave Exec)" = "tarnex" ] || falla "Exec is '$(clave Exec)'"
  [ "$(clave Icon)" = "tarnex" ] || falla "Icon is '$(clave Icon)'"
  [ "$(clave Categories)" = "Office;Finance;" ] || falla "Categories is '$(clave Categories)'"
  # The program the entry starts is the one installed beside it.
  [ -x "$prefijo/bin/$(clave Exec)" ] || falla "Exec names no installed program"
  # Desktops match the program's windows to the entry by StartupWMClass: it is what the installed
  # program's windows really carry as their X11 class instance.
  clase=$(clave StartupWMClass)
  [ -n "$clase" ] || falla "the entry has no StartupWMClass"
  if [ -x "$prefijo/bin/tarnex" ] && command -v xvfb-run >/dev/null && command -v xprop >/dev/null; then
    casa=$(mktemp -d)
    # On the X server itself, whatever platform the tests around it run on.
    visto=$(TARNEX_HOME=$casa QT_QPA_PLATFORM=xcb timeout 150 xvfb-run -a -s '-screen 0 1366x768x24' bash -c '
      "$1" >/dev/null 2>&1 & p=$!
      for i in $(seq 1 240); do
        for id in $(xwininfo -root -tree | awk "/0x[0-9a-f]+ \"/ {print \$1}"); do
          c=$(xprop -id "$id" WM_CLASS 2>/dev/null | sed -n "s/^WM_CLASS(STRING) = \"\([^\"]*\)\".*/\1/p")
          [ -n "$c" ] && { echo "$c"; kill $p; exit 0; }
        done
        sleep 0.5
      done
      kill $p' _ "$prefijo/bin/tarnex")
    rm -rf "$casa"
    [ "$visto" = "$clase" ] || falla "the program's windows carry the class instance '$visto', the entry names '$clase'"
  fi
fi

temas=$prefijo/share/icons/hicolor
cmp -s "$temas/scalable/apps/tarnex.svg" "$raiz/src/app/escritorio/tarnex.svg" ||
  falla "scalable/apps/tarnex.svg is not the program's SVG"
# Every PNG is the size its folder says, and the sizes that menus and title bars use are there.
tamanos=$(python3 - "$temas" <<'PY'
import pathlib, struct, sys
for png in sorted(pathlib.Path(sys.argv[1]).glob("*/apps/tarnex.png")):
    carpeta = png.parent.parent.name
    datos = png.read_bytes()
    if datos[:8] != b"\x89PNG\r\n\x1a\n":
        print(f"MAL {carpeta}: not a PNG"); continue
    ancho, alto = struct.unpack(">II", datos[16:24])
    print(carpeta if carpeta == f"{ancho}x{alto}" else f"MAL {carpeta}: {ancho}x{alto}")
PY
)
echo "$tamanos" | grep "^MAL" && falla "PNG sizes do not match their folders"
for t in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  echo "$tamanos" | grep -qx "$t" || falla "no $t/apps/tarnex.png"
done

exit $fallos
