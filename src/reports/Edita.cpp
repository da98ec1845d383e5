// Sets Observaciones on the current row; fija must stand between Edit and Update.
void f() { auto rs = bd.OpenRecordset(QStringLiteral("Cabecera Albaranes de Venta"), TipoRecordset::Tabla);
  rs->Edit(); rs->fija("Observaciones", 1); rs->Update(); }
