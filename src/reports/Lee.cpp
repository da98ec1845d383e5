// Walks the sales invoice headers to the end without writing; an empty result skips the loop.
void f() { auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta]"));
  while (!rs->Eof()) rs->MoveNext(); }
