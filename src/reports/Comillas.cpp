// Double quotes keep the spaced table name one identifier; Estado is bound from e.
bd.Execute(QStringLiteral("UPDATE \"Recibos de Clientes\" SET [Estado] = ?"), {e});
