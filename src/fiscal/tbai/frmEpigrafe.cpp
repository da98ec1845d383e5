/*
 * Shows one activity heading at a time beside a list of them all, and supplies the steps the
 * record window base uses to load, check, write, copy, delete and move. The position is held in
 * actual_ and HayRegistros: the moving steps set them, and carga_registro turns them into field
 * contents. List rows are found by the six-digit code that seis builds, so a step that writes or
 * deletes a row also has to touch the list. The flag mostrando_ separates fields filled by code
 * from fields typed by the user.
 */
#include "fiscal/tbai/frmEpigrafe.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/text/MensajesEstandar.h"
#include "fiscal/tbai/Epigrafes.h"
#include "ui_frmEpigrafe.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace tarnex {

namespace {

// Reopens the company file when the shared handle is missing or closed, and stores it back in
// estado() so that later calls use the same one. Fetch the reference again for each use instead of
// keeping it, since the handle behind it can be replaced.
BaseDatos& bd() {
    if (!estado().BaseDatosEmpresa || !estado().BaseDatosEmpresa->abierta())
        estado().BaseDatosEmpresa = BaseDatos::abre(estado().FicheroEmpresa);
    return *estado().BaseDatosEmpresa;
}

// Zero padding makes text order equal to numeric order in the list: 42 gives "000042", which sorts
// before "000100". The same form is the key for finding a row, so list code must not use the plain
// number.
QString seis(qint32 c) { return QStringLiteral("%1").arg(c, 6, 10, QLatin1Char('0')); }

}  // namespace

frmEpigrafe::frmEpigrafe(QWidget* padre) : VentanaRegistro(padre), ui_(std::make_unique<Ui::frmEpigrafe>()) {
    ui_->setupUi(this);
    activa_al_mostrar();
    using O = OrdenRegistro;
    const QString uno = QStringLiteral("1"), dos = QStringLiteral("2"), tres = QStringLiteral("3"),
                  cuatro = QStringLiteral("4");
    construye_ribbon(grupos_registro(),
                     {boton(O::Guardar, uno), boton(O::Cancelar, uno), boton(O::Anadir, uno),
                      boton(O::Eliminar, uno), boton(O::Primero, dos), boton(O::Anterior, dos),
                      boton(O::Siguiente, dos), boton(O::Ultimo, dos), boton(O::Actualizar, tres),
                      boton(O::Buscar, tres), boton(O::Duplicar, tres), boton(O::Ayuda, cuatro),
                      boton(O::Salir, cuatro)});
    ui_->capaVentana->insertWidget(0, widget_ribbon());
    usa_lista(ui_->lvLista, false);
    codigo_ = ui_->bdCampo0;
    // The pattern accepts empty text too, so valida still has to check that a code was entered.
    codigo_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), codigo_));
    epigrafe_ = ui_->bdCampo1;
    // The column holds 15: nothing longer can be typed, so nothing is cut on saving.
    epigrafe_->setMaxLength(epigrafes::LargoEpigrafe);
    descripcion_ = ui_->bdCampo3;

    // textEdited fires for typing only, not for setText. The description's textChanged below fires
    // for both, which is why marca_cambio has to look at mostrando_.
    connect(epigrafe_, &QLineEdit::textEdited, this, [this] { marca_cambio(); });
    connect(descripcion_, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 50.
        if (descripcion_->toPlainText().size() > epigrafes::LargoDescripcion) {
            // setPlainText fires textChanged again, so this handler runs nested once: pasting 60
            // characters cuts to 50, and the inner call finds 50 and cuts nothing. It also sends
            // the cursor to the start, hence the move to the end.
            QString t = descripcion_->toPlainText().left(epigrafes::LargoDescripcion);
            descripcion_->setPlainText(t);
            descripcion_->moveCursor(QTextCursor::End);
        }
        marca_cambio();
    });
    try {
        // The list is filled before the record is shown, because carga_registro marks the current
        // code in it.
        carga_lista();
        const auto ultimo = epigrafes::busca(bd(), epigrafes::Posicion::Ultimo);
        HayRegistros = ultimo.has_value();
        actual_ = ultimo.value_or(0);
        muestra_registro();
    } catch (const ErrorTarnex& e) {
        // A failed read is reported here, so the constructor still finishes and the pointer is
        // restored below.
        carga_fallida();
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
}

// Defined here because unique_ptr needs the complete Ui type to destroy it, and the header only
// declares that type.
frmEpigrafe::~frmEpigrafe() = default;

