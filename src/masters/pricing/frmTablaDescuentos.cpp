/*
 * Shows one hundred discount boxes and moves their texts to and from the database as a list in
 * which position i belongs to bdCampo i. Loading fills the boxes under mostrando_ and then clears
 * the modified mark; typing sets that mark through textChanged, and guardar writes only when it is
 * set. Keys pass through eventFilter, which handles the window's shortcuts before it limits what a
 * box accepts. Ribbon buttons and shortcuts end in the same guardar, muestra_tabla and salir.
 */
#include "masters/pricing/frmTablaDescuentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/modLog.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/pricing/ComunPrecios.h"
#include "masters/pricing/TablaDescuentos.h"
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

frmTablaDescuentos::frmTablaDescuentos(QWidget* padre)
    : VentanaSencilla(QStringLiteral("frmTablaDescuentos"), QStringLiteral("Tabla de Descuentos"),
                      padre) {

    auto* rejilla = new QGridLayout;
    auto negrita = [this](const char* nombre, const QString& texto) {
        QLabel* l = etiqueta_precios(this, nombre, texto);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    rejilla->addWidget(negrita("Label1", QStringLiteral("DESCUENTO / PROVEEDORES")), 0, 1, 1, 20);
    rejilla->addWidget(negrita("Label4", QStringLiteral("DESCUENTO / CLIENTES")), 3, 1, 1, 20);
    for (int c = 0; c < 10; ++c) {
        // Grid rows 1 and 4 lie under the two headings and carry the column digits 0 to 9. Columns
        // go in pairs, box and percent sign, hence 1 + 2 * c.
        for (int fila : {1, 4}) {
            auto* n = etiqueta_precios(this, "etiNumero", QString::number(c));
            n->setAlignment(Qt::AlignCenter);
            rejilla->addWidget(n, fila, 1 + 2 * c);
        }
    }
    const QString tarifa = QStringLiteral("TARIFA");
    for (int i = 0; i < 100; ++i) {
        const int c = i % 10, r = i / 10;
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        e->setAccessibleName(campo_descuento(i));
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(525 / 15 + 6);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, &frmTablaDescuentos::marca_modificado);
        bdCampo[static_cast<std::size_t>(i)] = e;
        // The first ten boxes go under the supplier heading in row 2, the other ninety under the
        // client heading from row 5 on. Box 37 has c = 7 and r = 3, so it stands in row 7, column
        // 15, with its percent sign in column 16.
        const int fila = r == 0 ? 2 : 4 + r;
        rejilla->addWidget(e, fila, 1 + 2 * c);
        rejilla->addWidget(etiqueta_precios(this, "etiPorcentaje", QStringLiteral("%")), fila, 2 + 2 * c);
        if (r > 0) {
            rejilla->addWidget(etiqueta_precios(this, "etiNumero", QString::number(r)), fila, 0);
            // Spells TARIFA downwards at the right edge, one letter for each r from 3 to 8; the
            // bounds keep r - 3 within the six letters.
            if (r >= 3 && r <= 8) rejilla->addWidget(negrita("Label5", tarifa.at(r - 3)), fila, 21);
        }
    }
    raiz->addLayout(rejilla);
    auto* ayuda = etiqueta_precios(
        this, "etiAyuda",
        QStringLiteral("Utilice esta ventana para determinar los descuentos por defecto que se "
                       "aplicarán en la compra-venta de artículos a clientes y proveedores."));
    ayuda->setWordWrap(true);
    pon_fondo(ayuda, QPalette::Window, QColor(255, 255, 192), true);
    raiz->addWidget(ayuda);

    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& r) {
        if (r == QLatin1String("&Guardar")) guardar();
        else if (r == QLatin1String("&Cancelar")) muestra_tabla();
        else if (r == QLatin1String("&Ayuda")) AbrirAyuda(objectName());
        else if (r == QLatin1String("Sa&lir")) salir();
    });
    recibe_teclas();
}

void frmTablaDescuentos::inicializa() {
    // The result is not used. An exception from this call leaves inicializa before the ribbon is
    // built, whereas muestra_tabla would catch it and go on.
    base_datos_empresa();
    construye_ribbon_tabla(ACPRibbon1, windowTitle());
    muestra_tabla();
}

