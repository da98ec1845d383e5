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

# Through the routine, one document by its key, a table that is not an invoice's, or no amount: passes.
pasa reports/Vigente.cpp 'void f() { bd.OpenRecordset(QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] AS C WHERE C.[Fecha] >= ?%1")
  .arg(condicion_vigente(bd, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("C"))), T, {d}); }'
pasa reports/Una.cpp 'const QString s = QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?");'
pasa reports/Albaranes.cpp 'const QString s = QStringLiteral("SELECT * FROM [Cabecera Albaranes de Venta] WHERE [Cliente] = ?");'
pasa reports/AlbaranesArg.cpp 'const QString s = QStringLiteral("SELECT * FROM [Cabecera %1] WHERE [Cliente] = ?").arg(documentos::AlbaranesVenta);'
pasa reports/Serie.cpp 'const QString s = QStringLiteral("SELECT [NumeroE] FROM [Cabecera Facturas de Venta] WHERE [SerieE] = ?");'

comprueba_plantas "$comprobar" "the planted reads passed" "refused what goes through the routine or reads no amount"

# An allowed file that no longer reads invoices' amounts must leave the list.
printf '%s\n' '// nothing read here' > "$tmp/src/documents/herramientas/ActualizacionCostes.cpp"
if salida=$("$comprobar" "$tmp/src"); then
  echo "a stale allowed entry passed"; fallos=1
elif ! grep -q "ActualizacionCostes.cpp is allowed" <<<"$salida"; then
  echo "stale entry not named"; echo "$salida"; fallos=1
fi

exit $fallos
