#!/usr/bin/env bash
# The readers' check passes on the program's own sources and refuses a read of invoices' amounts
# beside the routine of what counts, in every spelling, naming its file and line.
set -u
raiz=$1
comprobar=$raiz/scripts/check-lectores
fallos=0

if ! salida=$("$comprobar" "$raiz/src"); then
  echo "the program's sources read invoices' amounts beside the routine:"; echo "$salida"; fallos=1
fi

source "$(dirname "$0")/plantas.sh"
copia

# Every invoice of a period, totalled.
planta reports/Libro.cpp 2 'void f() {
  auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de Venta] WHERE [Fecha] >= ?"), T, {d});
  for (; !rs->Eof(); rs->MoveNext()) s += calcula_totales_documento(rs->valor(0).toInt(), tipo).total; }'
# Quoted, in backticks, in another company's schema, split over adjacent literals, joined by +.
planta masters/Comillas.cpp 1 'const QString s = QStringLiteral("SELECT * FROM \"Cabecera Facturas Rectificativas de Venta\" WHERE [Cliente] = ?");'
planta masters/Tildes.cpp 1 'const QString s = QStringLiteral("SELECT * FROM `Cabecera Facturas de Compra` WHERE [Proveedor] = ?");'
planta exchange/Esquema.cpp 1 'const QString s = QStringLiteral("SELECT * FROM emp1.[Cabecera Tickets de Venta] AS M WHERE M.[Fecha] > ?");'
planta reports/Partida.cpp 2 'void f() {
  bd.OpenRecordset(QStringLiteral("SELECT SUM(L.[Cantidad] * L.[Precio]) FROM [Lineas Facturas "
                                  "de Venta] AS L WHERE L.[Articulo] = ?"), T, {a}); }'
planta reports/Sumada.cpp 1 'const QString s = QStringLiteral("SELECT [Importe] FROM ") + QStringLiteral("[Cabecera Facturas de Venta] WHERE 1");'
# The lines of invoices joined to their headers, and a raw literal.
planta fiscal/Lineas.cpp 1 'const QString s = QStringLiteral("SELECT L.[Precio] FROM [Cabecera Facturas de Venta] AS C JOIN [Lineas Facturas de Venta] AS L ON L.[Numero] = C.[Numero] WHERE C.[Cliente] = ?");'
planta printing/Crudo.cpp 1 'const QString s = QStringLiteral(R"(SELECT * FROM [Lineas Facturas de Compra] WHERE [Articulo] = ?)");'
# A table named by .arg(): a literal, a constant of the file, a constant of the kinds' catalogue.
planta reports/Argumento.cpp 1 'const QString s = QStringLiteral("SELECT * FROM [Cabecera %1] WHERE [Cliente] = ?").arg(QStringLiteral("Facturas de Venta"));'
planta reports/ConstanteArg.cpp 3 'const QString Tipo = QStringLiteral("Facturas Rectificativas de Venta");
void f() {
  bd.OpenRecordset(QStringLiteral("SELECT L.[Precio] FROM [Lineas %1] AS L WHERE L.[Articulo] = ?").arg(Tipo), T, {a}); }'
planta reports/Catalogo.cpp 1 'const QString s = QStringLiteral("SELECT SUM([Importe]) FROM [Cabecera %1]").arg(documentos::TicketsVenta);'
# Receipts summed by client.
planta treasury/Recibos.cpp 1 'const QVariant v = bd.valor_consulta(QStringLiteral("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Cliente] = ?"), {c});'

# An agent's payments summed, and a box's payments listed by key and each priced by the engine.
planta treasury/Comisiones.cpp 1 'const QVariant v = bd.valor_consulta(QStringLiteral("SELECT SUM([Importe]) FROM [Pagos a Representantes] WHERE [Representante] = ?"), {c});'
planta masters/Caja.cpp 2 'void f(const QString& tabla) {
  auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero Pago] FROM [Pagos a Representantes] WHERE [Caja] = ?"), T, {c});
  for (; !rs->Eof(); rs->MoveNext()) s += importe_registro_en_moneda(rs->valor(0).toInt(), tabla, QString()).value_or(Importe()).a_doble(); }'

# Whatever names the table. A variable (the kinds' own name joined in), every invoice totalled.
planta reports/Variable.cpp 3 'void f(const QString& tipo) {
  const QString tabla = QStringLiteral("Cabecera ") + tipo;
  auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero] FROM %1 WHERE [Fecha] >= ?").arg(cita_identificador(tabla)), T, {d});
  for (; !rs->Eof(); rs->MoveNext()) s += calcula_totales_documento(rs->valor(0).toInt(), tipo).total; }'
# A name joined by + after the literal, and a FROM handed in from elsewhere.
planta reports/Junta.cpp 2 'void f(const QString& tabla) {
  const QVariant v = bd.valor_consulta(QStringLiteral("SELECT SUM([Gastos]) FROM ") + tabla); }'
planta masters/Desde.cpp 2 'void f(const QString& desde) {
  auto rs = bd.OpenRecordset(QStringLiteral("SELECT TOTAL(M.[Cantidad]) %1").arg(desde), T, {a}); }'
# One of two names, the invoices' among them.
planta reports/Ternaria.cpp 3 'void f(bool venta) {
  const QString tabla = venta ? QStringLiteral("Albaranes de Venta") : QStringLiteral("Facturas de Venta");
  bd.OpenRecordset(QStringLiteral("SELECT L.[Precio] FROM [Lineas %1] AS L WHERE L.[Articulo] = ?").arg(tabla), T, {a}); }'
