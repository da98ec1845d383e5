#pragma once

// One workstation invoicing a delivery note as its user does, for the tests of two workstations
// invoicing one note and for the second program they start. What it does (`accion`):
//   "convierte", "nota"  the sales note's window converts it into "Facturas de Venta" or
//                        "Notas de Venta", the user typing `numero`
//   "cliente", "general" «Facturar un cliente» or «Facturación General» writes invoice `numero` of
//                        the note, as it was listed pending
//   "articulo"           «Facturar un cliente» with «Una factura por artículo» makes the note's
//                        documents, one per article, at the series' free numbers
//   "gestiona"           the window of an open invoice's delivery notes (invoice `numero`) adds
//                        the note and accepts
//   "compra"             the purchase note's window converts it into "Facturas de Compra"
//   "registra"           the supplier's invoice `numero` is registered from the pending note
//   "borra_compra",      the purchase invoice, or the periodic template, `numero` is deleted as its
//   "borra_periodica"    window deletes it (the note is not used)
// The user's last answer before the write (the number typed, the button pressed) runs
// `confirma`, once everything the user was shown had been read.

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/compras/RegistroAlbaranesCompra.h"
#include "documents/compras/frmDocCompras.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/frmDocVentas.h"
#include "documents/ventas/frmGestionAlbaran.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <memory>

namespace tarnex::pruebas {

struct PuestoAlbaran {
    QString accion;
    qint32 albaran = 0;
    qint32 numero = 0;
    qint32 tercero = 7;  // the note's client or supplier
};

// Both workstations' day and options: euros at two decimals, receipts "Pendiente" in box 1, the
// user "ana" (who holds every right), the clock at 15-06-2026 10:30.
inline void prepara_puesto_albaranes() {
    EstadoPrograma& e = estado();
    e.MonedaPrincipal = 2;
    e.RelacionMonedas = 166.386;
    e.DecEuros = e.DecCantidades = e.DecDescuento = e.DecTotalDocumento = e.DecSumasDocumento = 2;
    e.DecPesetas = 0;
    e.ModoBActivo = true;
    e.UsuarioActual = QStringLiteral("ana");
    e.EstadoInicialRecibos = QStringLiteral("Pendiente");
    e.CajaRecibos = e.CajaPagos = 1;
    fija_reloj(QDateTime(QDate(2026, 6, 15), QTime(10, 30)));
}

namespace detalle_puesto {

// The messages of the workstation's interface, but for the number it types.
class NumeroTecleado : public InterfazMensajes {
public:
    NumeroTecleado(InterfazMensajes& base, qint32 numero, const std::function<void()>& confirma)
        : base_(base), numero_(numero), confirma_(confirma) {
        fija_interfaz_mensajes(this);
    }
    ~NumeroTecleado() override { fija_interfaz_mensajes(&base_); }
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo) override {
        return base_.mensaje(texto, botones, icono, titulo);
    }
    std::optional<QString> pide_texto(const QString& p, const QString& t, const QString& d, bool o) override {
        return base_.pide_texto(p, t, d, o);
    }
    std::optional<QString> pide_serie_numero(const QString&, const QString&, const QString&, const QString&) override {
        if (confirma_) confirma_();
        return QString::number(numero_);
    }
    void muestra_espera(const QString& t) override { base_.muestra_espera(t); }
    void oculta_espera() override { base_.oculta_espera(); }
    void puntero(Puntero p) override { base_.puntero(p); }

private:
    InterfazMensajes& base_;
    qint32 numero_;
    const std::function<void()>& confirma_;
};

// The note's window, showing it, converts it into `destino`.
template <class Ventana>
bool convierte_en_ventana(const QString& tipo, const PuestoAlbaran& p, const QString& destino,
                          const std::function<void()>& confirma) {
    auto w = std::make_unique<Ventana>();
    w->NombreDocumento = tipo;
    w->setCodigoBusqueda(QString::number(p.albaran));
    w->show();
    QCoreApplication::processEvents();
    if (a_largo(w->campo(IndiceSerie)->text() + w->campo(IndiceContador)->text()) != p.albaran) return false;
    w->template findChild<QComboBox*>(QStringLiteral("comConvertir"))->setCurrentText(destino);
    {
        NumeroTecleado numero(mensajes(), p.numero, confirma);
        w->convertir();
    }
    return ServicioDocumentos::numero_existe(base_datos_empresa(), ServicioDocumentos::clase(destino), p.numero);
}

}  // namespace detalle_puesto

