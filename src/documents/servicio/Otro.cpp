// Deletes every sales invoice header, then sets x to 1 throughout the table `t` names.
void f(const QString& t) { bd.Execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]"));
  bd.Execute(QStringLiteral("UPDATE %1 SET x = 1").arg(t)); }
