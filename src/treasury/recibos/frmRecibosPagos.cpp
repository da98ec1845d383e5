/*
 * Shows, creates, edits and deletes the dues of one table, whose kind is fixed once by
 * setNombreDocumento. That call gives the base window its words and its write, delete and
 * numbering functions, builds the form and loads the first record. A row reaches the boxes through
 * muestra_campos and returns through lee_campos, both resting on the conversions of
 * LogicaVencimientos. Saving goes from escribe into a transaction, and the dues writer receives
 * the state, amount and remittance remembered at display time. mostrando_ and SoloLectura hold
 * back the change handlers, and otra_ is set while another company's file is read.
 */
#include "treasury/recibos/frmRecibosPagos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/widgets/CampoIban.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/data/Recordset.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/common/ModeloListaMaestro.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/totales/TotalesNombrados.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_FichaRecibosPagos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace tarnex {

namespace {

// The messages are made by joining pieces, so a kind's name carries its own trailing space: "El "
// + "recibo " + "actual ha sufrido..." The articles are masculine, which suits recibo, cobro and
// pago. The rights C91 to C94 are the same for all kinds.
EntidadMaestro entidad_de(const TipoVencimiento& t, const QString& clave) {
    EntidadMaestro e;
    e.textos = {t.tabla, t.nombre, QStringLiteral("del "), QStringLiteral("un "), QStringLiteral("el "),
                QStringLiteral("mostrado "), QStringLiteral("primer "), QStringLiteral("ultimo "),
                QStringLiteral("nuevo "), clave};
    e.mensaje_modificado = QStringLiteral("El ") + t.nombre +
                           QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.ancho_codigo = 6;
    e.prefijo_log = QStringLiteral("N. ");
    e.derecho_maestros = QStringLiteral("C91");
    e.derecho_anadir = QStringLiteral("C92");
    e.derecho_guardar = QStringLiteral("C93");
    e.derecho_eliminar = QStringLiteral("C94");
    return e;
}

// An unset or empty setting gives the default, so the currency caption is not left blank.
QString texto_moneda(const QString& clave, const QString& defecto) {
    const QString t = GetSetting(QStringLiteral("Opciones"), clave);
    return t.isEmpty() ? defecto : t;
}

// The table and name column a look-up field reads: work, party, cash box, payment method.
std::pair<QString, QString> tabla_de_campo(const TipoVencimiento& t, int indice) {
    // Call it with a look-up index only: every index other than the first three falls to the
    // default and reads the payment methods.
    switch (indice) {
    case caja_vencimiento::Obra: return {QStringLiteral("Obras"), QStringLiteral("Nombre")};
    case caja_vencimiento::Tercero: return {t.tabla_tercero, t.nombre_tercero};
    case caja_vencimiento::Caja: return {QStringLiteral("Cajas"), QStringLiteral("Nombre")};
    default: return {QStringLiteral("Formas de Pago"), QStringLiteral("Nombre")};
    }
}

// Must match the entry of estados_vencimiento letter by letter, because propone_cobro looks for it
// in the state list.
const QString Pagado = QStringLiteral("Pagado");

}  // namespace

// Starts with an empty entity: the table is not known yet, and the form is built only when
// setNombreDocumento arrives.
frmRecibosPagos::frmRecibosPagos(QWidget* parent) : VentanaMaestro(EntidadMaestro{}, parent) {
    setObjectName(QStringLiteral("frmRecibosPagos"));
}

frmRecibosPagos::~frmRecibosPagos() {
    // The fields lose the focus while the window goes: their handlers must not run by then.
    for (QLineEdit* e : std::as_const(campos_)) e->disconnect(this);
    // Null in a window that was never given its document, since construye creates the control.
    if (observaciones_) observaciones_->disconnect(this);
    if (lista_lateral()) lista_lateral()->disconnect(this);
}