void frmEpigrafe::marca_cambio() {
    if (!mostrando_) marca_modificado();
}

void frmEpigrafe::carga_registro() {
    // When no row exists for actual_, the fields are emptied and disabled, so the previous record
    // does not stay on screen.
    const auto e = epigrafes::lee(bd(), actual_);
    if (!e) {
        HayRegistros = false;
        limpia_todo();
        habilita_todo(false);
        return;
    }
    // Without the flag, filling the description would mark the record just loaded as modified.
    mostrando_ = true;
    habilita_todo(true);
    codigo_->setText(QString::number(e->num));
    epigrafe_->setText(e->epigrafe);
    descripcion_->setPlainText(e->descripcion);
    mostrando_ = false;
    marca_codigo_en_lista(seis(actual_));
}

// Leaves mostrando_ false on return, so a caller that needs the flag has to raise it after this
// call, as carga_registro does.
void frmEpigrafe::limpia_todo() {
    mostrando_ = true;
    codigo_->clear();
    epigrafe_->clear();
    descripcion_->clear();
    mostrando_ = false;
}

void frmEpigrafe::habilita_todo(bool activo) {
    for (QWidget* w : {static_cast<QWidget*>(codigo_), static_cast<QWidget*>(epigrafe_),
                       static_cast<QWidget*>(descripcion_)})
        w->setEnabled(activo);
}

QString frmEpigrafe::no_encontrado_en_lista() const { return QStringLiteral("No se encontró la epigrafe "); }

void frmEpigrafe::carga_lista() {
    std::vector<QStringList> filas;
    for (const auto& [num, descripcion] : epigrafes::lista(bd())) filas.push_back({seis(num), descripcion});
    // In code order, the heading marked ascending.
    llena_lista({QStringLiteral("Cod."), QStringLiteral("Descripcion")}, {800, 2000}, std::move(filas),
                HayRegistros ? seis(actual_) : QString(), 0);
}

void frmEpigrafe::actualiza_lista(qint32 codigo, const QString& descripcion) {
    // A negative row index means the code is not in the list yet, and the second argument then
    // asks for a new row.
    pon_en_lista({seis(codigo), descripcion}, fila_en_lista(seis(codigo)) < 0);
}

