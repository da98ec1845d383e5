// Adds a client order header with its number alone, bound as parameter.
const QString s = QStringLiteral("INSERT INTO [Cabecera Pedidos de Clientes] ([Numero]) VALUES (?)");
