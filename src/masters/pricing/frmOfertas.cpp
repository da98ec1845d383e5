/*
 * Edits one offer record through numbered text boxes, three radio buttons for its kind and two
 * check boxes that open the dates and the weekday. muestra_campos and lee_campos are mirror
 * images: what one spreads over the controls the other gathers into a row. Much of the rest keeps
 * the controls in step, as typing in a value box selects its kind and clearing a check box empties
 * what it governs. mostrando_ is raised while code fills the controls, so that their signals
 * neither mark the record as changed nor choose a kind.
 */
#include "masters/pricing/frmOfertas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/data/PermisosUsuario.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/widgets/CamposTexto.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmOfertas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

namespace tarnex {

EntidadMaestro entidad_ofertas() {
    EntidadMaestro e;
    e.textos = {QStringLiteral("Ofertas"),   QStringLiteral("oferta "),  QStringLiteral("de la "),
                QStringLiteral("una "),      QStringLiteral("la "),      QStringLiteral("mostrada "),
                QStringLiteral("primera "),  QStringLiteral("ultima "),  QStringLiteral("nueva "),
                QStringLiteral("Codigo")};
    e.mensaje_modificado =
        QStringLiteral("La oferta actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.ancho_codigo = 2;
    e.ninguno = QStringLiteral("ninguna ");
    return e;
}

namespace {

// Null and 0 both mean that the offer is not of this kind, because lee_campos stores 0 for the
// kinds not chosen.
bool es_cero(const QVariant& v) {
    return v.isNull() || v.toDouble() == 0;
}

// An invalid date becomes an empty variant, so no invalid QDate reaches the row.
QVariant fecha_de(const QString& t) {
    const QDate d = a_fecha(t);
    return d.isValid() ? QVariant(d) : QVariant();
}

}  // namespace

frmOfertas::frmOfertas(QWidget* parent)
    : VentanaCamposNumerados(entidad_ofertas(), parent), ui_(std::make_unique<Ui::frmOfertas>()) {
    ui_->setupUi(this);
    sin_imprimir_ = true;
    optImporte = ui_->optImporte;
    optDto = ui_->optDto;
    optCantidades = ui_->optCantidades;
    // clicked comes only from the user, not from setChecked, so choosing a kind from code does not
    // mark the record through this connection.
    for (QRadioButton* o : {optImporte, optDto, optCantidades}) connect(o, &QRadioButton::clicked, this, &frmOfertas::marca);
    chkValidez = ui_->chkValidez;
    chkDiaSemana = ui_->chkDiaSemana;
    comDiaSemana = ui_->comDiaSemana;

    // toggled also fires on setChecked, so this runs when a record is shown or a new one begins;
    // marca ignores it while mostrando_ is set.
    connect(chkValidez, &QCheckBox::toggled, this, [this](bool activo) {
        marca();
        for (int i : {Campo::Desde, Campo::Hasta}) {
            if (!activo) pon_texto(i, QString());
            campo(i)->setEnabled(activo);
        }
    });
    connect(chkDiaSemana, &QCheckBox::toggled, this, [this](bool activo) {
        marca();
        if (!activo) comDiaSemana->setCurrentIndex(0);
        comDiaSemana->setEnabled(activo);
    });
    connect(comDiaSemana, &QComboBox::activated, this, &frmOfertas::marca);
    // Boxes 2 to 5 are the amount, the discount and the two quantities. Emptying one does not
    // select its kind, so clearing a leftover value keeps the current choice.
    for (int i = 2; i <= 5; ++i)
        connect(findChild<QLineEdit*>(QStringLiteral("bdCampo%1").arg(i)), &QLineEdit::textChanged, this,
                [this, i](const QString& t) {
                    if (!mostrando_ && !t.isEmpty()) elige_tipo(i);
                });

    campos_decimales({Campo::Importe, Campo::Descuento, Campo::Cantidad1, Campo::Cantidad2});
    prepara_campos(ui_->capaVentana, nullptr, {Campo::Codigo}, false);
    usa_lista_lateral(ui_->lvLista, {QStringLiteral("Cod."), QStringLiteral("Nombre")}, QStringLiteral("Nombre"));
    // Integer division: the columns come out 53 and 133 pixels wide.
    ui_->lvLista->setColumnWidth(0, 800 / 15);
    ui_->lvLista->setColumnWidth(1, 2000 / 15);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // Last, because loading fills boxes and check boxes whose handlers must already be connected.
    carga();
}

frmOfertas::~frmOfertas() = default;

void frmOfertas::marca() {
    if (!mostrando_) marca_modificado();
}

// Expects an index from 2 to 5; both quantity boxes, 4 and 5, fall to the last branch.
void frmOfertas::elige_tipo(int indice) {
    if (indice == Campo::Importe) optImporte->setChecked(true);
    else if (indice == Campo::Descuento) optDto->setChecked(true);
    else optCantidades->setChecked(true);
}

void frmOfertas::limpia_todo() {
    VentanaCamposNumerados::limpia_todo();
    // The earlier value is put back rather than false, so a call made while a record is being
    // shown does not end that state too soon.
    const bool antes = mostrando_;
    mostrando_ = true;
    optImporte->setChecked(true);
    mostrando_ = antes;
}

void frmOfertas::habilita_todo(bool activo) {
    VentanaCamposNumerados::habilita_todo(activo);
    for (QWidget* w : std::initializer_list<QWidget*>{optImporte, optDto, optCantidades, chkValidez,
                                                      chkDiaSemana})
        w->setEnabled(activo);
    // The dates and the weekday follow their own check boxes, so enabling the form does not open
    // boxes whose option is off.
    if (activo) {
        campo(Campo::Desde)->setEnabled(chkValidez->isChecked());
        campo(Campo::Hasta)->setEnabled(chkValidez->isChecked());
        comDiaSemana->setEnabled(chkDiaSemana->isChecked());
    } else {
        comDiaSemana->setEnabled(false);
    }
}

void frmOfertas::muestra_campos(const QVariantMap& fila) {
    const bool antes = mostrando_;
    mostrando_ = true;
    pon_texto(Campo::Codigo, formatea(fila.value(QStringLiteral("Codigo"))));
    pon_texto(Campo::Nombre, formatea(fila.value(QStringLiteral("Nombre"))));
    // No kind is chosen unless the record holds one.
    auto* grupo = optImporte->group();
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted to
    // clear all three. group() is used unchecked: the form must keep these buttons in one
    // QButtonGroup.
    grupo->setExclusive(false);
    for (QRadioButton* o : {optImporte, optDto, optCantidades}) o->setChecked(false);
    grupo->setExclusive(true);
    const QVariant importe = fila.value(QStringLiteral("Importe"));
    const QVariant dto = fila.value(QStringLiteral("Descuento"));
    const QVariant c1 = fila.value(QStringLiteral("Cantidad 1"));
    // Rounds to single precision before formatting, where 5.1999998 and 5.2 are the same value.
    // The amount skips this and stays a double.
    auto simple = [](const QVariant& v) { return QVariant::fromValue(static_cast<float>(v.toDouble())); };
    pon_texto(Campo::Importe, es_cero(importe) ? QString() : formatea(importe.toDouble(), estado().MonedaPrincipal));
    // The kinds are tested in turn and the group is exclusive, so a row with several non-zero
    // values ends on the last: quantities over discount over amount. The first quantity decides
    // for both; if it is 0, the second is not shown either.
    if (!es_cero(importe)) optImporte->setChecked(true);
    pon_texto(Campo::Descuento, es_cero(dto) ? QString() : formatea(simple(dto)));
    if (!es_cero(dto)) optDto->setChecked(true);
    pon_texto(Campo::Cantidad1, es_cero(c1) ? QString() : formatea(simple(c1)));
    pon_texto(Campo::Cantidad2, es_cero(c1) ? QString() : formatea(simple(fila.value(QStringLiteral("Cantidad 2")))));
    if (!es_cero(c1)) optCantidades->setChecked(true);
    const bool validez = fila.value(QStringLiteral("Validez")).toBool();
    // Set before the dates, because its handler may clear and enable their boxes; the texts then
    // go in on top.
    chkValidez->setChecked(validez);
    pon_texto(Campo::Desde, validez ? formatea(fila.value(QStringLiteral("Desde"))) : QString());
    pon_texto(Campo::Hasta, validez ? formatea(fila.value(QStringLiteral("Hasta"))) : QString());
    // Days are stored as 1 to 7 and the list counts from 0, so a stored 3 selects entry 2 and
    // lee_campos turns it back into 3. Any other number clears the check box.
    const int dia = fila.value(QStringLiteral("Dia Semana")).toInt();
    chkDiaSemana->setChecked(dia >= 1 && dia <= 7);
    comDiaSemana->setCurrentIndex(dia >= 1 && dia <= 7 ? dia - 1 : 0);
    mostrando_ = antes;
}

// Only the chosen kind is read from its boxes. With 25 left in the amount box and the discount
// selected, the amount is stored as 0. With no kind selected, all four values are 0.
QVariantMap frmOfertas::lee_campos() const {
    const bool importe = optImporte->isChecked(), dto = optDto->isChecked(),
               cantidades = optCantidades->isChecked();
    const bool validez = chkValidez->isChecked();
    return {{QStringLiteral("Codigo"), a_largo(texto(Campo::Codigo))},
            {QStringLiteral("Nombre"), texto(Campo::Nombre)},
            {QStringLiteral("Importe"), importe ? a_simple(texto(Campo::Importe)) : 0.0},
            {QStringLiteral("Descuento"), dto ? a_simple(texto(Campo::Descuento)) : 0.0},
            {QStringLiteral("Cantidad 1"), cantidades ? a_simple(texto(Campo::Cantidad1)) : 0.0},
            {QStringLiteral("Cantidad 2"), cantidades ? a_simple(texto(Campo::Cantidad2)) : 0.0},
            {QStringLiteral("Validez"), validez},
            {QStringLiteral("Desde"), validez ? fecha_de(texto(Campo::Desde)) : QVariant()},
            {QStringLiteral("Hasta"), validez ? fecha_de(texto(Campo::Hasta)) : QVariant()},
            {QStringLiteral("Dia Semana"),
             chkDiaSemana->isChecked() ? comDiaSemana->currentIndex() + 1 : 0}};
}

// Clearing the check boxes is enough: if one was set, its handler empties the dates or resets the
// weekday.
void frmOfertas::valores_nuevos() {
    chkValidez->setChecked(false);
    chkDiaSemana->setChecked(false);
}

bool frmOfertas::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(Campo::Codigo), etiqueta(Campo::Codigo), windowTitle())) return false;
    if (campo_obligatorio(campo(Campo::Nombre), etiqueta(Campo::Nombre), windowTitle())) return false;
    // A date that is no date stops the save: it would be stored as no date at all.
    if (chkValidez->isChecked())
        for (int i : {Campo::Desde, Campo::Hasta}) {
            try {
                // The result is dropped; the call is made only to see whether it throws.
                a_fecha(texto(i));
            } catch (const ErrorTarnex&) {
                MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion,
                       windowTitle());
                campo(i)->setFocus();
                return false;
            }
        }
    return true;
}