void frmRecibosPagos::setNombreDocumento(const QString& nombre) {
    // Only the first call counts. A second one would build the form again over the existing one
    // and connect its handlers anew.
    if (cargada_) return;
    cargada_ = true;
    const auto t = tipo_vencimiento(nombre);
    tipo_ = t.value_or(TipoVencimiento{});
    // Set even when the kind is unknown, so that the title shows the name that was asked for.
    tipo_.tabla = nombre;
    try {
        clave_ = t ? campo_clave_tabla(nombre) : QString();
    } catch (...) {
        clave_.clear();
    }
    // Comes before construye, which reads the entity's texts for the buttons.
    registro().fija_entidad(entidad_de(tipo_, clave_));
    // Dues rows are the dues writer's: it seals a client receipt and refuses one changed outside
    // the program.
    registro().fija_escritor({[this](BaseDatos& bd, const QVariantMap& v, bool nuevo) {
                                  // A stored due marked «Pagado» must stand as it was shown.
                                  std::optional<VencimientoMostrado> mostrado;
                                  // A new due has no earlier state to compare, so the check is
                                  // left out. For a stored one, the three values are those
                                  // muestra_campos kept when the row was displayed, not what the
                                  // boxes hold now.
                                  if (!nuevo) mostrado = VencimientoMostrado{estado_mostrado_, importe_mostrado_, remesa_vista_};
                                  guarda_vencimiento(bd, tipo_.tabla, v, nuevo, mostrado);
                              },
                              [this](BaseDatos& bd, const QVariant& numero) {
                                  // As the user was told of it before the deletion.
                                  AceptaRecibosEnBanco acepta(std::exchange(en_banco_aceptados_, {}));
                                  // The accepted receipts were moved out of the member just above,
                                  // so one "Si" covers one deletion, and the next has to ask
                                  // again. `acepta` lives until the end of this block and so
                                  // covers this call.
                                  elimina_vencimiento(bd, tipo_.tabla, numero);
                              },
                              // After every number given, a deleted due's included.
                              [this](BaseDatos& bd) { return QString::number(numero_vencimiento_siguiente(bd, tipo_.tabla)); }});
    // The form is built before the kind is tested, so an unknown table still leaves a window with
    // its title behind the error message.
    construye();
    if (!t) {
        muestra_error(ErrorTarnex(3078, QStringLiteral("No se encuentra la tabla '%1'.").arg(nombre)));
        carga_fallida();
        return;
    }
    if (!carga_inicial()) return;
    muestra_registro();
}

