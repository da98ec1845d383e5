#!/usr/bin/env bash
# The writers' check passes on the program's own sources and names a planted write of a document
# table outside the document service and its family writers.
set -u
raiz=$1
comprobar=$raiz/scripts/check-escritores
fallos=0

if ! salida=$("$comprobar" "$raiz/src"); then
  echo "the program's sources write document tables outside the service:"; echo "$salida"; fallos=1
fi

# A copy of the sources with one file planted must be refused, naming that file.
plantado() {  # plantado FILE TEXT
  local tmp; tmp=$(mktemp -d)
  cp -r "$raiz/src" "$tmp/src"
  mkdir -p "$tmp/src/$(dirname "$1")"
  printf '%s\n' "$2" > "$tmp/src/$1"
  if salida=$("$comprobar" "$tmp/src"); then
    echo "not caught: $1"; fallos=1
  elif ! grep -q "src/$1" <<<"$salida"; then
    echo "caught but not named: $1"; echo "$salida"; fallos=1
  fi
  rm -rf "$tmp"
}
plantado fiscal/facturae/Marca.cpp \
  'void marca() { bd.Execute(QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Observaciones] = ?"), {1}); }'
plantado treasury/Borra.cpp \
  'const QString s = QStringLiteral("DELETE FROM [Lineas Albaranes de Venta] WHERE [Numero] = ?");'
plantado exchange/Importa.cpp \
  'const QString s = QStringLiteral("INSERT INTO [Cabecera Pedidos de Clientes] ([Numero]) VALUES (?)");'
# A window of the documents area is no writer; a table named by a placeholder counts.
plantado documents/ventas/frmPlantado.cpp \
  'const QString s = QStringLiteral("UPDATE [Lineas %1] SET [Coste] = ?").arg(tipo);'
plantado reports/Marca.cpp \
  'const QString t = QStringLiteral("Cabecera ") + tipo; bd.Execute(QStringLiteral("UPDATE %1 SET x = 1").arg(t));'

# The dues tables of the kinds, by name or built from the kind's row.
plantado treasury/Estado.cpp \
  'void f() { bd.Execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = ?"), {e}); }'
plantado reports/Cobros.cpp \
  'const QString s = QStringLiteral("DELETE FROM [%1] WHERE [Factura] = ?").arg(clase.tabla_vencimientos);'
# A recordset opened on a document or dues table and written: by the table's name, a name built
# from the kind, or a query on it.
plantado reports/Edita.cpp \
  'void f() { auto rs = bd.OpenRecordset(QStringLiteral("Cabecera Albaranes de Venta"), TipoRecordset::Tabla);
  rs->Edit(); rs->fija("Observaciones", 1); rs->Update(); }'
plantado masters/Anade.cpp \
  'void f() { auto lin = bd.OpenRecordset(clase.tabla_lineas(), TipoRecordset::Tabla);
  lin->AddNew(); lin->Update(); }'
plantado exchange/Borra.cpp \
  'void f() { rs = AbrirRecordset(bd, QStringLiteral("SELECT * FROM [Pagos a Proveedores] WHERE [Numero] = 1"), 2);
  rs->Delete(); }'

# A document table only read, or another table written through a recordset, passes.
for texto in \
  'void f() { auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta]"));
  while (!rs->Eof()) rs->MoveNext(); }' \
  'void f() { auto rs = bd.OpenRecordset(QStringLiteral("Articulos"), TipoRecordset::Tabla); rs->Edit(); rs->Update(); }'; do
  tmp=$(mktemp -d); cp -r "$raiz/src" "$tmp/src"
  printf '%s\n' "$texto" > "$tmp/src/reports/Lee.cpp"
  if ! salida=$("$comprobar" "$tmp/src"); then echo "refused what writes no document table: $texto"; echo "$salida"; fallos=1; fi
  rm -rf "$tmp"
done

# The code that may write passes: the service, a family writer, the schema.
for f in documents/servicio/Otro.cpp documents/compras/Otro.cpp schema/PasoOtro.cpp; do
  tmp=$(mktemp -d); cp -r "$raiz/src" "$tmp/src"
  printf '%s\n' 'const QString s = QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]");' > "$tmp/src/$f"
  if ! salida=$("$comprobar" "$tmp/src"); then echo "refused where it may write: $f"; echo "$salida"; fallos=1; fi
  rm -rf "$tmp"
done

# The allow-list: an entry's file may write, and an entry whose file writes no document table
# any more must leave the list (the check is run with one entry added to it).
tmp=$(mktemp -d); cp -r "$raiz/src" "$tmp/src"
sed 's|^PERMITIDOS = {|PERMITIDOS = {\n    "admin/Paso.cpp": "a planted entry",|' "$comprobar" > "$tmp/comprueba"
printf '%s\n' 'const QString s = QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]");' > "$tmp/src/admin/Paso.cpp"
if ! salida=$(python3 "$tmp/comprueba" "$tmp/src"); then echo "an allowed write was refused"; echo "$salida"; fallos=1; fi
printf '%s\n' '// nothing written here' > "$tmp/src/admin/Paso.cpp"
if salida=$(python3 "$tmp/comprueba" "$tmp/src"); then
  echo "a stale allowed entry passed"; fallos=1
elif ! grep -q "admin/Paso.cpp" <<<"$salida"; then
  echo "stale entry not named"; echo "$salida"; fallos=1
fi
rm -rf "$tmp"

exit $fallos
