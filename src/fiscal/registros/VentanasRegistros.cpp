/*
 * Builds the windows for invoice series, user accesses, stored document versions and checked
 * operations, and registers them by name. The series form plugs into VentanaMaestro: its overrides
 * move values between the widgets and a map keyed by column, and its save hook clears marks on
 * other series. The log windows share one cycle: the constructor stores its widgets, calls prepara
 * and then carga, which empties the list, queries the company database with the current filters
 * and hands the finished rows to llena. prepara has to come before the first carga, because it
 * creates the model that llena fills.
 */
#include "fiscal/registros/VentanasRegistros.h"

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "fiscal/registros/ConsultasRegistros.h"
#include "ui_FrmHistoricoEntrada.h"
#include "ui_FrmHistoricoLey.h"
#include "ui_frmHistoricoLeyVisor.h"
#include "ui_frmSerieFacturas.h"
#include "ui_historicoHash.h"
#include "ui/controls/ModeloTextos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

namespace tarnex {

namespace {

// Describes the series table to the generic master form, which the constructor passes on to
// VentanaMaestro.
EntidadMaestro entidad_series() {
    EntidadMaestro e;
    // These strings are taken by position, so moving one changes its role. The first is the table
    // and the last the key column that guarda_adicional also names in its updates.
    e.textos = {QStringLiteral("SeriesFacturacion"), QStringLiteral("serie "), QStringLiteral("de la "),
                QStringLiteral("una "), QStringLiteral("la "), QStringLiteral("mostrada "),
                QStringLiteral("primera "), QStringLiteral("ultima "), QStringLiteral("nueva "),
                QStringLiteral("SerieE")};
    e.mensaje_modificado =
        QStringLiteral("La serie actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // Series codes are text, so they are never to be treated as numbers when compared or proposed.
    e.codigo_numerico = false;
    e.ancho_codigo = 6;
    e.derecho_maestros = e.derecho_anadir = e.derecho_guardar = e.derecho_eliminar = QStringLiteral("C51");
    return e;
}

// In Qt patterns MM is the month and mm the minutes. An invalid date gives an empty text, so its
// cell stays blank.
QString texto_fecha(const QDateTime& f) {
    return f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString importe(double v) {
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(v, 'f', 2);
}

}  // namespace

// --- invoice series ----------------------------------------------------------------------

frmSerieFacturas::frmSerieFacturas(QWidget* padre) : VentanaMaestro(entidad_series(), padre) {
    setObjectName(QStringLiteral("frmSerieFacturas"));
    // The Ui object holds just pointers. setupUi hangs the widgets under this window, which owns
    // them, so the local can go while the members copied from it stay valid. The other windows
    // here rely on the same.
    Ui::frmSerieFacturas ui;
    ui.setupUi(this);
    txtSerie = ui.txtSerie;
    txtDescripcion = ui.txtDescripcion;
    cboDocumento = ui.cboDocumento;
    chkPredeterminada = ui.chkPredeterminada;
    chkRectificativas = ui.chkRectificativas;
    construye_ribbon({});
    // The ribbon has to be built before this line, and index 0 puts it above the rest of the
    // layout.
    ui.capaVentana->insertWidget(0, widget_ribbon());
    // textEdited, activated and clicked fire on user action and not on setText, setCurrentIndex or
    // setChecked, so muestra_campos can fill the form without marking it as modified. txtSerie is
    // not wired: typing a code does not count as a change to the record.
    for (QLineEdit* e : {txtDescripcion})
        connect(e, &QLineEdit::textEdited, this, [this] { marca_modificado(); });
    connect(cboDocumento, &QComboBox::activated, this, [this] { marca_modificado(); });
    connect(chkPredeterminada, &QCheckBox::clicked, this, [this] { marca_modificado(); });
    connect(chkRectificativas, &QCheckBox::clicked, this, [this] { marca_modificado(); });
    mensajes().puntero(Puntero::Normal);
    // The overrides below use the widget pointers without testing them, so the pointers must be
    // set before the base class starts loading.
    carga_inicial();
}

// A column missing from the row reads as an empty text or as false, so a partial row still
// overwrites what the previous record left in the widgets.
void frmSerieFacturas::muestra_campos(const QVariantMap& fila) {
    txtSerie->setText(fila.value(QStringLiteral("SerieE")).toString());
    txtDescripcion->setText(fila.value(QStringLiteral("Descripcion")).toString());
    const int i = cboDocumento->findText(fila.value(QStringLiteral("Documento")).toString());
    // findText gives -1 for a kind that is not in the combo; the first entry is then shown, and
    // lee_campos would return that entry.
    cboDocumento->setCurrentIndex(i < 0 ? 0 : i);
    chkPredeterminada->setChecked(fila.value(QStringLiteral("Predeterminada")).toBool());
    chkRectificativas->setChecked(fila.value(QStringLiteral("Rectificativas")).toBool());
}

// The keys are the column names muestra_campos reads, so a new field has to be added to both. The
// code is trimmed as in comprueba_obligatorios, so what is tested is what is returned.
QVariantMap frmSerieFacturas::lee_campos() const {
    return {{QStringLiteral("SerieE"), txtSerie->text().trimmed()},
            {QStringLiteral("Descripcion"), txtDescripcion->text()},
            {QStringLiteral("Documento"), cboDocumento->currentText()},
            {QStringLiteral("Predeterminada"), chkPredeterminada->isChecked()},
            {QStringLiteral("Rectificativas"), chkRectificativas->isChecked()}};
}

void frmSerieFacturas::limpia_todo() {
    txtSerie->clear();
    txtDescripcion->clear();
    cboDocumento->setCurrentIndex(0);
    chkPredeterminada->setChecked(false);
    chkRectificativas->setChecked(false);
}

void frmSerieFacturas::habilita_todo(bool activo) {
    // The list type is spelled out because pointers to different widget classes would not deduce
    // to one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{txtSerie, txtDescripcion, cboDocumento, chkPredeterminada,
                                                        chkRectificativas})
        w->setEnabled(activo);
}

// Unlike limpia_todo, this leaves txtSerie as it stands, so a code already in the box survives the
// reset of the other fields.
void frmSerieFacturas::valores_nuevos() {
    txtDescripcion->clear();
    cboDocumento->setCurrentIndex(0);
    chkPredeterminada->setChecked(false);
    chkRectificativas->setChecked(false);
}

QString frmSerieFacturas::nombre_en_pantalla() const {
    return txtDescripcion->text();
}

// A code of blanks alone counts as missing. On false the focus is already back on the code box,
// and the user has been told why.
bool frmSerieFacturas::comprueba_obligatorios(bool) {
    if (!txtSerie->text().trimmed().isEmpty()) return true;
    MsgBox(QStringLiteral("Debe introducir la serie."), Botones::Aceptar, Icono::Exclamacion, windowTitle());
    txtSerie->setFocus();
    return false;
}

QWidget* frmSerieFacturas::foco_registro() const {
    return txtDescripcion;
}

// A kind has one default series, and rectifying invoices one series of their own: the one just
// stored takes the mark from the others.
void frmSerieFacturas::guarda_adicional(BaseDatos& bd, const QString& codigo, const QString&) {
    // This update has no condition on the kind of document: the rectifying mark is single across
    // the whole table.
    if (chkRectificativas->isChecked())
        bd.Execute(QStringLiteral("UPDATE [SeriesFacturacion] SET [Rectificativas] = ? WHERE [SerieE] <> ?"),
                   {false, codigo});
    // Saving an unmarked series touches no other, so a kind may be left with no default at all.
    if (!chkPredeterminada->isChecked()) return;
    // The kind comes from the combo, so the form must still show the series being stored. If B is
    // saved as default for one kind, A of that kind loses the mark, while the default of another
    // kind keeps it.
    bd.Execute(QStringLiteral("UPDATE [SeriesFacturacion] SET [Predeterminada] = ? WHERE [Documento] = ? "
                              "AND [SerieE] <> ?"),
               {false, cboDocumento->currentText(), codigo});
}

// --- log windows -------------------------------------------------------------------------

namespace {

// The columns of a list of stored document versions.
QStringList cabeceras_versiones() {
    return {QStringLiteral("Fecha y hora"), QStringLiteral("Usuario"), QStringLiteral("Documento"),
            QStringLiteral("Número"), QStringLiteral("Acción"), QStringLiteral("Total")};
}

}  // namespace

// The shared behaviour of a log window's form: the list, the date filters (none when the window has
// no dates) and the exit button.
void VentanaHistorico::prepara(QTreeView* lista, const QStringList& cabeceras, QDateEdit* d, QDateEdit* h,
                               QPushButton* salir) {
    lista_ = lista;
    cabeceras_ = cabeceras;
    modelo_ = new ModeloTextos(this);
    // The captions are set with no rows, so the list shows its columns even if the first query
    // fails.
    modelo_->fija(cabeceras_, {});
    lista_->setModel(modelo_);
    // Lets the view measure one row instead of all of them, which matters in a long log; it
    // requires rows of equal height.
    lista_->setUniformRowHeights(true);
    lista_->setAllColumnsShowFocus(true);
    desde = d;
    hasta = h;
    // The lowest date, shown blank, is no filter (a form drops a text that is a lone space).
    for (QDateEdit* f : {desde, hasta}) {
        // A window without dates passes null for both, and fecha_desde and fecha_hasta then answer
        // "no filter".
        if (!f) continue;
        f->setSpecialValueText(QStringLiteral(" "));
        f->setDate(f->minimumDate());
    }
    connect(salir, &QPushButton::clicked, this, &QDialog::accept);
    lista_->setFocus();
}

// Replaces the whole content, so calling it with an empty list clears the window but keeps the
// captions.
void VentanaHistorico::llena(std::vector<QStringList> filas) { modelo_->fija(cabeceras_, std::move(filas)); }

// Returns a null date for "no lower limit", either because the window has no such box or because
// it stands at its minimum. That minimum therefore cannot itself be searched for.
QDate VentanaHistorico::fecha_desde() const {
    return !desde || desde->date() == desde->minimumDate() ? QDate() : desde->date();
}
QDate VentanaHistorico::fecha_hasta() const {
    return !hasta || hasta->date() == hasta->minimumDate() ? QDate() : hasta->date();
}

FrmHistoricoEntrada::FrmHistoricoEntrada(QWidget* padre) : VentanaHistorico(padre) {
    setObjectName(QStringLiteral("FrmHistoricoEntrada"));
    Ui::FrmHistoricoEntrada ui;
    ui.setupUi(this);
    txtUsuario = ui.txtUsuario;
    prepara(ui.lvLista,
            {QStringLiteral("Fecha"), QStringLiteral("Usuario"), QStringLiteral("Evento"), QStringLiteral("Acción"),
             QStringLiteral("Observaciones")},
            ui.txtDesde, ui.txtHasta, ui.cmdSalir);
    connect(ui.cmdBuscar, &QPushButton::clicked, this, &FrmHistoricoEntrada::carga);
    // A virtual call inside the constructor reaches this class's own carga; it has to follow
    // txtUsuario and prepara, whose pointers it uses.
    carga();
}

void FrmHistoricoEntrada::carga() {
    // Emptying first means that a failed query leaves a blank list, not rows that belong to
    // earlier filters.
    llena({});
    try {
        std::vector<QStringList> filas;
        for (const AccesoUsuario& a :
             accesos_usuarios(base_datos_empresa(), txtUsuario->text().trimmed(), fecha_desde(), fecha_hasta()))
            filas.push_back({texto_fecha(a.fecha), a.usuario, a.evento, a.accion, a.observaciones});
        // Rows are gathered apart and handed over in one go, so an exception halfway never shows a
        // partial log.
        llena(std::move(filas));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

FrmHistoricoLey::FrmHistoricoLey(QWidget* padre) : VentanaHistorico(padre) {
    setObjectName(QStringLiteral("FrmHistoricoLey"));
    Ui::FrmHistoricoLey ui;
    ui.setupUi(this);
    cboTipo = ui.cboTipo;
    txtNumero = ui.txtNumero;
    txtNumero->setSpecialValueText(QStringLiteral(" "));  // no number: no filter
    prepara(ui.lvLista, cabeceras_versiones(), ui.txtDesde, ui.txtHasta, ui.cmdSalir);
    connect(ui.cmdBuscar, &QPushButton::clicked, this, &FrmHistoricoLey::carga);
    // Double-clicking passes the row number, which abre_version turns into a stored version
    // through ids_.
    connect(lista_, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { abre_version(i.row()); });
    carga();
}

void FrmHistoricoLey::carga() {
    llena({});
    // ids_ runs parallel to the rows: entry n is the version listed in row n. The two are emptied
    // together and filled in the same loop, so sorting or filtering the model alone would open the
    // wrong version.
    ids_.clear();
    try {
        std::vector<QStringList> filas;
        for (const VersionDocumento& v : versiones_documentos(base_datos_empresa(), cboTipo->currentText(),
                                                              txtNumero->value(), fecha_desde(), fecha_hasta())) {
            filas.push_back({texto_fecha(v.fecha), v.usuario, v.tipo, QString::number(v.numero), v.accion,
                             importe(v.total)});
            ids_.push_back(v.id);
        }
        llena(std::move(filas));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

int FrmHistoricoLey::version(int fila) const {
    return fila >= 0 && fila < int(ids_.size()) ? ids_[size_t(fila)] : 0;
}

// Rows outside the list are ignored, including the -1 of an invalid index.
void FrmHistoricoLey::abre_version(int fila) {
    if (fila < 0 || fila >= int(ids_.size())) return;
    frmHistoricoLeyVisor visor(this);
    // Assigning the number loads the data, so the viewer is already filled when exec shows it. If
    // the version is not found, the message comes first and an empty viewer follows.
    visor.setNumDocumento(version(fila));
    visor.exec();
}

frmHistoricoLeyVisor::frmHistoricoLeyVisor(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmHistoricoLeyVisor"));
    Ui::frmHistoricoLeyVisor ui;
    ui.setupUi(this);
    cabecera_ = ui.lvCabecera;
    lineas_ = ui.lvLineas;
    campos_ = new ModeloTextos(this);
    campos_->fija({QStringLiteral("Campo"), QStringLiteral("Valor")}, {});
    cabecera_->setModel(campos_);
    filas_ = new ModeloTextos(this);
    // A provisional caption, in place until a version with lines brings its own columns.
    filas_->fija({QStringLiteral("1")}, {});
    lineas_->setModel(filas_);
    connect(ui.cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
}

// Setting the property does the loading. Both lists are emptied first, so a failed or fruitless
// read leaves nothing of the previous version, though NumDocumento already returns the new id.
void frmHistoricoLeyVisor::setNumDocumento(int id) {
    id_ = id;
    campos_->quita_filas();
    filas_->quita_filas();
    try {
        const VersionGuardada v = lee_version(base_datos_empresa(), id);
        if (!v.encontrada) {
            MsgBox(QStringLiteral("No se encuentra la versión del documento."), Botones::Aceptar, Icono::Exclamacion,
                   windowTitle());
            return;
        }
        std::vector<QStringList> campos_cabecera;
        for (auto it = v.cabecera.cbegin(); it != v.cabecera.cend(); ++it)
            campos_cabecera.push_back({it.key(), it.value().toString()});
        campos_->anade(std::move(campos_cabecera));
        // With no lines the list keeps the captions it had.
        if (v.lineas.isEmpty()) return;
        // The first line decides the columns, in key order, for all of them. If it has Cantidad
        // and Precio, a later line without Precio gets an empty cell, and a field found just in a
        // later line is not shown.
        const QStringList campos = v.lineas.first().keys();
        std::vector<QStringList> lineas;
        for (const QVariantMap& l : v.lineas) {
            QStringList t;
            for (const QString& c : campos) t << l.value(c).toString();
            lineas.push_back(std::move(t));
        }
        filas_->fija(campos, std::move(lineas));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

historicoHash::historicoHash(QWidget* padre) : VentanaHistorico(padre) {
    setObjectName(QStringLiteral("historicoHash"));
    Ui::historicoHash ui;
    ui.setupUi(this);
    chkModificadas = ui.chkModificadas;
    // The operations log filters by its one option: it has no dates.
    QStringList cabeceras = cabeceras_versiones();
    // The seventh caption, matched by the check result that carga puts last in each row.
    cabeceras << QStringLiteral("Estado");
    prepara(ui.lvLista, cabeceras, nullptr, nullptr, ui.cmdSalir);
    // There is no search button here: changing the box runs the query again. It is connected after
    // the form is set up, so loading the form does not trigger it.
    connect(chkModificadas, &QCheckBox::toggled, this, &historicoHash::carga);
    carga();
}

void historicoHash::carga() {
    llena({});
    try {
        std::vector<QStringList> filas;
        for (const OperacionComprobada& o : operaciones_comprobadas(base_datos_empresa(), chkModificadas->isChecked()))
            filas.push_back({texto_fecha(o.version.fecha), o.version.usuario, o.version.tipo,
                             QString::number(o.version.numero), o.version.accion, importe(o.version.total),
                             o.comprobacion});
        llena(std::move(filas));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

// Has to run before a window is opened by name. Each factory makes a new window without parent;
// the viewer made this way stays empty until its NumDocumento is set.
void registra_ventanas_registros() {
    registra_ventana(QStringLiteral("frmSerieFacturas"), [] { return new frmSerieFacturas; });
    registra_ventana(QStringLiteral("FrmHistoricoEntrada"), [] { return new FrmHistoricoEntrada; });
    registra_ventana(QStringLiteral("FrmHistoricoLey"), [] { return new FrmHistoricoLey; });
    registra_ventana(QStringLiteral("frmHistoricoLeyVisor"), [] { return new frmHistoricoLeyVisor; });
    registra_ventana(QStringLiteral("historicoHash"), [] { return new historicoHash; });
}

}  // namespace tarnex
