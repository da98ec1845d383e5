#pragma once

// A company from the template with euros as main currency (two decimals for amounts,
// quantities and discounts, none for pesetas), one installed printer, and helpers that store
// formats and documents and print them on the recording back end.

#include "../EmpresaFormatos.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/lienzo/LienzoGrabacion.h"

#include <QVariantMap>
#include <memory>
#include <vector>

class QPrinter;
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace tarnex::pruebas {

using impresion::LienzoGrabacion;
using impresion::Trazo;

class PruebaImpresion : public PruebaFormatos {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a row; a column the table lacks fails the test.
    void inserta(const QString& tabla, const QVariantMap& valores);
    // The records whose fields the prints read with a value: a supplier with every field of its
    // own, an employee, a job type, an agent and a payment method.
    void inserta_fichas_con_valor();
    // A format of that kind, A4, header 10 cm high, footer 8 cm high.
    static formatos::FormatoDocumento formato_de(qint32 codigo, const QString& fichero);
    // An item of a band.
    static formatos::ElementoFormato item(const QString& campo, double x, double y = 0,
                                          int tamano = 10, const QVariantMap& otros = {});
    static void pon(formatos::FormatoDocumento& f, formatos::Banda b, formatos::ElementoFormato e);
    void guarda(const formatos::FormatoDocumento& f);

    // A sales invoice in euros with its lines (quantity, price), articles "A1".."An".
    void factura(qint32 numero, const std::vector<std::pair<double, double>>& lineas = {},
                 const QVariantMap& cabecera = {});
    void linea(const QString& tipo, qint32 numero, int n, const QVariantMap& valores);

    // Prints on a recording page 20 x 28.7 cm: each character 0.2 cm wide, each line 0.5 cm.
    impresion::ResultadoImpresion imprime(LienzoGrabacion& l, qint32 formato, qint32 numero,
                                          bool prueba = false);
    // The text items of a footer of one item on an invoice.
    QString pie(const QString& campo, qint32 numero = 2400001, bool prueba = false);
    QString cabecera(const QString& campo, qint32 numero = 2400001, bool prueba = false,
                     const QString& fichero = QStringLiteral("Facturas de Venta"));

    // A totals engine for the tests: fixed totals by name and a fixed tax breakdown.
    void totales(const QMap<QString, double>& valores);
};

// A PDF-format QPrinter, A4 with no margins, so that the page's coordinates are the printable
// area's.
std::unique_ptr<QPrinter> impresora_pdf(const QString& ruta);
// The recording measures its texts and lines as that printer does.
void mide_como(LienzoGrabacion& grabado, impresion::Lienzo& medidor);
// The standard output of a program run to its end.
QString ejecuta(const QString& programa, const QStringList& args);

struct Palabra {
    int pagina;
    double x, y;   // centimetres
    QString texto;
    double x_fin = 0;   // the right end, centimetres
    double y_fin = 0;   // the bottom, centimetres
};
// The words of a PDF with their page, top left corner, right end and bottom, as poppler reads
// them.
std::vector<Palabra> palabras(const QString& pdf);

// Positions compare to a hundredth of a millimetre.
constexpr double Tol = 1e-4;

}  // namespace tarnex::pruebas
