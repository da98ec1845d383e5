// Holds the text of an UPDATE without a WHERE, which covers every receipt.
const QString s = QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 1");
