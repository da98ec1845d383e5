// The adjacent literals join into one table name, Lineas Albaranes de Venta, before the delete
// runs.
void f() {
  bd.Execute(
      QStringLiteral("DELETE FROM [Lineas Albaranes "
                     "de Venta] WHERE [Numero] = ?"), {n}); }
