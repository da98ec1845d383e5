#pragma once

// What the sales document window decides, without widgets: the words of each kind, reading a
// document, saving it (header, lines, stock of delivery notes, version, seal) and deleting it,
// each as one transaction; the budget's purchase demand, the tariff prices, the work reports and
// the document list. Budgets, pro-forma invoices, customer orders and delivery notes share it;
// only delivery notes move stock and carry the invoiced lock.

#include "documents/ventas/LogicaVentas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "core/base/CatalogoDocumentos.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

inline const char* const KindPresupuestos = "Presupuestos de Venta";
inline const char* const KindProForma = "Facturas ProForma";
inline const char* const KindPedidos = "Pedidos de Clientes";
inline const char* const KindAlbaranes = "Albaranes de Venta";

// The four kinds of the window, in menu order.
QStringList tipos_doc_ventas();
bool es_tipo_doc_ventas(const QString& tipo);

// One kind as a sales document window uses it: its catalogue row, or nothing for a name the
// catalogue lacks (which the logic refuses).
struct TipoDocumentoVentana {
    explicit TipoDocumentoVentana(QString nombre);

    QString nombre;                  // "Albaranes de Venta"
    const ClaseDocumento* clase = nullptr;
    PalabrasDocumento palabras;      // noun, "del ", "un ", "el ", ... "Numero"
    QString mensaje_modificado;      // "El ... actual ha sufrido modificaciones. ¿Desea ...?"
    QString mensaje_guardar;         // "¿Guardar los datos del ... actual?"

    QString tabla_cabecera() const { return QStringLiteral("Cabecera ") + nombre; }
    QString tabla_lineas() const { return QStringLiteral("Lineas ") + nombre; }
    const QString& singular() const { return palabras.singular; }
    // The kinds a document of this kind converts into, the notes last while series B is on.
    QStringList destinos_conversion(bool modo_b) const;
};

struct TipoDocVentas : TipoDocumentoVentana {
    using TipoDocumentoVentana::TipoDocumentoVentana;
    bool es_albaran() const { return nombre == QLatin1String(KindAlbaranes); }
    bool es_presupuesto() const { return nombre == QLatin1String(KindPresupuestos); }
    bool es_pedido() const { return nombre == QLatin1String(KindPedidos); }
};

// A line as the grid shows it (14 cells; "Importe" left empty for the totals pass), with the
// decimals of the document's currency (`Moneda`: 1 pesetas, else the main currency's kind).
QStringList textos_linea(const LineaDocVentas& l, qint16 moneda);
// A grid row read back as the save stores it.
LineaDocVentas linea_de_textos(const QStringList& celdas);

// What leaving the client field copies into the document (all texts as the fields show them).
struct DatosClienteDoc {
    bool existe = false;
    QString razon_social, aviso;
    // Balance over risk, with both amounts written for the message; empty when within it.
    std::optional<std::pair<QString, QString>> riesgo_superado;
    QString domicilio, codigo_postal, poblacion, provincia, pais, telefono;
    bool portes_pagados = false;
    qint32 tabla_descuento = 1;
    QString impuestos = QStringLiteral("I");
    qint16 tarifa = 1;
    QString descuento_pp = QStringLiteral("0");
    QString representante, nombre_representante;
    std::optional<QString> comision, aplicar_comision;  // only with an agent
    QString forma_pago, nombre_forma_pago;
};
DatosClienteDoc datos_cliente_doc(const QString& codigo);
// How the copy from a record in hand looks up what lies beside the record: the names of the agent
// and the payment method (table, code) and the agent's commission (as comision_representante);
// none given, each is looked up. Without `con_riesgo` the risk warning is left out.
struct ConsultasClienteDoc {
    std::function<QString(const QString& tabla, qint32 codigo)> nombre;
    std::function<std::optional<std::pair<QString, QString>>(const QString& representante)> comision;
    bool con_riesgo = true;
};
// The same from the client's record already read: `columnas` its fields' names, `fila` their values
// as a recordset types them.
DatosClienteDoc datos_cliente_doc(const QStringList& columnas, const std::vector<QVariant>& fila,
                                  const ConsultasClienteDoc& consultas = {});
// The record's fields that copy takes, and where each lies among the columns of one read (-1: not
// read), found once for all the rows of that read.
struct ColumnasClienteDoc {
    explicit ColumnasClienteDoc(const QStringList& columnas);
    // The fields the copy takes, for a read of those alone.
    static const QStringList& campos();
    std::vector<int> posiciones;  // in the order of campos()
};
DatosClienteDoc datos_cliente_doc(const ColumnasClienteDoc& columnas, const std::vector<QVariant>& fila,
                                  const ConsultasClienteDoc& consultas = {});
// An agent's commission (kind 4) and base, for the agent field.
std::optional<std::pair<QString, QString>> comision_representante(const QString& codigo);

class DocumentosVentas : public LogicaVentas {
public:
    explicit DocumentosVentas(const QString& tipo);

    const TipoDocVentas& tipo() const { return tipo_; }

    enum class Resultado {
        Hecho,
        Facturado,        // a delivery note stored as invoiced
        NoEncontrado,     // the stored document went meanwhile
    };
    // Stores the document under its number, in one transaction:
    // header, the stock of a delivery note's old lines given back, lines replaced, the new lines'
    // stock taken, a version ("Creada" or "Modificacion") and the seal. Failures throw with
    // nothing written.
    Resultado guarda(const Documento& d, bool nuevo) const;
    // The same with the document service's options: with `mueve_stock` off no stock moves, with
    // `sella` off no version or seal is stored (an import's copy).
    Resultado guarda(const Documento& d, bool nuevo, const OpcionesGuardado& o) const;
    // Deletes the document in one transaction (a delivery note: version "Eliminada" first, then
    // its stock given back).
    Resultado elimina(qint32 numero) const;

    // Budget into purchase demand, from its stored lines: a composite article gives its
    // components, quantities rounded half to even; `Estado` becomes "Pendiente de pedir". False
    // (nothing written) unless the budget is stored with `Estado` "Sin pedido".
    bool procesa_presupuesto(qint32 numero) const;

    // The "PVP n" of each code (nothing for a code that is not an article).
    std::vector<std::optional<double>> precios_tarifa(const QStringList& articulos, int tarifa) const;

    // The stored `Facturado` / `Estado` of a document (false / empty when missing).
    bool facturado(qint32 numero) const;
    QString estado(qint32 numero) const;

private:
    TipoDocVentas tipo_;
};

}  // namespace tarnex
