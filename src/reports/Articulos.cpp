// Opens Articulos in table mode and saves the current row, Edit before Update.
void f() { auto rs = bd.OpenRecordset(QStringLiteral("Articulos"), TipoRecordset::Tabla); rs->Edit(); rs->Update(); }
