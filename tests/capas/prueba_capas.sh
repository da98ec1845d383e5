#!/usr/bin/env bash
# The layering check passes on the program's own sources and catches an include that goes up.
set -u
raiz=$1
comprobar=$raiz/scripts/check-layers
fallos=0

if ! salida=$("$comprobar" "$raiz/src"); then
  echo "the program's sources break the layering:"; echo "$salida"; fallos=1
fi

# Each planted set of files must be refused, and the message must name every file of it.
plantado() {  # plantado FILE LINE [FILE LINE]...
  local tmp; tmp=$(mktemp -d)
  local ficheros=()
  while [ $# -ge 2 ]; do
    mkdir -p "$tmp/src/$(dirname "$1")"
    printf '%s\n' "$2" > "$tmp/src/$1"
    ficheros+=("$1"); shift 2
  done
  if salida=$("$comprobar" "$tmp/src"); then
    echo "not caught: ${ficheros[*]}"; fallos=1
  else
    for f in "${ficheros[@]}"; do
      if ! grep -q "$f" <<<"$salida"; then
        echo "caught but not named: $f"; echo "$salida"; fallos=1
      fi
    done
  fi
  rm -rf "$tmp"
}
plantado core/base/Estado.h '#include "core/widgets/RegistroVentanas.h"'
plantado core/data/Tabla.cpp '#include "core/services/AperturaEmpresa.h"'
plantado core/text/Campos.cpp '#include <QLineEdit>'
plantado core/services/Aviso.cpp '#include <QtWidgets/QMessageBox>'
plantado core/widgets/Rejilla.cpp '#include "ui/controls/ACPRibbon.h"'
plantado schema/Paso.cpp '#include "users/Usuarios.h"'
# Two folders of one area that include each other, whichever way round the files sort.
plantado printing/valores/Campos.cpp '#include "printing/cabecera/Cabecera.h"' \
         printing/cabecera/Cabecera.cpp '#include "printing/valores/Campos.h"'
plantado documents/Registro.cpp '#include "documents/ventas/Ventana.h"' \
         documents/ventas/Ventana.cpp '#include "documents/Servicio.h"'

# The build lists: a file that no area lists, a listed file that is gone, and a dependency that no
# source of the area includes are each refused by name.
listas() {  # listas EXPECTED_WORD: builds a two-area tree, lets the caller spoil it, checks
  local tmp=$1 esperado=$2
  if salida=$("$comprobar" "$tmp/src"); then
    echo "not caught: $esperado"; fallos=1
  elif ! grep -q "$esperado" <<<"$salida"; then
    echo "caught but not named: $esperado"; echo "$salida"; fallos=1
  fi
  rm -rf "$tmp"
}
arbol() {
  local tmp; tmp=$(mktemp -d)
  mkdir -p "$tmp/src/core/base" "$tmp/src/schema" "$tmp/cmake"
  printf '#include <QString>\n' > "$tmp/src/core/base/Texto.h"
  printf '#include "core/base/Texto.h"\n' > "$tmp/src/schema/Paso.cpp"
  printf 'tarnex_area(core_base src/core/base SOURCES ${FUENTES_core_base} DEPENDS Qt6::Core)\n%s\n' \
    'tarnex_area(schema src/schema SOURCES ${FUENTES_schema} DEPENDS tarnex_core_base)' > "$tmp/CMakeLists.txt"
  printf 'set(FUENTES_core_base src/core/base/Texto.h)\nset(FUENTES_schema src/schema/Paso.cpp)\n' \
    > "$tmp/cmake/FuentesAreas.cmake"
  echo "$tmp"
}
t=$(arbol)
if ! salida=$("$comprobar" "$t/src"); then echo "a sound two-area tree is refused:"; echo "$salida"; fallos=1; fi
rm -rf "$t"
t=$(arbol); printf 'int x;\n' > "$t/src/schema/Suelto.cpp"; listas "$t" "src/schema/Suelto.cpp"
t=$(arbol); rm "$t/src/schema/Paso.cpp"; listas "$t" "src/schema/Paso.cpp"
t=$(arbol); : > "$t/src/schema/Paso.cpp"; listas "$t" "tarnex_core_base"

exit $fallos
