// Joins two literals into one update; the space after UPDATE keeps keyword and table name apart.
const QString s = QStringLiteral("UPDATE ") + QStringLiteral("[Pagos a Proveedores] SET x = 1");
