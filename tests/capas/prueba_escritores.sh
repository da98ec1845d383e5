#!/usr/bin/env bash
# The writers' check passes on the program's own sources and refuses every shape of a write of a
# document or dues table outside the writers, naming its file and line.
set -u
raiz=$1
comprobar=$raiz/scripts/check-escritores
fallos=0

if ! salida=$("$comprobar" "$raiz/src"); then
  echo "the program's sources write document tables outside the writers:"; echo "$salida"; fallos=1
fi

source "$(dirname "$0")/plantas.sh"
copia
relleno=$(printf '// %.0s........................................................................\n' $(seq 12))

# A document or dues table named in the statement.
planta fiscal/facturae/Marca.cpp 1 \
  'void marca() { bd.Execute(QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Observaciones] = ?"), {1}); }'
planta treasury/Estado.cpp 2 '// The state.
void f() { bd.Execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = ?"), {e}); }'
planta exchange/Importa.cpp 1 \
  'const QString s = QStringLiteral("INSERT INTO [Cabecera Pedidos de Clientes] ([Numero]) VALUES (?)");'
# A double-quoted name, and one split over adjacent literals or literals joined by +.
planta reports/Comillas.cpp 1 'bd.Execute(QStringLiteral("UPDATE \"Recibos de Clientes\" SET [Estado] = ?"), {e});'
planta reports/Partida.cpp 3 'void f() {
  bd.Execute(
      QStringLiteral("DELETE FROM [Lineas Albaranes "
                     "de Venta] WHERE [Numero] = ?"), {n}); }'
planta reports/Sumada.cpp 1 'const QString s = QStringLiteral("UPDATE ") + QStringLiteral("[Pagos a Proveedores] SET x = 1");'
# A table held in a constant far above the statement, or filled from a variable.
planta masters/Lejos.cpp 14 "const QString TablaPlantada = QStringLiteral(\"Recibos de Clientes\");
$relleno
void f() { bd.Execute(QStringLiteral(\"UPDATE [%1] SET [Estado] = ?\").arg(TablaPlantada), {e}); }"
planta reports/Hueco.cpp 1 'void f(const TipoVencimiento& t) { bd.Execute(QStringLiteral("UPDATE %1 SET x = 1").arg(t.tabla)); }'
planta reports/Unida.cpp 1 'void f(const QString& t) { bd.Execute(QStringLiteral("DELETE FROM ") + cita_identificador(t)); }'
planta documents/ventas/frmPlantado.cpp 1 'const QString s = QStringLiteral("UPDATE [Lineas %1] SET [Coste] = ?").arg(tipo);'
planta reports/Cobros.cpp 1 'const QString s = QStringLiteral("DELETE FROM [%1] WHERE [Factura] = ?").arg(clase.tabla_vencimientos);'
# Tables taken from a list of names.
planta users/Lista.cpp 3 'void f() {
  for (const QString& t : {QStringLiteral("Recibos de Clientes"), QStringLiteral("Pagos a Proveedores")})
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Estado] = ?").arg(cita_identificador(t)), {p}); }'
# A printf-style format whose table is filled in.
planta reports/Formato.cpp 1 'void f(const QString& t) { bd.Execute(QString::asprintf("UPDATE [%s] SET [Estado] = ?", qPrintable(t)), {e}); }'
planta reports/FormatoSinCorchetes.cpp 1 'const QString s = QString::asprintf("DELETE FROM %ls WHERE x = %d", t.utf16(), n);'
# The one-field writer on a document or dues table, or on a table it is handed.
planta masters/Campo.cpp 1 'void f() { actualiza_campo(QStringLiteral("Recibos de Clientes"), n, QStringLiteral("Estado"), 1); }'
planta masters/CampoDado.cpp 2 'void f(const QString& tabla) {
  actualiza_campo(tabla, n, QStringLiteral("Facturado"), true); }'
# The one-field writer reached through a pointer, a reference or a std::function; a using-declaration keeps its name.
planta masters/CampoPuntero.cpp 1 'void f() { const auto escribe = &actualiza_campo;
  escribe(QStringLiteral("Recibos de Clientes"), n, QStringLiteral("Estado"), 1); }'
