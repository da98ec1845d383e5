// The state.
void f() { bd.Execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = ?"), {e}); }
