/*
 * Runs a master window whose boxes are found by object name: prepara_campos maps each one to its
 * number, and the other methods reach the boxes through that map, so it has to run first. A change
 * of text marks the record as modified unless mostrando_ is set. The event filter offers a key
 * press to VentanaMaestro and then to tecla_campo, and turns a lost focus into a jump to an
 * existing record or a call of sale_campo.
 */
#include "masters/common/VentanaCamposNumerados.h"

#include "core/base/Mensajes.h"
#include "core/data/BusquedasClave.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/text/MensajesEstandar.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "core/widgets/RutinasVentanas.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeView>

namespace tarnex {

VentanaCamposNumerados::VentanaCamposNumerados(EntidadMaestro entidad, QWidget* parent)
    : VentanaMaestro(std::move(entidad), parent) {}

QLineEdit* VentanaCamposNumerados::linea(int indice) const { return qobject_cast<QLineEdit*>(campo(indice)); }

// The number must be that of a line edit or a plain text box, because linea gives null for
// anything else.
QString VentanaCamposNumerados::texto(int indice) const {
    if (auto* m = qobject_cast<QPlainTextEdit*>(campo(indice))) return m->toPlainText();
    return linea(indice)->text();
}

void VentanaCamposNumerados::pon_texto(int indice, const QString& t) {
    if (auto* m = qobject_cast<QPlainTextEdit*>(campo(indice))) m->setPlainText(t);
    else linea(indice)->setText(t);
}

void VentanaCamposNumerados::prepara(QLayout* capa, QTreeView* lista, const QStringList& cabeceras,
                                     const QString& campo_nombre, QTabWidget* pestanas, const QSet<int>& enteros) {
    prepara_campos(capa, pestanas, enteros, true);
    // The list has to be known before the next two calls: ordena_lista_lateral works on its header
    // and carga fills it.
    usa_lista_lateral(lista, cabeceras, campo_nombre);
    ordena_lista_lateral();
    carga();
}

bool VentanaCamposNumerados::carga() {
    mensajes().puntero(Puntero::Normal);
    if (!carga_inicial()) return false;
    muestra_registro();
    return true;
}

void VentanaCamposNumerados::prepara_campos(QLayout* capa, QTabWidget* pestanas, const QSet<int>& enteros,
                                      bool duplicar) {
    tabFichero = pestanas;
    enteros_ = enteros;
    principal_ = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"));
    if (principal_.isEmpty()) principal_ = QStringLiteral("Euros");
    secundaria_ = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaSecundaria"));
    if (secundaria_.isEmpty()) secundaria_ = QStringLiteral("Pesetas");
    // Only digits may follow the prefix: bdCampo12 gives field 12, while bdCampo12b is not taken
    // as a numbered field.
    static const QRegularExpression numerado(QStringLiteral("^bdCampo(\\d+)$"));
    for (QWidget* w : findChildren<QWidget*>(numerado)) {
        const int i = numerado.match(w->objectName()).captured(1).toInt();
        // QMap keeps the boxes sorted by number, so campos_.last() further down is the highest
        // number, wherever that box sits on the form.
        campos_.insert(i, w);
        w->setProperty("indiceCampo", i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textChanged, this, [this] {
                if (!mostrando_) marca_modificado();
            });
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            connect(m, &QPlainTextEdit::textChanged, this, [this] {
                if (!mostrando_) marca_modificado();
            });
    }
    // A field's label is the one that names it as its buddy.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() && l->buddy()->property("indiceCampo").isValid()) {
            etiquetas_.insert(l->buddy()->property("indiceCampo").toInt(), l);
            l->buddy()->setAccessibleName(l->text());
        }
    // The last field's Enter asks to save.
    if (!campos_.isEmpty()) campos_.last()->setProperty("Tag", QStringLiteral("ULTIMO"));
    construye_ribbon({}, duplicar);
    capa->setContentsMargins(4, 4, 4, 4);
    // The cast is unchecked, so the form's layout has to be a box layout; the ribbon goes in as
    // its first item.
    static_cast<QBoxLayout*>(capa)->insertWidget(0, widget_ribbon());
    setMinimumSize(760, 480);
}

void VentanaCamposNumerados::limpia_todo() {
    // The earlier value is put back instead of false, so that a caller already filling the fields
    // stays protected from marking the record as modified.
    const bool antes = mostrando_;
    mostrando_ = true;
    for (int i : campos_.keys()) pon_texto(i, QString());
    mostrando_ = antes;
}

void VentanaCamposNumerados::habilita_todo(bool activo) {
    for (QWidget* w : campos_) w->setEnabled(activo);
    // The loop starts at 1: the first page stays enabled as a whole, and only its numbered boxes
    // follow the flag.
    if (tabFichero)
        for (int i = 1; i < tabFichero->count(); ++i) tabFichero->widget(i)->setEnabled(activo);
}

bool VentanaCamposNumerados::tecla_campo(int indice, QKeyEvent* e) {
    const int codigo = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
    // Keys without text count as 0, so arrows pass here together with control characters such as
    // Backspace (8), and editing keeps working in numeric boxes.
    if (codigo < 32) return false;
    if (decimales_.contains(indice)) {
        QLineEdit* l = linea(indice);
        const int t = tecla_numerica(codigo, true, l->text());
        if (t == 0) return true;
        // tecla_numerica may answer with another character than the one typed; that one is
        // inserted and the typed key swallowed, so only one of them reaches the box.
        if (t != codigo) {
            l->insert(QString(QChar(t)));
            return true;
        }
        return false;
    }
    return enteros_.contains(indice) && tecla_entera(codigo) == 0;
}

QString VentanaCamposNumerados::texto_moneda(int moneda) const { return moneda == 1 ? secundaria_ : principal_; }

bool VentanaCamposNumerados::tecla_propia(QKeyEvent* e) {
    QTreeView* lista = lista_lateral();
    if (e->key() != Qt::Key_F12 || !lista) return false;
    // With the focus already on the list and no records to go to, the focus stays where it is, but
    // F12 still counts as handled.
    if (focusWidget() != lista) lista->setFocus();
    else if (hay_registros())
        if (QWidget* f = foco_registro()) f->setFocus();
    return true;
}

bool VentanaCamposNumerados::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    // Widgets of other windows, such as a dialog opened over this one, are left alone.
    if (!w || w->window() != this) return false;
    if (evento->type() == QEvent::KeyPress && VentanaMaestro::eventFilter(objeto, evento)) return true;
    const QVariant indice = objeto->property("indiceCampo");
    if (indice.isValid()) {
        const int i = indice.toInt();
        if (evento->type() == QEvent::KeyPress && tecla_campo(i, static_cast<QKeyEvent*>(evento)))
            return true;
        if (evento->type() == QEvent::FocusOut) {
            try {
                const QString t = i == CajaCodigo ? linea(CajaCodigo)->text() : QString();
                // Typing a code that is already stored while creating a record leads to that
                // record. In other cases, an empty code included, the box is left in the normal
                // way through sale_campo.
                if (i == CajaCodigo && creando() && !t.isEmpty() && existe_registro(entidad().tabla(), clave(t)))
                    va_a_codigo_existente(t);
                else
                    sale_campo(i);
            } catch (...) {
                // Qt does not support exceptions passing through its event delivery, so a failed
                // lookup is reported here.
                muestra_error();
            }
        }
    }
    return false;
}

}  // namespace tarnex
