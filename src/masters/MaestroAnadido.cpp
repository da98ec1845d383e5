// Appends the leading texts one by one, in order.
EntidadMaestro entidad() { EntidadMaestro e;
  e.textos << QStringLiteral("Recibos de Clientes") << QStringLiteral("recibo ") << QStringLiteral("del ");
  return e; }
