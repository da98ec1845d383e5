// Adds one row to the lines table, setting no field itself.
void f() { auto lin = bd.OpenRecordset(clase.tabla_lineas(), TipoRecordset::Tabla);
  lin->AddNew(); lin->Update(); }
