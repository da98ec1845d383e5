// Builds the entity's texts from the due's table and name.
EntidadMaestro entidad_de(const TipoVencimiento& t) { EntidadMaestro e;
  e.textos = {t.tabla, t.nombre, QStringLiteral("del ")};
  return e; }