// Also serves as Cancel: it reloads the stored texts over unsaved edits without asking.
void frmTablaDescuentos::muestra_tabla() {
    try {
        // Read in full before a box is touched, so a failed read leaves the boxes and the modified
        // mark as they were.
        const QStringList textos = lee_tabla_descuentos(base_datos_empresa());
        mostrando_ = true;
        // setText fires textChanged and with it marca_modificado, which is why mostrando_ is set
        // around the loop. value(i) gives an empty text if the list is shorter than 100.
        for (int i = 0; i < 100; ++i) campo(i)->setText(textos.value(i));
        mostrando_ = false;
    } catch (const std::exception& e) {
        mostrando_ = false;
        muestra_error(e);
        return;
    }
    marca_sin_cambios();
}

void frmTablaDescuentos::escribe_registro() {
    QStringList textos;
    for (int i = 0; i < 100; ++i) textos << campo(i)->text();
    escribe_tabla_descuentos(base_datos_empresa(), textos);
}

void frmTablaDescuentos::guardar() {
    if (modificado_) {
        if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C53"))) {
            muestra_sin_acceso();
            return;
        }
        try {
            BaseDatos& bd = base_datos_empresa();
            Transaccion tr(bd);
            // Takes no database argument: it calls base_datos_empresa() itself, as the line that
            // sets bd does, and has to run between opening the transaction and confirming it.
            escribe_registro();
            tr.confirma();
        } catch (const std::exception& e) {
            muestra_error(e);
            return;
        }
        // Cleared only after the confirmation, so a refused or failed save can be tried again.
        modificado_ = false;
        // The log has its own try because the discounts are already stored by now: a failure here
        // is shown but does not undo them.
        try {
            escribe_log(QStringLiteral("MODIFICACION"), QStringLiteral("tabladescuentos"),
                        QStringLiteral(" "));
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    // Reached with or without changes to save, but not after a refusal or an error.
    botones_ribbon_modo(ACPRibbon1, 2, false);
}

void frmTablaDescuentos::salir() {
    close();
}

void frmTablaDescuentos::closeEvent(QCloseEvent* e) {
    if (carga_correcta()) {
        guardar();
    }
    e->accept();
}

// An empty box stays empty instead of becoming a formatted zero. If the formatted text differs
// from the typed one, setText fires textChanged again.
void frmTablaDescuentos::formatea_campo(QLineEdit* c) {
    if (c->text().isEmpty()) return;
    c->setText(formatea(QVariant::fromValue(static_cast<float>(a_simple(c->text()))),
                        formato::Descuento));
}

bool frmTablaDescuentos::eventFilter(QObject* o, QEvent* e) {
    auto* caja = qobject_cast<QLineEdit*>(o);
    const bool es_campo = caja && caja->objectName().startsWith(QLatin1String("bdCampo"));
    if (es_campo && e->type() == QEvent::FocusOut) formatea_campo(caja);
    if (es_campo && e->type() == QEvent::FocusIn) caja->selectAll();
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Keys of the numeric keypad carry an extra modifier; without removing it they would fail the
    // exact comparisons below.
    const auto m = k->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = m == Qt::ControlModifier, sola = m == Qt::NoModifier;
    const int key = k->key();
    if ((sola && key == Qt::Key_F9) || (ctrl && key == Qt::Key_G)) {
        guardar();
        return true;
    }
    if (sola && key == Qt::Key_F10) {
        muestra_tabla();
        return true;
    }
    if ((sola && key == Qt::Key_F8) || (ctrl && key == Qt::Key_S)) {
        salir();
        return true;
    }
    // Enter moves to the next box like Tab, whatever modifiers are held.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (key == Qt::Key_Escape) return true;
    if (es_campo) {
        // Six typed characters at most; a shown value may be longer (1.500,00).
        const bool imprimible = !k->text().isEmpty() && k->text().at(0).isPrint();
        // Selected text does not count, since the new character replaces it. A box showing
        // 1.500,00 has 8 characters, but focus selects them all, so 8 - 8 = 0 and typing is
        // accepted; with nothing selected it is refused. Backspace is not printable and passes.
        if (imprimible && caja->text().size() - caja->selectedText().size() >= 6) return true;
        return filtra_tecla_decimal(caja, k);
    }
    return false;
}

}  // namespace tarnex
