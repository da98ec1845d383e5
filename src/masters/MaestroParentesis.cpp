// Assigns the leading texts through an explicitly built QStringList.
EntidadMaestro entidad() { EntidadMaestro e;
  e.textos = QStringList({QStringLiteral("Recibos de Clientes"), QStringLiteral("recibo "), QStringLiteral("del ")});
  return e; }
