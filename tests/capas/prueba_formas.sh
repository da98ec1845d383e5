#!/usr/bin/env bash
# The forms check passes on the program's own sources, catches a window that places its controls
# in code, and leaves alone a window with a form and a window of few controls.
set -u
raiz=$1
comprobar=$raiz/scripts/check-forms
fallos=0

if ! salida=$("$comprobar" "$raiz/src"); then
  echo "windows lay out their controls in code:"; echo "$salida"; fallos=1
fi

cinco='void f() {
  auto* c = new QVBoxLayout(this);
  c->addWidget(new QLabel("a"));
  c->addWidget(new QLineEdit);
  c->addWidget(new QPushButton("b"));
  c->addItem(new QSpacerItem(1, 1));
  // new QLabel in a comment, "new QLabel" in a text
  new QTreeWidgetItem(lista);
}'
cuatro=${cinco/c->addWidget(new QLineEdit);/}

# plantado yes|no FILE TEXT [FILE TEXT]...: the set must be refused naming its first file, or pass.
plantado() {
  local esperado=$1; shift
  local tmp; tmp=$(mktemp -d)
  local primero=$1
  while [ $# -ge 2 ]; do
    mkdir -p "$tmp/src/$(dirname "$1")"
    printf '%s\n' "$2" > "$tmp/src/$1"
    shift 2
  done
  if salida=$("$comprobar" "$tmp/src"); then
    [ "$esperado" = yes ] && { echo "not caught: $primero"; fallos=1; }
  elif [ "$esperado" = no ]; then
    echo "wrongly caught: $primero"; echo "$salida"; fallos=1
  else
    grep -q "$primero" <<<"$salida" || { echo "caught but not named: $primero"; echo "$salida"; fallos=1; }
  fi
  rm -rf "$tmp"
}
plantado yes masters/frmUno.cpp "$cinco"
plantado yes admin/VentanaDos.cpp "$cinco"
plantado yes admin/FrmTres.cpp "$cinco" admin/Otro.ui '<ui/>'
plantado no masters/frmUno.cpp "$cuatro"
plantado no masters/Ayudante.cpp "$cinco"
plantado no masters/frmUno.cpp "$cinco" masters/frmUno.ui '<ui/>'
# A window source is known by what it defines, whatever its name: a widget class declared in its
# header or in itself, derived from Qt's widgets directly or through the program's own classes.
plantado yes treasury/HistoricoDos.cpp "$cinco" treasury/HistoricoDos.h 'class HistoricoDos : public QDialog {};'
plantado yes treasury/PaginaTres.cpp "$cinco" treasury/PaginaTres.h 'class PaginaTres final : public tarnex::BaseTres {};' \
  common/BaseTres.h 'class BaseTres : public QWidget, private Otra {};'
plantado yes treasury/Cuatro.cpp "class Cuatro : public QFrame {
};
$cinco"
plantado no treasury/Logica.cpp "$cinco" treasury/Logica.h 'class Logica : public QObject {};'
plantado no treasury/HistoricoDos.cpp "$cinco" treasury/HistoricoDos.h 'class HistoricoDos : public QDialog {};' \
  treasury/HistoricoDos.ui '<ui/>'
# A window with a form per page includes the pages' classes.
plantado no masters/frmUno.cpp "#include \"ui_PaginaUno.h\"
$cinco" masters/PaginaUno.ui '<ui/>'

# Every date edit of the forms reads what is typed as the date fields read it.
if grep -rl --include='*.ui' -e 'class="QDateEdit"' -e 'class="QDateTimeEdit"' "$raiz/src"; then
  echo "forms above use Qt's own date edit, which reads typed dates part by part: use tarnex::EditorFecha"
  fallos=1
fi

exit $fallos