void frmRecibosPagos::construye() {
    setWindowTitle(tipo_.tabla);
    texto_secundaria_ = texto_moneda(QStringLiteral("TextoMonedaSecundaria"), QStringLiteral("Pesetas"));
    texto_principal_ = texto_moneda(QStringLiteral("TextoMonedaPrincipal"), QStringLiteral("Euros"));

    BotonRegistro remesa_b{QStringLiteral("3"), QStringLiteral("&Remesa"), 61,
                           QStringLiteral("Emisión para Banco (Ctrl+9)"), [this] { remesa(); }, true};
    std::vector<BotonRegistro> otros;
    // Of the six kinds, only customer receipts go to the bank, so the others get no such button.
    if (tipo_.es_recibo()) otros.push_back(remesa_b);
    std::vector<BotonRegistro> b = botones_registro(otros);
    for (BotonRegistro& x : b) {
        if (x.orden == OrdenRegistro::Cancelar) x.ayuda = QStringLiteral("Cancelar (F10, Ctrl+C)");
        if (x.orden == OrdenRegistro::Ultimo) x.ayuda = entidad().ayuda_ultimo;
    }
    VentanaRegistro::construye_ribbon(grupos_registro(), b);

    ficha_ = new QWidget;
    Ui::FichaRecibosPagos ui;
    ui.setupUi(ficha_);
    restaura_nombres_indexados(ficha_);
    titulo_ = ui.etiCampo_4_;
    titulo_->setText(tipo_.tabla);
    QFont f = titulo_->font();
    f.setBold(true);
    titulo_->setFont(f);
    cmdCalculoIban = ui.cmdCalculoIban;
    connect(cmdCalculoIban, &QPushButton::clicked, this, [this] { calcula_iban(); });
    // The number in a control's name becomes its key in these maps, and for the boxes that key is
    // the caja_vencimiento index. Renumbering a control in the form therefore changes which column
    // it shows and saves.
    for (const auto& [i, e] : controles_indexados<QLineEdit>(ficha_, QStringLiteral("bdCampo"))) campos_[i] = e;
    for (const auto& [i, e] : controles_indexados<QLabel>(ficha_, QStringLiteral("etiCampo"))) etiquetas_[i] = e;
    for (const auto& [i, e] : controles_indexados<QLabel>(ficha_, QStringLiteral("etiNombre"))) nombres_[i] = e;
    acepta_iban_completo({campos_[caja_vencimiento::Iban], campos_[caja_vencimiento::Entidad], campos_[caja_vencimiento::Sucursal], campos_[caja_vencimiento::DC], campos_[caja_vencimiento::Cuenta]}, ui.etiCampo_54_->text());
    for (const auto& [i, e] : controles_indexados<QToolButton>(ficha_, QStringLiteral("btnBuscar"))) buscar_[i] = e;
    observaciones_ = ui.bdCampo_22_;
    comEstado = ui.comEstado;
    chkContabilizado = ui.chkContabilizado;
    chkNegociado = ui.chkNegociado;
    btnVer = ui.btnVer;
    fila_forma_pago_ = ui.filaFormaPago;
    fila_negociacion_ = ui.filaNegociacion;
    // The captions that name the kind.
    etiquetas_[0]->setText(tipo_.clave_nominal + QLatin1Char(':'));
    etiquetas_[2]->setText(tipo_.campo_tercero + QLatin1Char(':'));
    etiquetas_[80]->setText(tipo_.etiqueta_origen);
    buscar_[caja_vencimiento::Tercero]->setToolTip(tipo_.ayuda_buscar);
    // textEdited fires for typing and not for setText, so loading a record does not mark it
    // modified. Code that changes a box by itself has to call cambio_control.
    for (QLineEdit* e : std::as_const(campos_))
        connect(e, &QLineEdit::textEdited, this, [this] { cambio_control(); });
    // Runs after the captions have received the kind's words, because the text is copied and would
    // not follow a later change.
    for (QLabel* l : ficha_->findChildren<QLabel*>())
        if (QWidget* b = l->buddy()) b->setAccessibleName(l->text());
    for (QLabel* n : std::as_const(nombres_)) n->setMinimumWidth(160);
    nombres_[caja_vencimiento::Importe]->setMinimumWidth(0);
    nombres_[caja_vencimiento::Importe]->setAccessibleName(QStringLiteral("Moneda:"));
    for (auto i = buscar_.cbegin(); i != buscar_.cend(); ++i) {
        const int indice = i.key();
        // Caption 2 holds the party's name for this kind, so the work button, whose index is also
        // 2, takes its name from caption 10.
        i.value()->setAccessibleName(indice == caja_vencimiento::Tercero ? tipo_.ayuda_buscar : etiquetas_.value(indice == 2 ? 10 : indice)->text());
        connect(i.value(), &QToolButton::clicked, this, [this, indice] {
            if (SoloLectura) return;
            const auto [tabla, col] = tabla_de_campo(tipo_, indice);
            const QString c = busca_en_tabla(tabla, QStringLiteral("Codigo"), col, false);
            if (c.isEmpty()) return;
            campos_[indice]->setText(c);
            // The mark comes before sale_tercero, which brings the bank data of a stored due only
            // once it counts as modified.
            cambio_control();
            if (indice == caja_vencimiento::Tercero) sale_tercero();
            else nombre_de(indice);
        });
    }
    // Keeps the number to digits, since it is read as an integer when the due is saved. An empty
    // text is allowed, because a cleared box has to be valid.
    campos_[caja_vencimiento::Numero]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    comEstado->addItems(estados_vencimiento());
    comEstado->setAccessibleName(QStringLiteral("Estado:"));
    connect(comEstado, &QComboBox::activated, this, [this] { cambio_control(); });
    for (QCheckBox* c : {chkContabilizado, chkNegociado})
        connect(c, &QCheckBox::clicked, this, [this, c] {
            // By the time of the click the box has already changed, so in read-only mode it is
            // turned back. setChecked emits no clicked, so this does not call itself.
            if (SoloLectura) c->setChecked(!c->isChecked());
            else cambio_control();
        });
    connect(btnVer, &QPushButton::clicked, this, [this] { ver_origen(); });
    connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when the program sets the text; the focus test lets through what
        // the user types.
        if (observaciones_->hasFocus()) cambio_control();
    });

    // Leaving a field: names, dates, the party's bank data, a new payment method.
    for (int i : {caja_vencimiento::Obra, caja_vencimiento::Caja}) connect(campos_[i], &QLineEdit::editingFinished, this, [this, i] { nombre_de(i); });
    connect(campos_[caja_vencimiento::Tercero], &QLineEdit::editingFinished, this, [this] { sale_tercero(); });
    connect(campos_[caja_vencimiento::FormaPago], &QLineEdit::editingFinished, this, [this] {
        // isModified is true only after typing, so a code set by the program is not checked here.
        if (SoloLectura || mostrando_ || !campos_[caja_vencimiento::FormaPago]->isModified()) return;
        // Cleared before the check, because Enter and the later loss of focus both emit
        // editingFinished, and the second must find nothing left to do.
        campos_[caja_vencimiento::FormaPago]->setModified(false);
        comprueba_codigo(campos_[caja_vencimiento::FormaPago], caja_vencimiento::FormaPago, nombres_[caja_vencimiento::FormaPago], QStringLiteral("Formas de Pago"),
                         QStringLiteral("Nombre"), true);
    });
    for (int i : {caja_vencimiento::FechaLibramiento, caja_vencimiento::Vencimiento, caja_vencimiento::FechaNegociacion})
        connect(campos_[i], &QLineEdit::editingFinished, this, [this, i] {
            // Tests the dates the user typed; those placed by muestra_campos or valores_nuevos go
            // unchecked.
            if (!mostrando_ && campos_[i]->isModified()) comprueba_fecha(campos_[i]);
        });
    connect(campos_[caja_vencimiento::Numero], &QLineEdit::editingFinished, this, [this] {
        // Only a new due can collide here. When the number typed is already stored, the window
        // goes to that due instead of waiting for the save to refuse it.
        if (!Creando || campos_[caja_vencimiento::Numero]->text().isEmpty()) return;
        try {
            if (registro().existe(clave(campos_[caja_vencimiento::Numero]->text()))) va_a_codigo_existente(campos_[caja_vencimiento::Numero]->text());
        } catch (...) {
            muestra_error();
        }
    });

    // The list: number, amount, party (code and name, looked up in its table) and due date;
    // a click on a heading sorts by that column, then the other way.
    ui.lvLista->setAccessibleName(QStringLiteral("Lista (F12)"));
    const QString sin_nombre = QStringLiteral("NombreTercero");
    usa_lista_lateral(
        ui.lvLista, {QStringLiteral("Nº"), QStringLiteral("Importe"), tipo_.campo_tercero, QStringLiteral("Vencimiento")},
        [this, sin_nombre](const QVariantMap& fila) {
            const int moneda = fila.value(QStringLiteral("Moneda")).toInt() == 1 ? formato::Pesetas : formato::Euros;
            const QVariant tercero = fila.value(tipo_.campo_tercero);
            const QVariant nombre = fila.value(sin_nombre);
            return QStringList{formatea(fila.value(QStringLiteral("Importe")), moneda),
                               formatea(tercero.isNull() ? QVariant() : QVariant(tercero.toLongLong())) +
                                   QStringLiteral(". ") +
                                   (nombre.isNull() ? QStringLiteral(" ¡¡ NO EXISTE !! ") : formatea(nombre)),
                               formatea(fila.value(QStringLiteral("Vencimiento")).toDate())};
        },
        true);
    // The last argument is the key under which the row function above looks for the party's name,
    // so both must use the same constant.
    ajusta_lista_lateral({QStringLiteral("Importe"), tipo_.campo_tercero, QStringLiteral("Vencimiento")},
                         tipo_.tabla_tercero, tipo_.campo_tercero, tipo_.nombre_tercero, sin_nombre);
    // Column 1 is the amount, as column 0 is the number.
    modelo_lateral()->alinea_derecha(1);
    ordena_lista_lateral();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(widget_ribbon());
    v->addWidget(pagina_desplazable(ficha_), 1);

    // Hidden rather than removed: the boxes of these rows still exist, so the loops over campos_
    // need no exception for them.
    fila_negociacion_->setVisible(tipo_.negociacion);
    fila_forma_pago_->setVisible(tipo_.forma_pago);
    setMinimumSize(900, 600);
    resize(1200, 720);
}

