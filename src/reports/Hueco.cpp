// Updates whichever table t.tabla names, so the caller's argument decides the target.
void f(const TipoVencimiento& t) { bd.Execute(QStringLiteral("UPDATE %1 SET x = 1").arg(t.tabla)); }
