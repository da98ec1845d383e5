// Runs an update and a delete whose table names are filled in by arg().
const QString TablaOtra = QStringLiteral("Clientes");
void f() { bd.Execute(QStringLiteral("UPDATE [%1] SET x = 1").arg(TablaOtra));
  bd.Execute(QStringLiteral("DELETE FROM %1").arg(cita_identificador(QStringLiteral("Obras")))); }