// --- The record ------------------------------------------------------------------------------

TextosCampos frmRecibosPagos::textos() const {
    // The remarks are a multi-line control outside campos_, so they are added by hand; without
    // that line each save would empty them.
    TextosCampos c;
    for (auto i = campos_.cbegin(); i != campos_.cend(); ++i) c[i.key()] = i.value()->text();
    c[caja_vencimiento::Observaciones] = observaciones_->toPlainText();
    return c;
}

void frmRecibosPagos::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    // Lowers the flag on every way out, an exception included. Left raised, it would make the
    // window ignore all later edits.
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{mostrando_};
    const TextosCampos c = textos_de_fila(tipo_, fila);
    campos_[caja_vencimiento::Numero]->setText(formatea(fila.value(clave_)));
    // Kept because no box holds the currency code; lee_campos gives it back on saving, so an
    // edited peseta due stays in pesetas.
    moneda_ = static_cast<qint16>(fila.value(QStringLiteral("Moneda")).toInt());
    pagado_el_ = tipo_.campo_pagado.isEmpty() ? QVariant() : fila.value(tipo_.campo_pagado);
    nombres_[caja_vencimiento::Importe]->setText(moneda_ == 1 ? texto_secundaria_ : texto_principal_);
    for (auto i = c.cbegin(); i != c.cend(); ++i) {
        if (i.key() == caja_vencimiento::Observaciones) observaciones_->setPlainText(i.value());
        else if (QLineEdit* e = campos_.value(i.key())) e->setText(i.value());
    }
    // Covers the boxes that the row had no text for as well, so leaving them does not start a
    // check.
    for (QLineEdit* e : std::as_const(campos_)) e->setModified(false);
    const QString estado = fila.value(QStringLiteral("Estado")).toString();
    // From here to the remittance, what the user sees is recorded for the writer to compare on
    // saving. It must come from the row and not from the controls, which the user may change.
    estado_mostrado_ = estado;
    importe_mostrado_ = fila.value(QStringLiteral("Importe"));
    // 0 stands for no remittance seen. It stays so for the other kinds, for another company's file
    // and when the look-up fails.
    remesa_vista_ = 0;
    if (tipo_.es_recibo() && !otra_) {
        try {
            const auto y = recibos_ya_remesados({fila.value(clave_).toInt()});
            if (!y.empty()) remesa_vista_ = y.front().id;
        } catch (const std::exception&) {
            // Unread, any file that carried it counts as new when it is collected.
        }
    }
    // A state the list does not offer is shown as stored, not lost on the next save; no state
    // shows none (the first item would read "Pagado" for a due nobody paid).
    if (!estado.isEmpty() && comEstado->findText(estado) < 0) comEstado->addItem(estado);
    comEstado->setCurrentIndex(estado.isEmpty() ? -1 : comEstado->findText(estado));
    chkContabilizado->setChecked(fila.value(QStringLiteral("contabilidado")).toBool());
    chkNegociado->setChecked(tipo_.negociacion && fila.value(QStringLiteral("Negociado")).toBool());
    for (int i : {caja_vencimiento::Obra, caja_vencimiento::Tercero, caja_vencimiento::Caja, caja_vencimiento::FormaPago}) nombre_de(i);
    // Sets the reference for sale_tercero: only a code different from this one brings new bank
    // data.
    tercero_mostrado_ = campos_[caja_vencimiento::Tercero]->text();
}