QString frmOfertas::elige_codigo() {
    return busca_en_tabla(entidad().tabla(), QStringLiteral("Codigo"), QStringLiteral("Nombre"), true,
                          QStringLiteral("Nombre"));
}

void frmOfertas::sale_campo(int indice) {
    if (indice >= 2 && indice <= 5) {
        const QString t = texto(indice);
        // In double: an amount of 1.234.567,89 through single precision became 1234567,875.
        if (!t.isEmpty()) pon_texto(indice, formatea(a_simple(t)));
    } else if (indice == Campo::Desde || indice == Campo::Hasta) {
        comprueba_fecha(linea(indice));
    }
}

bool frmOfertas::tecla_campo(int indice, QKeyEvent* e) {
    if (indice == Campo::Codigo && !e->text().isEmpty() && e->text().at(0).isPrint()) {
        QLineEdit* c = linea(Campo::Codigo);
        // Counts what remains once the selection is replaced. With "12" in the box and the 2
        // selected, 2 - 1 = 1 and the key passes; with nothing selected it is swallowed. Keys
        // without printable text, such as Backspace, skip the test.
        if (c->text().size() - c->selectedText().size() >= 2) return true;
    }
    return VentanaCamposNumerados::tecla_campo(indice, e);
}

// The zero timer runs the close from the event loop, after the current call has returned.
void frmOfertas::prepara_alta_rapida() {
    // Without the add right the request ends here: the refusal, then the window goes.
    if (!permiso_usuario(estado().UsuarioActual, derecho_anadir()))
        QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace tarnex