# The schema's catalogue: the invoice tables picked by their names, then read each by its name.
planta fiscal/Catalogo.cpp 2 'void f() {
  auto t = bd.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = '"'"'table'"'"' AND name LIKE '"'"'Cabecera Factura%'"'"'"));
  for (; !t->Eof(); t->MoveNext())
    s += bd.valor_consulta(QStringLiteral("SELECT SUM([Gastos]) FROM [%1]").arg(t->valor(0).toString())).toDouble(); }'
esperados+=("src/fiscal/Catalogo.cpp:4:")
# A view of the invoices, refused where it is made and where it is read.
planta admin/Vista.cpp 1 'void f() { bd.Execute(QStringLiteral("CREATE TEMP VIEW VentasVistas AS SELECT C.[Numero], C.[Fecha] FROM [Cabecera Facturas de Venta] AS C")); }'
planta reports/LeeVista.cpp 2 'void f() {
  auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero] FROM VentasVistas WHERE [Fecha] >= ?"), T, {d});
  for (; !rs->Eof(); rs->MoveNext()) s += importe_documento(rs->valor(0).toInt(), QStringLiteral("Facturas de Venta")); }'
# A table recordset, of an invoice table by name or of a table in a variable.
planta reports/Recordset.cpp 1 'void f() { auto rs = bd.OpenRecordset(QStringLiteral("Cabecera Facturas de Venta"), TipoRecordset::Tabla); }'
planta reports/RecordsetVariable.cpp 1 'void f(const QString& tabla) { auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla); }'
# The mark of a read that names no invoice never lets one through that names an invoice table.
planta reports/Marcada.cpp 3 'void f() {
  // Reads no invoice: the clients.
  const QString s = QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Cliente] = ?"); }'

# Through the routine, one document by its key, a table that is not an invoice's, or no amount: passes.
pasa reports/Vigente.cpp 'void f() { bd.OpenRecordset(QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] AS C WHERE C.[Fecha] >= ?%1")
  .arg(condicion_vigente(bd, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("C"))), T, {d}); }'
pasa reports/Una.cpp 'const QString s = QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?");'
pasa reports/Albaranes.cpp 'const QString s = QStringLiteral("SELECT * FROM [Cabecera Albaranes de Venta] WHERE [Cliente] = ?");'
pasa reports/AlbaranesArg.cpp 'const QString s = QStringLiteral("SELECT * FROM [Cabecera %1] WHERE [Cliente] = ?").arg(documentos::AlbaranesVenta);'
pasa reports/Serie.cpp 'const QString s = QStringLiteral("SELECT [NumeroE] FROM [Cabecera Facturas de Venta] WHERE [SerieE] = ?");'

pasa masters/CajaVigente.cpp 'void f(const QString& tabla) {
  auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero Pago] FROM [Pagos a Representantes] WHERE [Caja] = ?%1")
    .arg(condicion_vencimiento_documento_vigente(bd, QStringLiteral("Pagos a Representantes"))), T, {c});
  for (; !rs->Eof(); rs->MoveNext()) s += importe_registro_en_moneda(rs->valor(0).toInt(), tabla, QString()).value_or(Importe()).a_doble(); }'

# A text that receives the routine's condition further on, a value made by a helper that goes
# through it, a read marked as naming no invoice, one of two tables neither an invoice's.
pasa reports/Despues.cpp 'void f(const QString& tabla) {
  QString sql = QStringLiteral("SELECT * FROM %1 WHERE [Fecha] >= ?").arg(cita_identificador(tabla));
  sql += condicion_documento_vigente(bd, tabla);
  bd.OpenRecordset(sql, T, {d}); }'
pasa masters/Ayudante.cpp 'QString desde(BaseDatos& bd, const QString& tipo) {
  return QStringLiteral("FROM [Lineas %1] AS M WHERE 1 = 1").arg(tipo) + condicion_documento_vigente(bd, tipo, QStringLiteral("M")); }
void f(BaseDatos& bd, const QString& tipo) {
  const QString d = desde(bd, tipo);
  bd.OpenRecordset(QStringLiteral("SELECT TOTAL(M.[Cantidad]) %1").arg(d), T, {}); }'
pasa masters/Marcada.cpp 'void f(const QString& tabla) {
  // Reads no invoice: the special prices.
  bd.OpenRecordset(QStringLiteral("SELECT [Precio] FROM [%1] WHERE [Articulo] = ?").arg(tabla), T, {a}); }'
pasa reports/TernariaAlbaranes.cpp 'void f(bool compra) {
  const QString clase = compra ? QStringLiteral("Albaranes de Compra") : QStringLiteral("Albaranes de Venta");
  bd.OpenRecordset(QStringLiteral("SELECT L.[Precio] FROM [Lineas %1] AS L WHERE L.[Articulo] = ?").arg(clase), T, {a}); }'

comprueba_plantas "$comprobar" "the planted reads passed" "refused what goes through the routine or reads no amount"

# An allowed file that no longer reads invoices' amounts must leave the list.
printf '%s\n' '// nothing read here' > "$tmp/src/documents/herramientas/ActualizacionCostes.cpp"
if salida=$("$comprobar" "$tmp/src"); then
  echo "a stale allowed entry passed"; fallos=1
elif ! grep -q "ActualizacionCostes.cpp is allowed" <<<"$salida"; then
  echo "stale entry not named"; echo "$salida"; fallos=1
fi

# Likewise a file listed as naming its tables at run time that no longer does.
copia
printf '%s\n' '// nothing read here' > "$tmp/src/ui/controls/ModeloListaPaginada.cpp"
if salida=$("$comprobar" "$tmp/src"); then
  echo "a stale run-time entry passed"; fallos=1
elif ! grep -q "ModeloListaPaginada.cpp is listed as naming tables at run time" <<<"$salida"; then
  echo "stale run-time entry not named"; echo "$salida"; fallos=1
fi

exit $fallos
