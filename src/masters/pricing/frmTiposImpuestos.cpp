/*
 * Edits four tax types, each with a description, a tax rate and a surcharge, plus one percentage
 * that is kept in the settings and not with the types. muestra_tipos fills the boxes after
 * loading, on cancel and after a save, and leaves the window unmodified. graba is the single path
 * for writing, used by guardar and by the question on closing, and its result tells closeEvent
 * whether the window may go. The numeric boxes pass their keys through a decimal filter.
 */
#include "masters/pricing/frmTiposImpuestos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/services/AperturaEmpresa.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/pricing/ComunPrecios.h"
#include "masters/pricing/TiposImpuestos.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString Pregunta = QStringLiteral(
    "El tipo de impuesto actual ha sufrido modificaciones. ¿Desea guardar los cambios?");

}  // namespace

frmTiposImpuestos::frmTiposImpuestos(QWidget* padre)
    : VentanaSencilla(QStringLiteral("frmTiposImpuestos"), QStringLiteral("Tipos de Impuestos"),
                      padre) {
    QLabel* titulo = etiqueta_precios(this, "etiTitulo", QStringLiteral("Tipos de Impuestos"));
    titulo->setStyleSheet(QStringLiteral("font-family: Verdana; font-size: 18pt; font-weight: bold;"));
    pon_texto(titulo, QColor(65, 110, 140));
    raiz->addWidget(titulo);

    auto* g = new QGridLayout;
    g->addWidget(etiqueta_precios(this, "Label1", QStringLiteral("DESCRIPCIÓN")), 0, 0);
    g->addWidget(etiqueta_precios(this, "Label2", QStringLiteral("IMPUESTO")), 0, 1);
    g->addWidget(etiqueta_precios(this, "Label3", QStringLiteral("RECARGO EQUIVALENCIA")), 0, 3);
    // Boxes made here report their changes to marca_modificado, so editing the promoters value
    // alone is enough to enable a save. The length limit counts characters: 6 leaves room for a
    // text such as 100,00.
    auto caja = [this](const QString& nombre, int largo, bool derecha, const QString& accesible) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setMaxLength(largo);
        e->setAccessibleName(accesible);
        if (derecha) e->setAlignment(Qt::AlignRight);
        connect(e, &QLineEdit::textChanged, this, &frmTiposImpuestos::marca_modificado);
        return e;
    };
    // Object names count from 0 and accessible names from 1: i = 0 gives bdCampoIVA0, read out as
    // "Impuesto 1", in grid row 1 because row 0 holds the headings.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        bdCampoNombre[i] = caja(QStringLiteral("bdCampoNombre%1").arg(i), 40, false,
                                QStringLiteral("Descripción ") + n);
        bdCampoIVA[i] = caja(QStringLiteral("bdCampoIVA%1").arg(i), 6, true,
                             QStringLiteral("Impuesto ") + n);
        bdCampoRE[i] = caja(QStringLiteral("bdCampoRE%1").arg(i), 6, true,
                            QStringLiteral("Recargo equivalencia ") + n);
        g->addWidget(bdCampoNombre[i], i + 1, 0);
        g->addWidget(bdCampoIVA[i], i + 1, 1);
        g->addWidget(etiqueta_precios(this, "etiPorcentaje", QStringLiteral("%")), i + 1, 2);
        g->addWidget(bdCampoRE[i], i + 1, 3);
        g->addWidget(etiqueta_precios(this, "etiPorcentaje", QStringLiteral("%")), i + 1, 4);
    }
    QLabel* promotores = etiqueta_precios(this, "Label4", QStringLiteral("VALOR PROMOTORES"));
    promotores->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bdCampoPromotores = caja(QStringLiteral("bdCampoPromotores"), 40, false,
                             QStringLiteral("VALOR PROMOTORES"));
    promotores->setBuddy(bdCampoPromotores);
    g->addWidget(promotores, 5, 0);
    g->addWidget(bdCampoPromotores, 5, 1);
    g->addWidget(etiqueta_precios(this, "etiPorcentaje", QStringLiteral("%")), 5, 2);
    raiz->addLayout(g);
    raiz->addStretch();

    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& r) {
        if (r == QLatin1String("&Guardar")) guardar();
        else if (r == QLatin1String("&Cancelar")) cancelar();
        else if (r == QLatin1String("&Ayuda")) AbrirAyuda(objectName());
        else if (r == QLatin1String("Sa&lir")) salir();
    });
    // Has to follow the creation of the boxes, as it finds them by searching the children. Of the
    // 13 made above, the 4 descriptions are left out by their name prefix, so they accept free
    // text; the 4 rates, 4 surcharges and the promoters value are filtered.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!e->objectName().startsWith(QLatin1String("bdCampoNombre"))) e->installEventFilter(this);
}

