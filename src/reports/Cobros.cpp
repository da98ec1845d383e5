// Builds a delete by invoice: clase supplies the table, a bound parameter the Factura.
const QString s = QStringLiteral("DELETE FROM [%1] WHERE [Factura] = ?").arg(clase.tabla_vencimientos);
