// Runs a DELETE without WHERE, which empties [Cabecera Facturas de Venta].
void f() { bd.Execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]")); }