void frmTiposImpuestos::inicializa() {
    mensajes().puntero(Puntero::Normal);
    construye_ribbon_tabla(ACPRibbon1, windowTitle());
}

// The data handle their own failures and leave the window open.
void frmTiposImpuestos::tras_cargar() {
    muestra_tipos();
    // Editing starts at the first rate, not at its description.
    bdCampoIVA[0]->setFocus();
}

void frmTiposImpuestos::muestra_tipos() {
    // setText fires textChanged, so the flag is set while the program itself fills the boxes. Both
    // ways out have to clear it, or later typing would still be taken for loading.
    mostrando_ = true;
    try {
        // The types are read completely into t first, so a read that throws leaves the boxes with
        // their former texts.
        const CuatroTipos t = lee_tipos(base_datos_empresa());
        for (std::size_t i = 0; i < 4; ++i) {
            bdCampoNombre[i]->setText(t[i].nombre);
            bdCampoIVA[i]->setText(t[i].iva);
            bdCampoRE[i]->setText(t[i].recargo);
        }
    } catch (const std::exception& e) {
        mostrando_ = false;
        muestra_error(e);
        return;
    }
    // Comes from the settings, not from the records, and is shown only when the types could be
    // read.
    bdCampoPromotores->setText(valor_promotores());
    mostrando_ = false;
    marca_sin_cambios();
}

// Returns true only when the whole save went through. Refusals and errors are shown here, so
// callers need no message of their own.
bool frmTiposImpuestos::graba() {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C53"))) {
        muestra_sin_acceso();
        return false;
    }
    // Collects the texts as typed, in the order description, rate, surcharge, before the
    // transaction opens.
    CuatroTipos t;
    for (std::size_t i = 0; i < 4; ++i)
        t[i] = {bdCampoNombre[i]->text(), bdCampoIVA[i]->text(), bdCampoRE[i]->text()};
    try {
        BaseDatos& bd = base_datos_empresa();
        Transaccion tr(bd);
        escribe_tipos(bd, t);
        tr.confirma();
        // The rest of the program reads the new rates at once.
        lee_tipos_impuestos(bd);
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    // Outside the transaction and after it: a save that fails above leaves the stored promoters
    // value unchanged.
    SaveSetting(QStringLiteral("Opciones"), QStringLiteral("Promotores"), bdCampoPromotores->text());
    // Reads everything back, so the boxes show the values as stored and the modified mark is
    // cleared.
    muestra_tipos();
    return true;
}

void frmTiposImpuestos::guardar() {
    if (modificado_) graba();
}

// With no pending edits the boxes already show what was loaded, so no read is made.
void frmTiposImpuestos::cancelar() {
    if (modificado_) muestra_tipos();
}

void frmTiposImpuestos::salir() {
    close();
}

// Asks only when there are edits and carga_correcta() holds; otherwise the window closes at once.
void frmTiposImpuestos::closeEvent(QCloseEvent* e) {
    if (carga_correcta() && modificado_) {
        switch (MsgBox(Pregunta, Botones::SiNoCancelar, Icono::Pregunta, windowTitle())) {
            case Respuesta::Si:
                // A refused or failed save keeps the window and its edits.
                if (!graba()) {
                    e->ignore();
                    return;
                }
                break;
            case Respuesta::No:
                // Drops the mark, so that edits given up here do not raise the question again at a
                // later close.
                modificado_ = false;
                break;
            // Cancel, like an answer other than yes or no, keeps the window open with its edits.
            default:
                e->ignore();
                return;
        }
    }
    e->accept();
}

// The cast to QKeyEvent relies on the event type tested just before. Focus and other events take
// the default path.
bool frmTiposImpuestos::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress)
        if (auto* caja = qobject_cast<QLineEdit*>(o))
            return filtra_tecla_decimal(caja, static_cast<QKeyEvent*>(e));
    return QWidget::eventFilter(o, e);
}

}  // namespace tarnex