// True when it wrote its document.
inline bool factura_albaran(const PuestoAlbaran& p, const std::function<void()>& confirma) {
    using detalle_puesto::convierte_en_ventana;
    const QString& a = p.accion;
    if (a == QLatin1String("convierte") || a == QLatin1String("nota"))
        return convierte_en_ventana<frmDocVentas>(documentos::AlbaranesVenta, p,
                                                  a == QLatin1String("nota") ? documentos::NotasVenta
                                                                             : documentos::FacturasVenta,
                                                  confirma);
    if (a == QLatin1String("compra"))
        return convierte_en_ventana<frmDocCompras>(documentos::AlbaranesCompra, p, documentos::FacturasCompra,
                                                   confirma);
    if (a == QLatin1String("cliente") || a == QLatin1String("general") || a == QLatin1String("articulo")) {
        const bool general = a == QLatin1String("general");
        FacturacionAlbaranes run(documentos::FacturasVenta, general);
        std::vector<AlbaranPendiente> elegidos;
        for (const AlbaranPendiente& n : albaranes_pendientes(p.tercero, general))
            if (n.numero == p.albaran) elegidos.push_back(n);
        if (elegidos.empty()) {
            MsgBox(QStringLiteral("No hay ningún albarán seleccionado para facturar."));
            return false;
        }
        FacturaDeAlbaranes f;
        f.documento = Documento(run.clase());
        f.documento.numero = p.numero;
        f.documento.fecha = hoy();
        f.documento.tercero = p.tercero;
        f.documento.forma_pago = 2;
        f.albaranes = {p.albaran};
        f.totales = totaliza_seleccion(elegidos);
        if (confirma) confirma();
        const FacturacionAlbaranes::Resultado r =
            a == QLatin1String("articulo") ? run.genera_por_articulo(f) : run.genera_factura(f);
        if (r.estado != ResultadoDocumento::Estado::Hecho || !r.rechazo.isEmpty()) {
            MsgBox(r.rechazo);
            return false;
        }
        MsgBox(QStringLiteral("Factura nº %1 creada correctamente.").arg(p.numero));
        return true;
    }
    if (a == QLatin1String("gestiona")) {
        frmGestionAlbaran w;
        w.setNumeroFactura(QString::number(p.numero));
        w.setNumeroCliente(p.tercero);
        w.show();
        QCoreApplication::processEvents();
        auto* disponibles = w.findChild<QTableWidget*>(QStringLiteral("gridAlbaranesDisponibles"));
        const QString texto = QStringLiteral("%1").arg(p.albaran, 7, 10, QLatin1Char('0'));
        for (int f = 0; f < disponibles->rowCount(); ++f)
            if (disponibles->item(f, 0)->text() == texto) {
                disponibles->setCurrentCell(f, 0);
                w.agregar();
                if (confirma) confirma();
                w.aceptar();
                break;
            }
        return base_datos_empresa()
                   .valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = ? "
                                                  "AND [Articulo] = ?"),
                                   {p.numero, QStringLiteral("ALBARA") + texto})
                   .toInt() > 0;
    }
    if (a == QLatin1String("registra")) {
        bool pendiente = false;
        for (const FilaAlbaranCompra& f : albaranes_pendientes_proveedor(p.tercero))
            if (a_largo(f[0]) == p.albaran) pendiente = true;
        if (!pendiente) return false;
        Documento d = factura_de_albaranes(p.numero, {p.albaran});
        d.fecha = hoy();
        d.tercero = p.tercero;
        d.forma_pago = 2;
        d.vencimientos = plan_pagos_registro(d, sumas_factura(d)->total);
        d.planificar_vencimientos = false;
        if (confirma) confirma();
        const ResultadoRegistro r = registra_albaranes(d);
        if (r.tipo != ResultadoRegistro::Hecho) {
            MsgBox(r.mensaje);
            return false;
        }
        return true;
    }
    if (a == QLatin1String("borra_compra") || a == QLatin1String("borra_periodica")) {
        const ClaseDocumento& c = ServicioDocumentos::clase(a == QLatin1String("borra_compra") ? documentos::FacturasCompra
                                                                                             : documentos::Periodicas);
        if (confirma) confirma();
        return ServicioDocumentos::elimina(base_datos_empresa(), c, p.numero).ok();
    }
    MsgBox(QStringLiteral("Acción desconocida: ") + a);
    return false;
}

}  // namespace tarnex::pruebas
