#include "documents/ventas/frmFacRectificativasVentas.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tarnex {

namespace {

using C = DefCampoVentas;
// The invoice's header without its issued number, reverse-charge mark or rectifying code: field 2
// is the invoice this one rectifies.
const DefCampoVentas kCamposRect[] = {
    {24, 24, "/", -1, C::Entero},                {0, 0, "Número:", -1, C::Entero},
    {1, 1, "Fecha:", -1},                        {2, 28, "Factura Rectificada:", -1},
    {3, 5, "Obra:", -1, C::Entero},              {4, 4, "Cliente:", -1, C::Entero},
    {5, 22, "Obser.:", -1},                      {11, 23, "Razón Social:", 0},
    {12, 17, "Domicilio:", 0},                   {13, 16, "Cod. Postal:", 0},
    {14, 14, "Población:", 0},                   {15, 13, "Provincia:", 0},
    {16, 11, "Pais:", 0},                        {17, 8, "Tlf:", 0},
    {6, 3, "Representante:", 1, C::Entero},      {7, 80, "Comisión:", 1, C::Decimal},
    {8, 6, "Forma Pago:", 1, C::Entero},         {9, 19, "F. Caducidad:", 2},
    {10, 20, "Realizado por:", 2},               {18, 7, "Notas:", 2},
    {19, 9, "Transportista:", 2},                {20, 26, "% Dto. P. Pago:", -2, C::Decimal},
    {21, 15, "Gastos:", -2, C::Decimal | C::Ultimo}, {22, 18, "Portes:", -2, C::Decimal | C::Ultimo},
    {27, 25, "% Retención:", -2, C::Decimal},    {90, 30, "Entrega a Cuenta:", -2, C::Decimal | C::Ultimo},
};

const QString kEmitido = QStringLiteral("Este documento ya ha sido emitido, no se puede alterar");
const QString kEnviar = QStringLiteral("Enviar Tbai");
const QString kMostrar = QStringLiteral("Mostrar Tbai");

}  // namespace

frmFacRectificativasVentas::frmFacRectificativasVentas(QWidget* parent) : frmFacVentas(kCamposRect, parent) {
    setObjectName(QStringLiteral("frmFacRectificativasVentas"));
    NombreDocumento = documentos::RectificativasVenta;
}

frmFacRectificativasVentas::~frmFacRectificativasVentas() = default;

std::vector<BotonDocumento> frmFacRectificativasVentas::botones_propios() {
    return {{"3", QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }, true}};
}

void frmFacRectificativasVentas::configura() {
    frmFacVentas::configura();
    // What only an invoice has.
    for (const char* n : {"chkInversionSujetoPasivo", "lblBaja"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(n))) w->hide();
    campo(23)->hide();
    if (auto it = etiCampo.find(2); it != etiCampo.end()) it->second->hide();
    // The rectified invoice as it is shown ("13/00005") or typed in digits.
    QLineEdit* rectificada = campo(2);
    rectificada->setReadOnly(false);
    rectificada->setMaxLength(25);
    rectificada->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), rectificada));
}

void frmFacRectificativasVentas::pon_texto_emision(bool aceptado) {
    boton_emitir()->setText(aceptado ? kMostrar : kEnviar);
}

bool frmFacRectificativasVentas::aceptado(qint32 numero) const {
    // Only the agency's acceptance counts as sent: a rejected message keeps its identifier.
    return lee_codigo(logica().tipo().tabla_cabecera(), QStringLiteral("Numero"), numero, QStringLiteral("EstadoTbai")) ==
           QLatin1String("Aceptado");
}

void frmFacRectificativasVentas::tras_envio_tbai(qint32 /*numero*/, bool aceptado) { pon_texto_emision(aceptado); }

void frmFacRectificativasVentas::tras_cargar() {
    frmFacVentas::tras_cargar();
    pon_texto_emision(false);
}

void frmFacRectificativasVentas::alta_propia() {
    frmFacVentas::alta_propia();
    pon_texto_emision(false);
}

void frmFacRectificativasVentas::muestra_cabecera(const QVariantMap& c) {
    frmFacVentas::muestra_cabecera(c);
    const qint32 original = c.value(QStringLiteral("facOriginal")).toInt();
    campo(2)->setText(original == 0 ? QString() : serie_de(original) + QLatin1Char('/') + contador_de(original));
}

void frmFacRectificativasVentas::tras_mostrar_lineas(const QVariantMap& c) {
    frmFacVentas::tras_mostrar_lineas(c);
    // The invoice's captions ("Emitir Factura", "Factura Emitida") are not this window's.
    bool enviada = false;
    try {
        enviada = aceptado(c.value(QStringLiteral("Numero")).toInt());
    } catch (const std::exception&) {
        // A state that cannot be read shows the document as not sent.
    }
    pon_texto_emision(enviada);
}

std::optional<bool> frmFacRectificativasVentas::solo_cabecera(bool nuevo, qint32 numero) {
    if (nuevo) return false;
    const PantallaFacVentas p = pantalla();
    // The lines as they were: only the header is written, stock and receipts stay.
    if (logica().mismas_lineas(numero, p.lineas)) return true;
    if (GetSetting(QStringLiteral("Opciones"), QStringLiteral("ModificarFacturasAlbaranes")) != QLatin1String("Si") &&
        logica().con_albaranes(numero)) {
        MsgBox(QStringLiteral("Imposible modificar una factura rectificativa hecha a partir de albaranes."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return std::nullopt;
    }
    return false;
}

bool frmFacRectificativasVentas::rechaza_eliminar(qint32 numero) {
    if (!logica().emitida(numero)) return false;
    MsgBox(kEmitido, Botones::Aceptar, Icono::Ninguno);
    mostrar();
    return true;
}

QString frmFacRectificativasVentas::texto_duplicado_existente() const {
    return QStringLiteral("Este número ya existe.");
}

void registra_ventana_fac_rectificativas_ventas() {
    registra_ventana(QStringLiteral("frmFacRectificativasVentas"), [] { return new frmFacRectificativasVentas; });
}

}  // namespace tarnex
