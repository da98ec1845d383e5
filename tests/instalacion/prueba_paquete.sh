#!/usr/bin/env bash
# `cpack -G DEB` makes a package that carries the installed files and depends on the run-time
# packages of every library the program links, and on no development package.
set -u
build=$1
fallos=0
falla() { echo "FALLO: $*"; fallos=1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dir" >"$dir/cpack.log" 2>&1; then
  cat "$dir/cpack.log"; echo "cpack failed"; exit 1
fi
paquete=$(ls "$dir"/*.deb 2>/dev/null | head -n1)
[ -n "$paquete" ] || { echo "cpack made no .deb"; exit 1; }

depende=$(dpkg-deb -f "$paquete" Depends)
echo "Depends: $depende"
nombres=$(echo "$depende" | tr ',' '\n' | sed 's/^ *//; s/[ (|].*//' | sort -u)

echo "$nombres" | grep -- "-dev$" && falla "the package depends on development packages"
for p in qt6-translations-l10n p7zip-full; do
  echo "$nombres" | grep -qx "$p" || falla "no dependency on $p"
done

# Each library the program names is owned by a package the package depends on.
programa=$build/tarnex
declare -A ruta
while read -r nombre _ camino _; do
  [ -n "$camino" ] && ruta[$nombre]=$camino
done < <(ldd "$programa" | grep "=> /")
# The loader is listed by its path alone.
while read -r camino _; do
  ruta[$(basename "$camino")]=$camino
done < <(ldd "$programa" | grep -v "=>" | grep "^[[:space:]]*/")
for lib in $(objdump -p "$programa" | awk '/NEEDED/ {print $2}'); do
  camino=${ruta[$lib]:-}
  [ -n "$camino" ] || { falla "$lib does not resolve"; continue; }
  real=$(readlink -f "$camino")
  duenio=""
  for c in "$camino" "$real" "${camino#/usr}" "${real#/usr}" "/usr${camino}" "/usr${real}"; do
    duenio=$(dpkg -S "$c" 2>/dev/null | head -n1 | cut -d: -f1) && [ -n "$duenio" ] && break
  done
  [ -n "$duenio" ] || { falla "no package owns $lib"; continue; }
  echo "$nombres" | grep -qx "$duenio" || falla "$lib comes from $duenio, which the package does not depend on"
done

contenido=$(dpkg-deb -c "$paquete" | awk '{print $NF}')
for f in ./usr/bin/tarnex ./usr/share/applications/tarnex.desktop \
         ./usr/share/icons/hicolor/scalable/apps/tarnex.svg \
         ./usr/share/icons/hicolor/48x48/apps/tarnex.png \
         ./usr/share/doc/tarnex/copyright ./usr/share/doc/tarnex/changelog.gz \
         ./usr/share/man/man1/tarnex.1.gz ./usr/share/metainfo/es.tarnex.gestion.metainfo.xml; do
  echo "$contenido" | grep -qx "$f" || falla "the package lacks $f"
done

# Debian's own checker finds no error and no warning (its notes on hardening and on Spanish
# words it takes for English typos are left to it).
if ! command -v lintian >/dev/null; then
  falla "lintian is not installed"
else
  informe=$(TMPDIR="$dir" lintian --tag-display-limit 0 "$paquete" 2>&1 | grep -v "running with root privileges")
  echo "$informe" | grep -E "^[EW]: " && falla "lintian reports errors or warnings"
fi
mantenedor=$(dpkg-deb -f "$paquete" Maintainer)
[ "$mantenedor" = "$(sed -n 's/^TARNEX_MANTENEDOR:STRING=//p' "$build/CMakeCache.txt")" ] ||
  falla "the maintainer '$mantenedor' is not the build's setting"

# The software centres' entry, as installed, is valid AppStream and launches the installed entry.
extraido=$dir/raiz
dpkg-deb -x "$paquete" "$extraido"
meta=$extraido/usr/share/metainfo/es.tarnex.gestion.metainfo.xml
if [ -f "$meta" ]; then
  if ! command -v appstreamcli >/dev/null; then
    falla "appstreamcli is not installed"
  elif ! salida=$(appstreamcli validate --no-net "$meta" 2>&1); then
    falla "appstreamcli validate: $salida"
  fi
  grep -q '<launchable type="desktop-id">tarnex.desktop</launchable>' "$meta" ||
    falla "the metainfo does not launch tarnex.desktop"
  grep -q "<release version=\"$(dpkg-deb -f "$paquete" Version)\"" "$meta" ||
    falla "the metainfo's release is not the package's version"
fi
# The change log opens with the package's version and the build's maintainer.
cabecera=$(zcat "$extraido/usr/share/doc/tarnex/changelog.gz" 2>/dev/null | head -n1)
[ "$cabecera" = "tarnex ($(dpkg-deb -f "$paquete" Version)) unstable; urgency=medium" ] ||
  falla "the change log starts '$cabecera'"

exit $fallos
