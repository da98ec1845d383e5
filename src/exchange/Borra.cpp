// Deletes the current row of a recordset limited to supplier payment 1.
void f() { rs = AbrirRecordset(bd, QStringLiteral("SELECT * FROM [Pagos a Proveedores] WHERE [Numero] = 1"), 2);
  rs->Delete(); }