planta masters/CampoReferencia.cpp 1 'void f() { auto& escribe = actualiza_campo; escribe(QStringLiteral("Articulos"), r, c, v); }'
planta masters/CampoFuncion.cpp 1 'std::function<void(const QString&, const QVariant&, const QString&, const QVariant&)> e = tarnex::actualiza_campo;'
pasa masters/CampoUsing.cpp 'using tarnex::actualiza_campo;
void f() { actualiza_campo(QStringLiteral("Articulos"), r, c, v); }'
pasa masters/CampoArticulo.cpp 'void f() { actualiza_campo(QStringLiteral("Articulos"), ref, QStringLiteral("Stock"), s); }'
# A recordset opened on a document or dues table, by its name, a constant or a query, and written.
planta reports/Edita.cpp 1 'void f() { auto rs = bd.OpenRecordset(QStringLiteral("Cabecera Albaranes de Venta"), TipoRecordset::Tabla);
  rs->Edit(); rs->fija("Observaciones", 1); rs->Update(); }'
planta masters/Anade.cpp 1 'void f() { auto lin = bd.OpenRecordset(clase.tabla_lineas(), TipoRecordset::Tabla);
  lin->AddNew(); lin->Update(); }'
planta exchange/Borra.cpp 1 'void f() { rs = AbrirRecordset(bd, QStringLiteral("SELECT * FROM [Pagos a Proveedores] WHERE [Numero] = 1"), 2);
  rs->Delete(); }'
planta reports/Constante.cpp 2 'const QString Tabla = QStringLiteral("Cabecera Facturas de Compra");
void f() { auto rs = bd.OpenRecordset(Tabla, TipoRecordset::Tabla); rs->Edit(); rs->Update(); }'
# The generic master writer given a dues table, by name or from a variable.
planta masters/Maestro.cpp 2 'EntidadMaestro entidad() { EntidadMaestro e;
  e.textos = {QStringLiteral("Pagos a Proveedores"), QStringLiteral("pago "), QStringLiteral("del ")};
  return e; }'
planta treasury/MaestroVariable.cpp 2 'EntidadMaestro entidad_de(const TipoVencimiento& t) { EntidadMaestro e;
  e.textos = {t.tabla, t.nombre, QStringLiteral("del ")};
  return e; }'
# The same entity however its texts are spelt.
planta masters/MaestroLista.cpp 2 'EntidadMaestro entidad() { EntidadMaestro e;
  e.textos = QStringList{QStringLiteral("Recibos de Clientes"), QStringLiteral("recibo "), QStringLiteral("del ")};
  return e; }'
planta masters/MaestroParentesis.cpp 2 'EntidadMaestro entidad() { EntidadMaestro e;
  e.textos = QStringList({QStringLiteral("Recibos de Clientes"), QStringLiteral("recibo "), QStringLiteral("del ")});
  return e; }'
planta masters/MaestroAnadido.cpp 2 'EntidadMaestro entidad() { EntidadMaestro e;
  e.textos << QStringLiteral("Recibos de Clientes") << QStringLiteral("recibo ") << QStringLiteral("del ");
  return e; }'
# Its texts given as a list held elsewhere, or through another name that stands for them.
planta masters/MaestroAsignado.cpp 2 'EntidadMaestro entidad(const QStringList& lista) { EntidadMaestro e;
  e.textos = lista;
  return e; }'
planta masters/MaestroAlias.cpp 2 'EntidadMaestro entidad() { EntidadMaestro e;
  QStringList& t = e.textos;
  t = {QStringLiteral("Recibos de Clientes"), QStringLiteral("recibo "), QStringLiteral("del ")};
  return e; }'
# The entity made with its members at once: declared, or given back from a routine.
planta masters/MaestroAgregado.cpp 2 'EntidadMaestro entidad() {
  EntidadMaestro e{{QStringLiteral("Recibos de Clientes"), QStringLiteral("recibo "), QStringLiteral("del ")}};
  return e; }'
planta masters/MaestroDevuelto.cpp 2 'EntidadMaestro entidad() {
  return {{QStringLiteral("Pagos a Proveedores"), QStringLiteral("pago "), QStringLiteral("del ")}, QStringLiteral("¿Guardar?")};
}'
# A recordset held by direct initialisation, written at once, or handed to another name, and written.
planta reports/Directa.cpp 1 'void f() { auto rs(bd.OpenRecordset(QStringLiteral("Recibos de Clientes"), TipoRecordset::Tabla));
  rs->Edit(); rs->fija("Estado", 1); rs->Update(); }'
planta reports/Llaves.cpp 2 'void f() {
  std::unique_ptr<Recordset> rs{bd.OpenRecordset(QStringLiteral("Lineas Facturas de Venta"), TipoRecordset::Tabla)};
  rs->AddNew(); rs->Update(); }'