void frmRecibosPagos::nombre_de(int indice) {
    QLabel* n = nombres_.value(indice);
    QLineEdit* e = campos_.value(indice);
    if (!n || !e) return;
    // An empty code clears the name, so the label never keeps that of the previous record.
    if (e->text().isEmpty()) {
        n->clear();
        return;
    }
    const auto [tabla, col] = tabla_de_campo(tipo_, indice);
    if (!otra_) {
        n->setText(descripcion_codigo(tabla, a_largo(e->text()), col, false, true));
        return;
    }
    // Another company's due names what that company's own file holds.
    try {
        // Table and column come from tabla_de_campo and are put into the text, while the code
        // typed goes as a parameter.
        auto rs = otra_->OpenRecordset(QStringLiteral("SELECT [%1] FROM [%2] WHERE [Codigo] = ?").arg(col, tabla),
                                       TipoRecordset::Dinamico, {a_largo(e->text())});
        n->setText(rs->Eof() ? QStringLiteral(" ¡¡ NO EXISTE !! ") : formatea(rs->valor(0)));
    } catch (const std::exception&) {
        // A failed read only blanks the label, so one missing table does not stop the due from
        // being shown.
        n->clear();
    }
}

void frmRecibosPagos::sale_tercero() {
    nombre_de(caja_vencimiento::Tercero);
    const QString codigo = campos_[caja_vencimiento::Tercero]->text();
    // The party's bank data come only with a changed code: tabbing through keeps the account.
    if (SoloLectura || mostrando_ || codigo == tercero_mostrado_) return;
    // Noted before the tests below, so the same code is not handled again the next time the box
    // loses the focus.
    tercero_mostrado_ = codigo;
    if (codigo.isEmpty() || (!Creando && !Modificado)) return;
    try {
        const TextosCampos b = datos_bancarios_tercero(tipo_, a_largo(codigo));
        // An unknown party brings nothing and keeps the bank data on screen; the name label
        // already tells that it does not exist.
        if (b.isEmpty()) return;
        for (auto i = b.cbegin(); i != b.cend(); ++i)
            if (QLineEdit* e = campos_.value(i.key())) e->setText(i.value());
    } catch (...) {
        muestra_error();
    }
}

QVariantMap frmRecibosPagos::lee_campos() const {
    // A new due is in its document's currency, else the company's; a stored one keeps its own.
    const qint16 moneda = Creando ? static_cast<qint16>(moneda_o_principal(Moneda)) : moneda_;
    QVariantMap v = valores_de_textos(tipo_, clave_, textos(), comEstado->currentText(),
                                      chkContabilizado->isChecked(), chkNegociado->isChecked(), moneda);
    // Set only when creating and only when true. Otherwise the column is absent from the values,
    // so an edit says nothing about it.
    if (Creando && Rectificativa) v[QStringLiteral("Rectificativa")] = true;
    // A due marked paid keeps the day it was paid: the one stored, else today.
    if (!tipo_.campo_pagado.isEmpty() && comEstado->currentText() == QLatin1String("Pagado")) {
        // A due paid on 3 March and edited on 10 March keeps 3 March; one marked paid for the
        // first time on 10 March gets that day. With any other state the column is left out of the
        // values.
        const QDate guardada = Creando ? QDate() : pagado_el_.toDate();
        v[tipo_.campo_pagado] = guardada.isValid() ? guardada : hoy();
    }
    return v;
}