QString frmEpigrafe::pregunta_modificaciones() const {
    return QStringLiteral("El epigrafe actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

QString frmEpigrafe::texto_no_encontrado(const QString& codigo) const {
    return QStringLiteral("No se encontró la epigrafe  con código ") + codigo;
}

// The code is checked only for a new record typed by hand: a copy had its code checked in duplica,
// and an existing record is written under actual_. The first failing check shows its message, puts
// the focus on the field and returns false.
bool frmEpigrafe::valida(bool nuevo, bool duplicando) {
    if (nuevo && !duplicando && codigo_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Código:. Campo a rellenar obligatorio."), Botones::Aceptar, Icono::Informacion, windowTitle());
        codigo_->setFocus();
        return false;
    }
    if (epigrafe_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Epigrafe::. Campo a rellenar obligatorio."), Botones::Aceptar, Icono::Informacion, windowTitle());
        epigrafe_->setFocus();
        return false;
    }
    if (!nuevo || duplicando || !epigrafes::existe(bd(), codigo_->text().toInt())) return true;
    MsgBox(QStringLiteral("Este código ya existe."), Botones::Aceptar, Icono::Informacion, windowTitle());
    // The taken code gives way to the next one proposed, and the user has to save again to accept
    // it.
    codigo_->setText(QString::number(epigrafes::siguiente_codigo(bd())));
    codigo_->setFocus();
    return false;
}

bool frmEpigrafe::escribe(bool nuevo) {
    // An existing record takes its key from actual_, not from the field, so text in the code field
    // cannot send the update to another row.
    const Epigrafe e{nuevo ? codigo_->text().toInt() : actual_, epigrafe_->text(), descripcion_->toPlainText()};
    try {
        if (nuevo) epigrafes::crea(bd(), e);
        else epigrafes::modifica(bd(), e);
    } catch (const ErrorTarnex& error) {
        muestra_error(error);
        return false;
    }
    // The list and actual_ change only after the write succeeded. On failure the window still
    // points to the record it had before.
    actualiza_lista(e.num, e.descripcion);
    actual_ = e.num;
    return true;
}

void frmEpigrafe::propone_nuevo() {
    mostrando_ = true;
    codigo_->setText(QString::number(epigrafes::siguiente_codigo(bd())));
    mostrando_ = false;
}

bool frmEpigrafe::borra() {
    const qint32 codigo = actual_;
    // Protected headings are refused before the question, so the user is not asked to confirm
    // something that cannot be done.
    if (epigrafes::protegido(bd(), codigo)) {
        MsgBox(QStringLiteral("Imposible eliminar la epigrafe con este código."), Botones::Aceptar, Icono::Informacion,
               windowTitle());
        return false;
    }
    if (MsgBox(QStringLiteral("Confirma la eliminación de la epigrafe \n") + codigo_->text() + QStringLiteral(" - ") +
                   epigrafe_->text(),
               Botones::SiNo, Icono::Pregunta, windowTitle()) != Respuesta::Si)
        return false;
    epigrafes::elimina(bd(), codigo);
    quita_de_lista(seis(codigo));
    // Looked up after the deletion, so the neighbour comes from the rows that remain. With none
    // left, HayRegistros turns false and actual_ goes to 0.
    const auto otro = epigrafes::tras_eliminar(bd(), codigo);
    HayRegistros = otro.has_value();
    actual_ = otro.value_or(0);
    return true;
}

// Returns the new code, or an empty string when the user gives up or the code is taken. Database
// errors are not caught here, unlike in escribe.
QString frmEpigrafe::duplica() {
    const QString texto = pide_codigo_copia(QStringLiteral("Introduzca el código de la nueva epigrafe "),
                                            QString::number(epigrafes::siguiente_codigo(bd())), 6, true);
    if (texto.isEmpty()) return QString();
    const qint32 codigo = texto.toInt();
    if (epigrafes::existe(bd(), codigo)) {
        MsgBox(QStringLiteral("Ya existe una epigrafe con ese código."), Botones::Aceptar, Icono::Informacion,
               windowTitle());
        return QString();
    }
    // The copy takes what the fields hold now, not the stored row.
    epigrafes::crea(bd(), {codigo, epigrafe_->text(), descripcion_->toPlainText()});
    actualiza_lista(codigo, descripcion_->toPlainText());
    actual_ = codigo;
    return QString::number(codigo);
}

void frmEpigrafe::mueve(Movimiento m) {
    using P = epigrafes::Posicion;
    const P p = m == Movimiento::Primero ? P::Primero
              : m == Movimiento::Anterior ? P::Anterior
              : m == Movimiento::Siguiente ? P::Siguiente
                                           : P::Ultimo;
    // When there is nothing in that direction, actual_ keeps its value and the same record stays
    // current.
    if (const auto c = epigrafes::busca(bd(), p, actual_)) actual_ = *c;
}

void frmEpigrafe::relee() {
    carga_lista();
    // The current heading may have gone since the last read, so the position is taken from what
    // the table holds now.
    const auto c = epigrafes::desde(bd(), actual_);
    HayRegistros = c.has_value();
    actual_ = c.value_or(0);
}

bool frmEpigrafe::ve_a_codigo(const QString& codigo) {
    const qint32 c = codigo.toInt();
    // Empty text is tested apart because toInt would turn it into 0. On false, the position is
    // left untouched.
    if (codigo.isEmpty() || !epigrafes::existe(bd(), c)) return false;
    actual_ = c;
    HayRegistros = true;
    muestra_registro();
    return true;
}

QString frmEpigrafe::elige_codigo() {
    return busca_en_tabla(QStringLiteral("Epigrafes"), QStringLiteral("num"), QStringLiteral("Epigrafe"));
}

QWidget* frmEpigrafe::foco_alta() const { return epigrafe_; }

QWidget* frmEpigrafe::campo_alta(int numero) const {
    return numero == 1 ? static_cast<QWidget*>(epigrafe_) : descripcion_;
}

bool frmEpigrafe::tecla_propia(QKeyEvent* e) {
    // Returns true when the key has been dealt with here. A code not yet in use falls through to
    // false, so Enter or Tab keeps its usual effect while adding.
    QWidget* foco = focusWidget();
    // Escape leaves the edit through the save question, a new record's too.
    if (e->key() == Qt::Key_Escape && (foco == codigo_ || foco == epigrafe_)) {
        abandona_edicion();
        return true;
    }
    // Typing an existing code while adding shows that heading.
    if (foco == codigo_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab) &&
        Creando && !codigo_->text().isEmpty() && epigrafes::existe(bd(), codigo_->text().toInt())) {
        va_a_codigo_existente(codigo_->text());
        return true;
    }
    return false;
}

}  // namespace tarnex