planta reports/Encadenada.cpp 2 'void f() {
  bd.OpenRecordset(QStringLiteral("SELECT * FROM [Recibos de Clientes] WHERE [Numero] = 1"))->Delete(); }'
planta reports/Pasada.cpp 4 'void f() { auto rs = bd.OpenRecordset(QStringLiteral("Articulos"), TipoRecordset::Tabla);
  auto rs2 = bd.OpenRecordset(QStringLiteral("Cabecera Facturas de Venta"), TipoRecordset::Tabla);
  auto otro = std::move(rs2);
  otro->Delete(); }'
# No folder is exempt but the writers': the data layer and the upgrade steps are read too.
planta core/data/Planta.cpp 1 'const QString s = QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]");'
planta schema/PasoPlantado.cpp 1 'const QString s = QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 1");'

# A document table only read, another table written by name, constant or .arg(), passes.
pasa reports/Lee.cpp 'void f() { auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta]"));
  while (!rs->Eof()) rs->MoveNext(); }'
pasa reports/Articulos.cpp 'void f() { auto rs = bd.OpenRecordset(QStringLiteral("Articulos"), TipoRecordset::Tabla); rs->Edit(); rs->Update(); }'
pasa reports/Clientes.cpp 'const QString TablaOtra = QStringLiteral("Clientes");
void f() { bd.Execute(QStringLiteral("UPDATE [%1] SET x = 1").arg(TablaOtra));
  bd.Execute(QStringLiteral("DELETE FROM %1").arg(cita_identificador(QStringLiteral("Obras")))); }'
pasa reports/Remesados.cpp 'void f() { bd.Execute(QStringLiteral("UPDATE [Recibos Remesados] SET [Recibo] = ? WHERE rowid = ?"), {1, 2}); }'
# An entity's texts read, and names that are no entity's texts, pass.
pasa masters/Lectura.cpp 'void f() { EntidadMaestro e = entidad_clientes(); const QString t = e.textos.value(0);
  QStringList textos; textos << t; EntidadMaestro otra{}; }'
# The document service may write; a file of a family folder only when it is one of the family
# writers the check lists.
pasa documents/servicio/Otro.cpp 'void f(const QString& t) { bd.Execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]"));
  bd.Execute(QStringLiteral("UPDATE %1 SET x = 1").arg(t)); }'
for f in documents/compras/Otro.cpp documents/emision/Otro.cpp documents/ventas/AyudaVentas.cpp; do
  planta "$f" 1 'void f() { bd.Execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]")); }'
done

comprueba_plantas "$comprobar" "the planted writes passed" "refused what it may write"

# The lists: an allowed file may write; a file whose writes take their table from elsewhere may
# not name a document table; an entry whose file writes nothing of the kind must leave the list.
copia
sed -e 's|^PERMITIDOS = {|PERMITIDOS = {\n    "admin/Paso.cpp": "a planted entry",|' \
    -e 's|^VARIABLES = {|VARIABLES = {\n    "admin/Copia.cpp": "a planted entry",|' "$comprobar" > "$tmp/comprueba"
printf '%s\n' 'const QString s = QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]");' > "$tmp/src/admin/Paso.cpp"
printf '%s\n' 'void f(const QString& t) { bd.Execute(QStringLiteral("DELETE FROM %1").arg(t)); }' > "$tmp/src/admin/Copia.cpp"
if ! salida=$(python3 "$tmp/comprueba" "$tmp/src"); then echo "an allowed write was refused"; echo "$salida"; fallos=1; fi
printf '%s\n' 'const QString Cabecera = QStringLiteral("Cabecera Notas de Venta");' \
  'void f(const QString& t) { bd.Execute(QStringLiteral("DELETE FROM %1").arg(t)); }' > "$tmp/src/admin/Copia.cpp"
if salida=$(python3 "$tmp/comprueba" "$tmp/src"); then
  echo "a file of variable tables that names a document table passed"; fallos=1
elif ! grep -qF "src/admin/Copia.cpp:2:" <<<"$salida"; then
  echo "variable table not named at its line"; echo "$salida"; fallos=1
fi
printf '%s\n' '// nothing written here' > "$tmp/src/admin/Paso.cpp"
if salida=$(python3 "$tmp/comprueba" "$tmp/src"); then
  echo "a stale allowed entry passed"; fallos=1
elif ! grep -q "admin/Paso.cpp" <<<"$salida"; then
  echo "stale entry not named"; echo "$salida"; fallos=1
fi

exit $fallos
