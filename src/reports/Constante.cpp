// Opens the table that the constant names and saves its current row, Edit before Update.
const QString Tabla = QStringLiteral("Cabecera Facturas de Compra");
void f() { auto rs = bd.OpenRecordset(Tabla, TipoRecordset::Tabla); rs->Edit(); rs->Update(); }
