# What the checks' tests share (sourced, with `raiz` and `fallos` set): a copy of the sources inside
# a temporary folder of its own, files planted in it that the check must refuse at a line or let
# pass, and the check's outcome on them.

# Every copy goes inside a temporary folder of its own, or nowhere.
tmp=$(mktemp -d) && [ -n "$tmp" ] && [ -d "$tmp" ] || { echo "no temporary folder for the planted copies"; exit 1; }
trap 'rm -rf "$tmp"' EXIT
esperados=()
libres=()
# copia: the program's sources, afresh, as the copy.
copia() { rm -rf "$tmp/src" && cp -r "$raiz/src" "$tmp/src" || { echo "the sources could not be copied"; exit 1; }; }
# planta FILE LINE TEXT: TEXT into a new FILE of the copy, refused at LINE.
planta() {
  mkdir -p "$tmp/src/$(dirname "$1")"
  printf '%s\n' "$3" > "$tmp/src/$1"
  esperados+=("src/$1:$2:")
}
# pasa FILE TEXT: TEXT into a new FILE of the copy, not refused.
pasa() {
  mkdir -p "$tmp/src/$(dirname "$1")"
  printf '%s\n' "$2" > "$tmp/src/$1"
  libres+=("src/$1:")
}
# comprueba_plantas CHECK PASSED REFUSED: CHECK on the copy refuses every planted file at its line
# and none of those let pass; PASSED is said when it refused nothing, REFUSED before a file let
# pass that it refused.
comprueba_plantas() {
  salida=$("$1" "$tmp/src") && { echo "$2"; fallos=1; }
  for e in "${esperados[@]}"; do
    grep -qF -- "$e" <<<"$salida" || { echo "not refused at its line: $e"; fallos=1; }
  done
  for l in "${libres[@]}"; do
    if grep -qF -- "$l" <<<"$salida"; then echo "$3: $l"; fallos=1; fi
  done
  if [ $fallos -ne 0 ]; then echo "$salida"; fi
}
