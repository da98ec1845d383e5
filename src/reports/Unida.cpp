// Deletes all rows of the table named by t, quoted through cita_identificador before it is joined.
void f(const QString& t) { bd.Execute(QStringLiteral("DELETE FROM ") + cita_identificador(t)); }
