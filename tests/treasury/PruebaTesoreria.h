#pragma once

#include "PruebaTarnex.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <set>

namespace tarnex {
class frmRecibosPagos;
}

namespace tarnex::pruebas {

// A company made from the program's own template ("01.MDB", open), euros, user PEPE with every
// right, the program's windows registered.
class PruebaTesoreria : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    // A row of a dues table (column -> value).
    void inserta(const QString& tabla, const QVariantMap& valores);
    void inserta_cliente(qint32 codigo, const QString& nombre, const QVariantMap& otros = {});
    // The company's identity and the collection account its remittances take (ES91 2100 0418 45
    // 0200051332), totals at two decimals.
    void empresa_remesadora(const QString& nif, const QString& razon, const QString& domicilio);
    // Talleres Uno SL as the remitting company, with `cuantos` sealed pending receipts numbered
    // from 1, each its own client (40 + n) and invoice (2400000 + n), as the flat files name
    // them; today is 5 June 2024 and the SEPA schema is in the test's folder.
    void recibos_sellados(int cuantos);
    // The documents' figures at two decimals (quantities, discounts, sums, totals) and the usual VAT
    // rates (21, 10, 4) with their surcharges (5,2, 1,4, 0,5).
    void decimales_e_impuestos();
    QVariantMap fila(const QString& tabla, const QString& clave, qint32 numero) const;
    // A new receipts and payments window of that kind, shown and activated.
    frmRecibosPagos& abre(const QString& tabla, const QVariantMap& propiedades = {});
    QStringList log() const;
    void derechos(const QStringList& lista);
    void procesa();
    // Runs `imprime` with the printer dialog answered by a PDF printer and gives the text of the
    // pages (pdftotext -layout); `tamano` gets pdfinfo's page size line.
    QString imprime_pdf(const std::function<void()>& imprime, QString* tamano = nullptr);

    std::unique_ptr<frmRecibosPagos> ventana;
};

// The receipts a bank file debits, read back from the file itself: a SEPA file's mandates (the
// file checked against `esquema` on the way), a CSB 19 disk's debtors' client codes less 40, a
// 19-14 file's invoices less 2400000, as the treasury tests number them.
std::set<qint32> recibos_del_fichero(const QString& fichero, const QString& esquema);

}  // namespace tarnex::pruebas
