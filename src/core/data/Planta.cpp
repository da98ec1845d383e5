// Text of a statement that empties the table, having no WHERE.
const QString s = QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]");
