#!/usr/bin/env bash
# The layering check passes on the program's own sources and catches an include that goes up.
set -u
raiz=$1
comprobar=$raiz/scripts/check-layers
fallos=0

if ! salida=$("$comprobar" "$raiz/src"); then
  echo "the program's sources break the layering:"; echo "$salida"; fallos=1
fi

# Each planted file must be refused, and the message must name it.
plantado() {  # plantado FILE LINE
  local tmp; tmp=$(mktemp -d)
  mkdir -p "$tmp/src/$(dirname "$1")"
  printf '%s\n' "$2" > "$tmp/src/$1"
  if salida=$("$comprobar" "$tmp/src"); then
    echo "not caught: $1 with $2"; fallos=1
  elif ! grep -q "$1" <<<"$salida"; then
    echo "caught but not named: $1"; echo "$salida"; fallos=1
  fi
  rm -rf "$tmp"
}
plantado core/base/Estado.h '#include "core/widgets/RegistroVentanas.h"'
plantado core/data/Tabla.cpp '#include "core/services/AperturaEmpresa.h"'
plantado core/text/Campos.cpp '#include <QLineEdit>'
plantado core/services/Aviso.cpp '#include <QtWidgets/QMessageBox>'
plantado core/widgets/Rejilla.cpp '#include "ui/controls/ACPRibbon.h"'
plantado schema/Paso.cpp '#include "users/Usuarios.h"'

exit $fallos