void frmRecibosPagos::valores_nuevos() {
    nombres_[caja_vencimiento::Importe]->setText(moneda_o_principal(Moneda) == 1 ? texto_secundaria_ : texto_principal_);
    const QString dia = formatea(hoy());
    campos_[caja_vencimiento::FechaLibramiento]->setText(dia);
    campos_[caja_vencimiento::Vencimiento]->setText(dia);
    const QString inicial = estado().EstadoInicialRecibos;
    if (!inicial.isEmpty() && comEstado->findText(inicial) < 0) comEstado->addItem(inicial);
    // findText gives -1 when no initial state is configured, and max turns that into the first
    // entry, so a new due always shows a state.
    comEstado->setCurrentIndex(std::max(0, comEstado->findText(inicial)));
    // With no reference code, the first party typed counts as a change and brings its bank data.
    tercero_mostrado_.clear();
    campos_[caja_vencimiento::Numero]->setFocus();
}

// A due has no name of its own, so its amount takes that place.
QString frmRecibosPagos::nombre_en_pantalla() const { return campos_[caja_vencimiento::Importe]->text(); }

QString frmRecibosPagos::codigo_en_pantalla() const { return campos_[caja_vencimiento::Numero]->text(); }

bool frmRecibosPagos::comprueba_obligatorios(bool) {
    // The number is asked for only when creating; the due date is required on every save.
    if (Creando && campo_obligatorio(campos_[caja_vencimiento::Numero], etiquetas_[0], windowTitle())) return false;
    return !campo_obligatorio(campos_[caja_vencimiento::Vencimiento], etiquetas_[6], windowTitle());
}

