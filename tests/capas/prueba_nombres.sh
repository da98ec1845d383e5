#!/usr/bin/env bash
# The name check passes on the program's own sources, catches two types of one namespace sharing
# a name, and leaves alone what is each file's own.
set -u
raiz=$1
comprobar=$raiz/scripts/check-nombres
fallos=0

if ! salida=$("$comprobar" "$raiz/src"); then
  echo "the program's sources define a type twice:"; echo "$salida"; fallos=1
fi

# plantado yes|no FILE TEXT [FILE TEXT]...: the set must be refused naming every file, or pass.
plantado() {
  local esperado=$1; shift
  local tmp; tmp=$(mktemp -d)
  local ficheros=()
  while [ $# -ge 2 ]; do
    mkdir -p "$tmp/src/$(dirname "$1")"
    printf '%s\n' "$2" > "$tmp/src/$1"
    ficheros+=("$1"); shift 2
  done
  if salida=$("$comprobar" "$tmp/src"); then
    [ "$esperado" = yes ] && { echo "not caught: ${ficheros[*]}"; fallos=1; }
  elif [ "$esperado" = no ]; then
    echo "wrongly caught: ${ficheros[*]}"; echo "$salida"; fallos=1
  else
    for f in "${ficheros[@]}"; do
      grep -q "$f" <<<"$salida" || { echo "caught but not named: $f"; echo "$salida"; fallos=1; }
    done
  fi
  rm -rf "$tmp"
}
plantado yes masters/A.h 'namespace tarnex { struct Totales { int a; }; }' \
             masters/B.h 'namespace tarnex {
// struct Totales { in a comment };
class Totales final : public Base<int, 2> { double b; };
}'
plantado yes documents/A.h 'namespace tarnex { enum class Modo { Uno }; }' \
             masters/B.h 'namespace tarnex::detalle {} namespace tarnex { enum class Modo : int { Dos }; }'
plantado yes core/A.h 'namespace tarnex { namespace detalle { struct Fila {}; } }' \
             core/B.cpp 'namespace tarnex::detalle { struct Fila { int x; }; }'
# Each file's own, or not a definition: unnamed namespaces, nested types, other namespaces,
# declarations, a header with its source, template parameters.
plantado no core/A.cpp 'namespace tarnex { namespace { struct Paso {}; } }' \
            core/B.cpp 'namespace tarnex { namespace { struct Paso {}; } }'
plantado no core/A.h 'namespace tarnex { class A { struct Estado {}; }; }' \
            core/B.h 'namespace tarnex { class B { struct Estado {}; }; void f() { struct Estado {}; } }'
plantado no core/A.h 'namespace tarnex { struct Fila {}; }' core/B.h 'namespace otro { struct Fila {}; }'
plantado no core/A.h 'namespace tarnex { class Fila; struct Fila* f(); }' \
            core/B.h 'namespace tarnex { template <class Fila> struct Lista {}; class Fila {}; }'
plantado no core/A.h 'namespace tarnex { struct Reserva { struct Estado; }; }' \
            core/A.cpp 'namespace tarnex { struct Reserva::Estado { int h; }; }'

exit $fallos
