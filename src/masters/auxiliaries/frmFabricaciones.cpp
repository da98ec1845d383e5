/*
 * Edits manufacture records through the hooks of VentanaCamposNumerados and moves the stock along
 * with them. A stored row goes into the numbered boxes through muestra_campos and comes back
 * through lee_campos, both using the same field names. comprueba_obligatorios checks the boxes,
 * and escribe and borra hand mueve_fabricacion the stored version, the new one, or both. The
 * stored version has to be read before the record changes, and the messages about the stock are
 * shown only once the save or delete has succeeded.
 */
#include "masters/auxiliaries/frmFabricaciones.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/Impresora.h"
#include "masters/auxiliaries/Fabricaciones.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmFabricaciones.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tarnex {

EntidadMaestro entidad_fabricaciones() {
    EntidadMaestro e;
    // The texts go by position, from the table name to the key field, so their order must stay.
    // The trailing spaces let the words be joined into sentences, and the last text must match the
    // field name used by muestra_campos and lee_campos.
    e.textos = {QStringLiteral("Fabricaciones"), QStringLiteral("fabricacion "),
                QStringLiteral("de la "),        QStringLiteral("una "),
                QStringLiteral("la "),           QStringLiteral("mostrada "),
                QStringLiteral("primera "),      QStringLiteral("ultima "),
                QStringLiteral("nueva "),        QStringLiteral("Numero Fabricacion")};
    e.mensaje_modificado = QStringLiteral(
        "La fabricacion actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.ancho_codigo = 6;
    e.ninguno = QStringLiteral("ninguna ");
    return e;
}

namespace {

// Gives an invalid QDate when a_fecha throws ErrorTarnex, which lee_campos turns into a null
// field. Any other exception passes through.
QDate fecha_texto(const QString& t) {
    try {
        return a_fecha(t);
    } catch (const ErrorTarnex&) {
        return {};
    }
}

// Only a thrown ErrorTarnex counts as a bad date. The date returned by a_fecha is not looked at,
// so a text that it accepts but turns into an invalid date passes here and is stored as null by
// lee_campos.
bool es_fecha(const QString& t) {
    try {
        a_fecha(t);
        return true;
    } catch (const ErrorTarnex&) {
        return false;
    }
}

}  // namespace

frmFabricaciones::frmFabricaciones(QWidget* parent)
    : VentanaCamposNumerados(entidad_fabricaciones(), parent), ui_(std::make_unique<Ui::frmFabricaciones>()) {
    ui_->setupUi(this);
    etiNombre2 = ui_->etiNombre2;
    btnBuscar2 = ui_->btnBuscar2;
    // Lots and expiry dates only while they are asked for.
    const bool lotes = estado().PedirLote;
    // The boxes are hidden but not removed, so muestra_campos still fills them and lee_campos
    // still reads them. A stored lot or expiry date is therefore kept when a record is saved while
    // lots are off.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->bdCampo5, ui_->etiCampo5, ui_->bdCampo6, ui_->etiCampo6})
        w->setVisible(lotes);
    connect(btnBuscar2, &QToolButton::clicked, this, &frmFabricaciones::busca_articulo);

    campos_decimales({Campo::Cantidad});
    prepara_campos(ui_->capaVentana, nullptr, {Campo::Numero}, false);
    // The observations are the last field.
    ui_->bdCampo6->setProperty("Tag", QVariant());
    // The box numbers do not follow the field order: box 4 holds the observations and box 6 the
    // expiry date, so the mark is taken off the higher number and put on the lower one.
    ui_->bdCampo4->setProperty("Tag", QStringLiteral("ULTIMO"));
    // findChildren also searches nested widgets, but a widget created after this loop gets no
    // filter from it.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // Loading comes last, once the decimal fields, the marks and the event filters are in place.
    carga();
}

// Defined here because ui_ needs the complete type from ui_frmFabricaciones.h to delete it.
frmFabricaciones::~frmFabricaciones() = default;

// Sets the tips by position and adds the order button. With twelve buttons, the tips go to
// positions 0 to 10 and the last button, 11, gets the exit tip. The new button then enters at 10,
// after the search button, and moves print to 11 and exit to 12.
void frmFabricaciones::ajusta_botones(std::vector<BotonRegistro>& b) {
    const char* ayudas[] = {"Guardar (Ctrl+G)",
                            "Cancelar (Ctrl+C)",
                            "Añadir (Ctrl+D)",
                            "Eliminar (Ctrl+M)",
                            "Primero (Ctrl+Mayus+flecha izq.)",
                            "Anterior (Ctrl+flecha izq.)",
                            "Siguiente (Ctrl+flecha der.)",
                            "Ultimo (Ctrl+Mayus+flecha der.)",
                            "Actualizar (Ctrl+Z)",
                            "Buscar (Ctrl+B)",
                            "Imprimir (Ctrl+I)"};
    for (std::size_t i = 0; i < std::size(ayudas) && i < b.size(); ++i)
        b[i].ayuda = QString::fromUtf8(ayudas[i]);
    b.back().ayuda = QStringLiteral("Salir (Ctrl+S)");
    BotonRegistro orden{QStringLiteral("3"), QStringLiteral("&Orden"), 39,
                        QStringLiteral("Orden por número (Ctrl+O)"), [this] { this->orden(); }};
    // Needs at least ten buttons in the list. It has to follow the tips, because the insertion
    // shifts the later positions on which they depend.
    b.insert(b.begin() + 10, orden);
}

void frmFabricaciones::limpia_todo() {
    VentanaCamposNumerados::limpia_todo();
    // The article description is a label outside the numbered boxes, so it is cleared separately.
    etiNombre2->clear();
}

void frmFabricaciones::muestra_campos(const QVariantMap& fila) {
    // The earlier value is kept and put back at the end, so a call made while the flag was already
    // set does not clear it too soon.
    const bool antes = mostrando_;
    mostrando_ = true;
    pon_texto(Campo::Numero, formatea(fila.value(QStringLiteral("Numero Fabricacion")), std::nullopt, 0, false));
    pon_texto(Campo::Fecha, formatea(fila.value(QStringLiteral("Fecha"))));
    const QString articulo = formatea(fila.value(QStringLiteral("Articulo")));
    pon_texto(Campo::Articulo, articulo);
    // The row holds only the article code, so its description is looked up in the articles table.
    etiNombre2->setText(descripcion_codigo(QStringLiteral("Articulos"), articulo,
                                           QStringLiteral("Descripcion"), false, true));
    const QVariant cantidad = fila.value(QStringLiteral("Cantidad"));
    // A null quantity is shown as a formatted zero, not as an empty box.
    pon_texto(Campo::Cantidad, formatea(cantidad.isNull() ? 0.0 : cantidad.toDouble(), formato::Cantidades));
    pon_texto(Campo::Lote, formatea(fila.value(QStringLiteral("Lote"))));
    pon_texto(Campo::Caducidad, formatea(fila.value(QStringLiteral("Caducidad"))));
    pon_texto(Campo::Observaciones, formatea(fila.value(QStringLiteral("Observaciones"))));
    mostrando_ = antes;
}

// Builds the row under the field names that muestra_campos reads. Texts that give no valid date
// become null values, so the fields are emptied instead of receiving an invalid date.
QVariantMap frmFabricaciones::lee_campos() const {
    const QDate fecha = fecha_texto(texto(Campo::Fecha)), caducidad = fecha_texto(texto(Campo::Caducidad));
    return {{QStringLiteral("Numero Fabricacion"), a_largo(texto(Campo::Numero))},
            {QStringLiteral("Fecha"), fecha.isValid() ? QVariant(fecha) : QVariant()},
            {QStringLiteral("Articulo"), texto(Campo::Articulo)},
            {QStringLiteral("Cantidad"), a_simple(texto(Campo::Cantidad))},
            {QStringLiteral("Lote"), texto(Campo::Lote)},
            {QStringLiteral("Caducidad"), caducidad.isValid() ? QVariant(caducidad) : QVariant()},
            {QStringLiteral("Observaciones"), texto(Campo::Observaciones)}};
}

void frmFabricaciones::valores_nuevos() {
    pon_texto(Campo::Fecha, formatea(hoy()));
}

// Stops at the first failure. The number is required only while creating, and the duplicating flag
// is ignored, so a duplicate passes the same checks as any other record. The expiry date is not
// among the required fields, but its text still has to pass es_fecha.
bool frmFabricaciones::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(Campo::Numero), etiqueta(Campo::Numero), windowTitle())) return false;
    for (int i : {Campo::Fecha, Campo::Articulo, Campo::Cantidad})
        if (campo_obligatorio(campo(i), etiqueta(i), windowTitle())) return false;
    // A date that is no date stops the save rather than being stored as none.
    for (int i : {Campo::Fecha, Campo::Caducidad}) {
        if (!es_fecha(texto(i))) {
            MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion,
                   windowTitle());
            campo(i)->setFocus();
            return false;
        }
    }
    // Comes after the checks on the boxes, so the database is asked only about a code that is
    // filled in.
    if (!existe_registro(QStringLiteral("Articulos"), texto(Campo::Articulo))) {
        MsgBox(QStringLiteral("El código ") + texto(Campo::Articulo) + QStringLiteral(" no existe."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        campo(Campo::Articulo)->setFocus();
        return false;
    }
    return true;
}

// Saves the record and its stock movement together. If the quantity goes from 10 to 12, anterior
// carries 10 and f carries 12, and mueve_fabricacion receives both. For a new record anterior
// stays empty, so there is no earlier version to reverse.
bool frmFabricaciones::escribe(bool nuevo) {
    const QVariantMap valores = lee_campos();
    Fabricacion f;
    f.numero = valores.value(QStringLiteral("Numero Fabricacion")).toInt();
    f.fecha = valores.value(QStringLiteral("Fecha")).toDate();
    f.articulo = texto(Campo::Articulo);
    f.cantidad = a_simple(texto(Campo::Cantidad));
    f.lote = texto(Campo::Lote);
    f.caducidad = valores.value(QStringLiteral("Caducidad")).toDate();
    f.observaciones = texto(Campo::Observaciones);
    QStringList mensajes;
    try {
        // The stored version is reversed with its own stored values.
        std::optional<Fabricacion> anterior;
        // Read before guarda overwrites the row, and by the current code of the record, not by the
        // text in the number box.
        if (!nuevo) anterior = lee_fabricacion(base_datos_empresa(), registro().codigo_actual().toInt());
        // The callback runs during the save, and an exception from it that leaves guarda ends in
        // the catch below. Messages are only collected here, so no message box waits for the user
        // while the save is under way.
        registro().guarda(valores, nuevo, std::nullopt, [&](BaseDatos& bd) {
            mensajes = mueve_fabricacion(bd, anterior, f, estado().PedirLote);
        });
    } catch (...) {
        muestra_error();
        return false;
    }
    muestra_mensajes(mensajes);
    return true;
}

// Asks first, then moves the stock with the stored version and no new one, deletes the record and
// confirms. The stored values are used, so unsaved text in the boxes has no effect on the stock.
bool frmFabricaciones::borra() {
    const QString codigo = codigo_en_pantalla();
    if (MsgBox(entidad().confirma_eliminacion(codigo, nombre_en_pantalla()), Botones::SiNo,
               Icono::Pregunta, windowTitle()) != Respuesta::Si)
        return false;
    QStringList mensajes;
    try {
        BaseDatos& bd = base_datos_empresa();
        const std::optional<Fabricacion> guardada =
            lee_fabricacion(bd, registro().codigo_actual().toInt());
        Transaccion tr(bd);
        // When no stored manufacture is found there is no stock to move, and only the record is
        // deleted.
        if (guardada) mensajes = mueve_fabricacion(bd, guardada, std::nullopt, estado().PedirLote);
        registro().elimina();
        // Confirmed only after both the stock movement and the deletion. An exception in either
        // one skips this line.
        tr.confirma();
    } catch (...) {
        muestra_error();
        try {
            registro().abre();
        } catch (...) {
            // The delete's error is already shown; the cursor is reopened at the next move.
        }
        return false;
    }
    // The deleted record may have been the last one, so the flag is read again.
    HayRegistros = registro().hay_registros();
    muestra_mensajes(mensajes);
    return true;
}

void frmFabricaciones::muestra_mensajes(const QStringList& mensajes) {
    // Only the message of a correct process carries the window title; the others keep the default
    // title of MsgBox.
    for (const QString& m : mensajes) {
        if (m == QLatin1String(MensajeProcesoCorrecto))
            MsgBox(m, Botones::Aceptar, Icono::Informacion, windowTitle());
        else
            MsgBox(m, Botones::Aceptar, Icono::Informacion);
    }
}

QString frmFabricaciones::elige_codigo() {
    return busca_en_tabla(entidad().tabla(), QStringLiteral("Numero Fabricacion"),
                          QStringLiteral("Fecha"), false, QString());
}

void frmFabricaciones::busca_articulo() {
    buscar_codigo(campo(Campo::Articulo), etiNombre2, QStringLiteral("Articulos"), QStringLiteral("Referencia"),
                  QStringLiteral("Descripcion"), false, QStringLiteral("Descripcion"), false, true);
}

void frmFabricaciones::sale_campo(int indice) {
    if (indice == Campo::Fecha || indice == Campo::Caducidad) {
        comprueba_fecha(linea(indice));
    } else if (indice == Campo::Articulo) {
        etiNombre2->setText(descripcion_codigo(QStringLiteral("Articulos"), texto(Campo::Articulo),
                                               QStringLiteral("Descripcion"), false, true));
    } else if (indice == Campo::Cantidad && !texto(Campo::Cantidad).isEmpty()) {
        pon_texto(Campo::Cantidad, formatea(a_simple(texto(Campo::Cantidad)), formato::Cantidades));
    }
}

void frmFabricaciones::orden() {
    // The window always runs in number order; the command only settles what is pending.
    pregunta_guardar();
}

void frmFabricaciones::imprimir() {
    if (!hay_impresoras()) {
        aviso_sin_impresora();
        return;
    }
    try {
        imprime_imagen(grab(), logicalDpiX(), windowTitle());
    } catch (...) {
        muestra_error();
    }
}

// Returns true for a key that is dealt with here, even when nothing happens.
bool frmFabricaciones::tecla_propia(QKeyEvent* e) {
    // Qt adds KeypadModifier to keys from the numeric pad; without this mask their paging keys
    // would not match NoModifier below.
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    const int k = e->key();
    if (m == Qt::ControlModifier && k == Qt::Key_O) {
        orden();
        return true;
    }
    // F4 is consumed wherever the focus is, but it opens the article search only from the article
    // box.
    if (k == Qt::Key_F4) {
        if (focusWidget() == campo(Campo::Articulo)) busca_articulo();
        return true;
    }
    // Ctrl combinations only: the function and paging keys of other master windows do nothing.
    const bool funcion = k >= Qt::Key_F1 && k <= Qt::Key_F12;
    // Function keys are swallowed with any modifier, paging keys only without one.
    if (funcion || (m == Qt::NoModifier && (k == Qt::Key_PageUp || k == Qt::Key_PageDown)))
        return true;
    return false;
}

}  // namespace tarnex