bool frmRecibosPagos::escribe(bool nuevo) {
    // Read once, before any question is put, so the values written and those given to the list
    // afterwards are the same.
    const QVariantMap valores = lee_campos();
    try {
        // A new amount on a receipt the bank holds: the user is told and decides.
        if (!escribe_aceptando_recibos_en_banco(windowTitle(), [&] { escribe_en_transaccion(valores, nuevo); }))
            return false;
    } catch (const RecibosAlterados& r) {
        MsgBox(r.texto(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        return false;
    } catch (const NumeroVencimientoTomado& r) {
        MsgBox(r.texto(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        // The number it proposes is on screen, the rest as typed.
        campos_[caja_vencimiento::Numero]->setText(QString::number(r.propuesto()));
        return false;
    } catch (const Rechazo& r) {
        // Past the document's total, or overtaken by another workstation.
        MsgBox(r.texto(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    // Reached only after a completed write, so a refused save leaves the list as it was.
    lista_guardado(valores);
    return true;
}

void frmRecibosPagos::escribe_en_transaccion(const QVariantMap& valores, bool nuevo) {
    // The note of the return and the write of the due stand or fall together: confirma is reached
    // only if neither throws. Without this, a refused save could leave a return noted for a
    // receipt that never changed.
    Transaccion t(base_datos_empresa());
    // A client receipt put back to "Pendiente" after a remittance was returned, and may go to
    // the bank again; the write itself (and its seal) is the dues writer's.
    if (tipo_.es_recibo() && !nuevo)
        anota_devoluciones({valores.value(clave_).toInt()}, valores.value(QStringLiteral("Estado")).toString());
    registro().guarda(valores, nuevo, std::nullopt);
    t.confirma();
}

bool frmRecibosPagos::confirma_eliminacion_adicional(const QString& codigo) {
    // Drops an acceptance left by an earlier deletion that did not go ahead, so it cannot cover
    // another receipt.
    en_banco_aceptados_.clear();
    if (!tipo_.es_recibo()) return true;
    // Asked before the deletion's hold; its writer judges again what the bank holds then.
    try {
        exige_recibos_fuera_del_banco(base_datos_empresa(), {codigo.toInt()}, kBorraReciboEnBanco);
    } catch (const RecibosEnBanco& r) {
        if (MsgBox(pregunta_recibos_en_banco(r), Botones::SiNo, Icono::Pregunta, windowTitle()) != Respuesta::Si)
            return false;
        // Kept only after "Si"; the deletion function given in setNombreDocumento takes it from
        // here.
        en_banco_aceptados_ = r.recibos();
    }
    return true;
}

bool frmRecibosPagos::borra() {
    try {
        // Only these two refusals are handled here, with a message that the receipt remains; any
        // other exception goes on to the caller.
        return VentanaMaestro::borra();
    } catch (const RecibosAlterados& r) {
        // Changed outside the program: it stays, and says what it holds.
        MsgBox(r.texto() + QStringLiteral("\nNo se ha eliminado el recibo."), Botones::Aceptar, Icono::Exclamacion,
               windowTitle());
        return false;
    } catch (const RecibosEnBanco& r) {
        // Carried by another workstation's file since the question.
        MsgBox(r.texto() + QStringLiteral("\nNo se ha eliminado el recibo."), Botones::Aceptar, Icono::Exclamacion,
               windowTitle());
        return false;
    }
}

void frmRecibosPagos::limpia_pestana_general() {
    // clear, setCurrentIndex and setChecked emit none of the user signals connected in construye,
    // so emptying the form does not mark it modified.
    for (QLineEdit* e : std::as_const(campos_)) e->clear();
    observaciones_->clear();
    for (QLabel* n : std::as_const(nombres_)) n->clear();
    comEstado->setCurrentIndex(0);
    chkNegociado->setChecked(false);
    chkContabilizado->setChecked(false);
}

void frmRecibosPagos::limpia_todo() { limpia_pestana_general(); }

void frmRecibosPagos::habilita_todo(bool activo) {
    for (QLineEdit* e : std::as_const(campos_))
        if (e != campos_[caja_vencimiento::Numero]) e->setEnabled(activo);
    observaciones_->setEnabled(activo);
    for (QLabel* n : std::as_const(nombres_)) n->setEnabled(activo);
    for (QToolButton* b : std::as_const(buscar_)) b->setEnabled(activo);
}

void frmRecibosPagos::cambio_control() {
    // The single gate for changes: the controls report here, and nothing counts while a record is
    // being displayed or the window is read-only.
    if (mostrando_ || SoloLectura) return;
    marca_modificado();
}

void frmRecibosPagos::rellenaCampo(int indice, const QString& texto) {
    // An index with no box is ignored, and the due is then not marked as modified.
    if (indice == caja_vencimiento::Observaciones) observaciones_->setPlainText(texto);
    else if (QLineEdit* e = campos_.value(indice)) e->setText(texto);
    else return;
    cambio_control();
    // Runs after the mark, so a party code filled in from outside brings its bank data just as a
    // typed one does.
    if (indice == caja_vencimiento::Tercero) sale_tercero();
    else if (nombres_.contains(indice)) nombre_de(indice);
}

// --- Commands of its own ---------------------------------------------------------------------

void frmRecibosPagos::propone_cobro() {
    // Does nothing for a due that is not stored yet or already shows as paid, so the question
    // below is not asked needlessly.
    if (SoloLectura || Creando || !HayRegistros || comEstado->currentText() == Pagado) return;
    if (tipo_.es_recibo()) {
        try {
            const std::vector<ReciboRemesado> y = recibos_ya_remesados({campos_[caja_vencimiento::Numero]->text().toInt()});
            if (!y.empty() &&
                MsgBox(QStringLiteral("Este recibo ya lo llevó al banco un fichero y no consta como devuelto:\n") +
                           lista_recibos_remesados(y) +
                           QStringLiteral("\nEl banco se lo cargará al cliente: si lo cobra también aquí, lo pagará dos "
                                          "veces.\n¿Desea marcarlo «Pagado» igualmente?"),
                       Botones::SiNo, Icono::Pregunta, windowTitle()) != Respuesta::Si)
                return;
        } catch (...) {
            muestra_error();
            // If the remittances cannot be read, the proposal is dropped: the user could not be
            // warned that the bank will also charge the receipt.
            return;
        }
    }
    const int i = comEstado->findText(Pagado);
    if (i < 0) return;
    // Only the screen changes. The due is paid once the user saves, and lee_campos then adds the
    // paid date.
    comEstado->setCurrentIndex(i);
    cambio_control();
}

QString frmRecibosPagos::texto_no_encontrado(const QString& codigo) const {
    return QStringLiteral("No se encontró el ") + tipo_.nombre + QStringLiteral(" con número ") + codigo;
}

bool frmRecibosPagos::puede_imprimir() {
    MsgBox(QStringLiteral("No existe ninguna ") + tipo_.nombre + QStringLiteral("activa.") +
               QLatin1Char('\n') + QStringLiteral("Debe de guardar la ") + tipo_.nombre +
               QStringLiteral("que se está creando."),
           Botones::Aceptar, Icono::Informacion, windowTitle());
    return false;
}

void frmRecibosPagos::imprime_registro() {
    try {
        // Held by the pointer until it is shown, so an exception while setting its properties
        // destroys the window. release then hands it over to muestra_ventana.
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmImprimirDocumentos")));
        if (!w) return;
        fija_propiedad(w.get(), QStringLiteral("Tabla"), tipo_.tabla);
        fija_propiedad(w.get(), QStringLiteral("CodigoRegistro"), campos_[caja_vencimiento::Numero]->text());
        muestra_ventana(w.release(), true);
    } catch (...) {
        muestra_error();
    }
}

void frmRecibosPagos::remesa() {
    // Tested here too, so the command does nothing in read-only mode or for another kind, however
    // it is reached.
    if (SoloLectura || !tipo_.es_recibo()) return;
    try {
        QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmEtiquetas"));
        if (!w) return;
        fija_propiedad(w, QStringLiteral("Tabla"), tipo_.tabla);
        muestra_ventana(w, false);
    } catch (...) {
        muestra_error();
    }
}

void frmRecibosPagos::calcula_iban() {
    if (SoloLectura) return;
    const auto pais = mensajes().pide_texto(QStringLiteral("Codigo Del pais España = ES"),
                                            QStringLiteral("Calculo IBAN"), QStringLiteral("ES"), false);
    // Cancel, or no country, leaves the IBAN as it was.
    if (!pais || pais->trimmed().isEmpty()) return;
    // Uses the account as it stands in the boxes, saved or not, so a corrected digit counts at
    // once.
    const QString iban = CalcularIBAN(cuenta_de_textos(textos()), *pais);
    // The same result leaves the due unmarked, so the user is not asked to save a change that did
    // not happen.
    if (iban == campos_[caja_vencimiento::Iban]->text()) return;
    campos_[caja_vencimiento::Iban]->setText(iban);
    cambio_control();
}

void frmRecibosPagos::ver_origen() {
    // Without a counter there is no source document to open.
    if (campos_[caja_vencimiento::Contador]->text().isEmpty()) return;
    // The two boxes are joined again into the stored number: "12" and "00345" open document
    // 1200345.
    const QString codigo = QString::number(numero_origen(campos_[caja_vencimiento::Serie]->text(), campos_[caja_vencimiento::Contador]->text()));
    abrir_formulario(tipo_.ventana_origen, codigo, tipo_.documento_origen, FicheroMDB);
}

bool frmRecibosPagos::tecla_propia(QKeyEvent* e) {
    // Keeps only these three modifiers, so Ctrl+9 on the numeric keypad, which adds a flag of its
    // own, also matches.
    const auto m = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_9 && m == Qt::ControlModifier && tipo_.es_recibo()) {
        pulsa_boton(QStringLiteral("&Remesa"));
        return true;
    }
    if (e->key() == Qt::Key_F12 && m == Qt::NoModifier) {
        // F12 goes both ways: from the list to the amount box, and from anywhere else to the list.
        if (lista_lateral()->hasFocus()) campos_[caja_vencimiento::Importe]->setFocus();
        else lista_lateral()->setFocus();
        return true;
    }
    return false;
}

// --- Another company's dues, read-only --------------------------------------------------------

void frmRecibosPagos::abre_solo_lectura(const QString& ruta) {
    // Kept here as well as in the record's own access, because nombre_de and the side list read
    // from it directly.
    otra_ = BaseDatos::abre(ruta, true);
    registro().abre_en(otra_);
}

void frmRecibosPagos::entra_solo_lectura_si_pide() {
    // Two entry points call this, so the second test stops the file from being opened again once
    // the window is read-only.
    if (FicheroMDB.isEmpty() || SoloLectura) return;
    entra_solo_lectura(FicheroMDB);
    HayRegistros = registro().hay_registros();
    // habilita_todo does not reach these four controls, so they are disabled by hand.
    for (QWidget* w : std::initializer_list<QWidget*>{comEstado, chkContabilizado, chkNegociado, cmdCalculoIban})
        w->setEnabled(false);
    try {
        if (otra_) carga_lista_lateral(*otra_);
    } catch (...) {
        // A list that fails to load is reported, but the record is still shown below.
        muestra_error();
    }
    if (HayRegistros) carga_registro();
    estado_ribbon();
}

bool frmRecibosPagos::antes_de_buscar_codigo() {
    try {
        entra_solo_lectura_si_pide();
        return true;
    } catch (...) {
        muestra_error();
        // False tells the caller that the other file could not be opened, so the code must not be
        // searched for in this company's dues.
        return false;
    }
}

void frmRecibosPagos::otras_peticiones() {
    try {
        // The same entry for requests that bring no code to search for; a failure is shown and
        // goes no further.
        entra_solo_lectura_si_pide();
    } catch (...) {
        muestra_error();
    }
}

}  // namespace tarnex
