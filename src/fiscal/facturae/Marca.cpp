void marca() { bd.Execute(QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Observaciones] = ?"), {1}); }
