// Builds the update of Coste in the lines table tipo names.
const QString s = QStringLiteral("UPDATE [Lineas %1] SET [Coste] = ?").arg(tipo);
