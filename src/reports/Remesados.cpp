// Values bind in order: Recibo takes 1 and the row is found by rowid 2.
void f() { bd.Execute(QStringLiteral("UPDATE [Recibos Remesados] SET [Recibo] = ? WHERE rowid = ?"), {1, 2}); }
