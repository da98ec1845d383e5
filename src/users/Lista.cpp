void f() {
  for (const QString& t : {QStringLiteral("Recibos de Clientes"), QStringLiteral("Pagos a Proveedores")})
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Estado] = ?").arg(cita_identificador(t)), {p}); }
