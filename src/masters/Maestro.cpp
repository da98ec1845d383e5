// Fills the leading texts by assigning a braced list.
EntidadMaestro entidad() { EntidadMaestro e;
  e.textos = {QStringLiteral("Pagos a Proveedores"), QStringLiteral("pago "), QStringLiteral("del ")};
  return e; }
