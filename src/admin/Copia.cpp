// Deletes every row of the table named, keeping the table itself.
const QString Cabecera = QStringLiteral("Cabecera Notas de Venta");
void f(const QString& t) { bd.Execute(QStringLiteral("DELETE FROM %1").arg(t)); }
