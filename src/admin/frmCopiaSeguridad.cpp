#include "admin/frmCopiaSeguridad.h"

#include "admin/AdministracionBases.h"
#include "admin/CopiaSeguridad.h"
#include "admin/escritorio/ComunEscritorio.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/ModBrowse.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/services/AperturaEmpresa.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RutinasVentanas.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/dialogs/options/ClavesOpciones.h"

#include "ui_frmCopiaSeguridad.h"

#include <algorithm>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString SeccionCopias = QStringLiteral("Viradiz");
const QString CarpetaSeguridad = QStringLiteral("CarpetaSeguridad");
const QString FicheroCopiaSeguridad = QStringLiteral("FicheroCopiaSeguridad");
const QString TituloCopia = QStringLiteral("Hacer Copia");
const QString TituloRestaura = QStringLiteral("Restaurar Copia");

// Widths of the old twips layout at 15 twips a pixel.
int pixeles(int twips) {
    return twips / 15;
}

void aviso(const QWidget* ventana, const QString& texto) {
    MsgBox(texto, Botones::Aceptar, Icono::Informacion, ventana->windowTitle());
}

bool confirma(const QString& texto, const QString& titulo) {
    return MsgBox(texto, Botones::SiNo, Icono::Pregunta, titulo) == Respuesta::Si;
}

QStringList marcadas(const ModeloTextos& lista, int columna) {
    QStringList r;
    for (int i = 0; i < lista.rowCount(); ++i)
        if (lista.marcada(i)) r << lista.texto(i, columna);
    return r;
}

const QStringList cabeceras_empresas = {QStringLiteral("Cod."), QStringLiteral("Nombre"), QStringLiteral("Año"),
                                        QStringLiteral("Fichero")};
const QStringList cabeceras_ficheros = {QStringLiteral("Nombre"),    QStringLiteral("Fecha"),
                                        QStringLiteral("Hora"),      QStringLiteral("Tamaño"),
                                        QStringLiteral("Comprimido"), QStringLiteral("Ratio")};

}  // namespace

frmCopiaSeguridad::frmCopiaSeguridad(QWidget* padre) : QWidget(padre), ui(new Ui::frmCopiaSeguridad) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // A modeless dialog of the window that owns it: the desktop keeps it above that window (a
    // plain window fell behind the main window once a message of its own closed).
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    ACPRibbon1 = new ACPRibbon(this);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, ACPRibbon1);
    centra_formulario(this, true);

    const QColor datos = color_rgb(estado().ColorDatos);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->bdCampo0, ui->bdCampo1, ui->bdCampo2, ui->lvEmpresas,
                                                     ui->lvFicheros})
        pon_fondo(w, QPalette::Base, datos);
    for (QLineEdit* e : {ui->bdCampo0, ui->bdCampo1, ui->bdCampo2}) e->installEventFilter(this);

    empresas_ = new ModeloTextos(this);
    empresas_->con_casillas();
    empresas_->fija(cabeceras_empresas, {});
    ui->lvEmpresas->setModel(empresas_);
    ficheros_ = new ModeloTextos(this);
    ficheros_->con_casillas();
    ficheros_->alinea_derecha({3, 4});
    ui->lvFicheros->setModel(ficheros_);
    // A click on a row ticks it, as its box does.
    marca_al_pulsar(ui->lvEmpresas);
    marca_al_pulsar(ui->lvFicheros);
    anchos_empresas();
    columnas_archivo();

    connect(ui->btnAbrir0, &QPushButton::clicked, this, &frmCopiaSeguridad::elegir_carpeta);
    connect(ui->btnAbrir1, &QPushButton::clicked, this, &frmCopiaSeguridad::elegir_archivo);
    connect(ui->btnZip, &QPushButton::clicked, this, &frmCopiaSeguridad::hacer_copia);
    connect(ui->cmdNube, &QPushButton::clicked, this, &frmCopiaSeguridad::copia_nube);
    connect(ui->btnUnZip, &QPushButton::clicked, this, &frmCopiaSeguridad::restaurar);
    atajo(this, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { salir(); });
    atajo(this, QKeySequence(Qt::Key_F1), [this] { AbrirAyuda(objectName()); });
    construye_cinta(ACPRibbon1, this, {QStringLiteral("Último")},
                    {{"1", "A&yuda", 27, "Ayuda (F1)"}, {"1", "Sa&lir", 29, "Salir (Ctrl+S)"}},
                    [this](const QString& rotulo) {
                        if (rotulo == QLatin1String("A&yuda")) AbrirAyuda(objectName());
                        else if (rotulo == QLatin1String("Sa&lir")) salir();
                    });

    try {
        carga_empresas();
        cargada_ = true;
        // With no folder saved, the user's own folder (there is no drive "c:\" to offer).
        const QString carpeta = GetSetting(SeccionCopias, CarpetaSeguridad);
        ui->bdCampo0->setText(carpeta.isEmpty() ? QDir::homePath() : carpeta);
        ui->bdCampo1->setText(GetSetting(SeccionCopias, FicheroCopiaSeguridad));
        ui->bdCampo2->setText(nombre_copia_propuesto());
        ui->cmdNube->setVisible(!GetSetting(opciones::SeccionOpciones, opciones::DirectorioNube).isEmpty());
    } catch (const std::exception& e) {
        cargada_ = false;
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
}

frmCopiaSeguridad::~frmCopiaSeguridad() {
}

void frmCopiaSeguridad::carga_empresas() {
    // Reading each file's company closes the company database; an open one is opened again.
    const bool abierta = estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->abierta();
    empresas_->quita_filas();
    std::vector<QStringList> filas;
    for (const FilaBaseEmpresa& f : filas_bases_empresa()) filas.push_back({f.codigo, f.nombre, f.anio, f.fichero});
    empresas_->fija(cabeceras_empresas, std::move(filas));
    anchos_empresas();
    if (abierta && !estado().FicheroEmpresa.isEmpty()) base_datos_empresa();
}

void frmCopiaSeguridad::anchos_empresas() {
    const int anchos[] = {750, 3700, 700, 1000};
    for (int i = 0; i < 4; ++i) ui->lvEmpresas->setColumnWidth(i, pixeles(anchos[i]));
}

void frmCopiaSeguridad::marca_empresa_abierta() {
    for (int i = 0; i < empresas_->rowCount(); ++i) {
        if (empresas_->texto(i, 3) != estado().FicheroEmpresa) continue;
        empresas_->marca(i, true);
        const QModelIndex f = empresas_->index(i, 0);
        ui->lvEmpresas->setCurrentIndex(f);
        ui->lvEmpresas->scrollTo(f);
        break;
    }
    if (ui->tabFichero->currentIndex() == 0) ui->lvEmpresas->setFocus();
}

void frmCopiaSeguridad::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!cargada_) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    marca_empresa_abierta();
}

void frmCopiaSeguridad::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && cargada_)
        marca_empresa_abierta();
}

bool frmCopiaSeguridad::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (auto* campo = qobject_cast<QLineEdit*>(objeto))
            QMetaObject::invokeMethod(campo, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (e->type() == QEvent::FocusOut) {
        if (objeto == ui->bdCampo0) {
            SaveSetting(SeccionCopias, CarpetaSeguridad, ui->bdCampo0->text());
        } else if (objeto == ui->bdCampo2) {
            const QString c = ui->bdCampo0->text();
            SaveSetting(SeccionCopias, FicheroCopiaSeguridad,
                        (c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/')) + ui->bdCampo2->text() +
                            QStringLiteral(".ZIP"));
        } else if (objeto == ui->bdCampo1 && !ui->bdCampo1->text().isEmpty() &&
                   ui->bdCampo1->text() != archivo_listado_) {
            // Listed again only when it names another archive, so that leaving the field does
            // not clear the ticks already made.
            lista_archivo();
        }
    }
    return QWidget::eventFilter(objeto, e);
}

void frmCopiaSeguridad::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) return;
    QWidget::keyPressEvent(e);
}

void frmCopiaSeguridad::elegir_carpeta() {
    const QString c = buscar_carpeta(ui->bdCampo0->text(), this, QStringLiteral("Seleccione una carpeta:"));
    if (!c.isEmpty()) ui->bdCampo0->setText(c);
}

void frmCopiaSeguridad::elegir_archivo() {
    EstadoPrograma& e = estado();
    e.FicheroDialogo = ui->bdCampo1->text();
    e.FiltroDialogo = QStringLiteral("Copias de seguridad (*.zip)|*.zip");
    e.OpcionesDialogo = opciones_dialogo::SoloLectura | opciones_dialogo::OcultarSoloLectura;
    e.VentanaDialogo = this;
    const QFileInfo actual(ui->bdCampo1->text());
    if (!ui->bdCampo1->text().isEmpty() && actual.absoluteDir().exists()) e.CarpetaDialogo = actual.absolutePath();
    dialogo_abrir_fichero();
    // A cancelled dialog leaves the field as it was, which is listed again.
    if (e.FicheroDialogo.isEmpty()) return;
    ui->bdCampo1->setText(e.FicheroDialogo);
    lista_archivo();
}

void frmCopiaSeguridad::lista_archivo() {
    archivo_listado_ = ui->bdCampo1->text();
    columnas_archivo();
    // A file that is not an archive lists nothing, without a message.
    std::vector<QStringList> filas;
    std::vector<bool> restaurables;
    for (const EntradaCopia& e : entradas_copia(ui->bdCampo1->text())) {
        filas.push_back(columnas_entrada(e));
        // Only a company file of the program folder may be restored from an archive.
        restaurables.push_back(entrada_restaurable(e.nombre));
    }
    ficheros_->anade(std::move(filas));
    for (int i = 0; i < int(restaurables.size()); ++i)
        if (!restaurables[size_t(i)]) ficheros_->quita_casilla(i);
    ficheros_->sort(0, Qt::AscendingOrder);
}

void frmCopiaSeguridad::columnas_archivo() {
    ficheros_->fija(cabeceras_ficheros, {});
    const int anchos[] = {1400, 1150, 700, 1200, 1200, 600};
    for (int i = 0; i < 6; ++i) ui->lvFicheros->setColumnWidth(i, pixeles(anchos[i]));
}

QStringList frmCopiaSeguridad::marcadas_empresas() const {
    return marcadas(*empresas_, 3);
}

QStringList frmCopiaSeguridad::marcadas_ficheros() const {
    return marcadas(*ficheros_, 0);
}

void frmCopiaSeguridad::copia_en(const QString& carpeta) {
    try {
        const QString archivo = ruta_copia(carpeta, ui->bdCampo2->text());
        const QStringList empresas = marcadas_empresas();
        bool hecha = false;
        OpcionesEjecucion o;
        o.texto = QStringLiteral("Haciendo copia de seguridad ...");
        ejecuta_en_fondo(this, [&](Avance& a) { hecha = hace_copia_zip(archivo, empresas, &a); }, o);
        mensajes().puntero(Puntero::Normal);
        aviso(this, hecha ? QStringLiteral("Copia realizada correctamente.")
                          : mensaje_cancelado(QStringLiteral("No se ha hecho la copia de seguridad.")));
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
}

bool frmCopiaSeguridad::confirma_copia() {
    if (ui->bdCampo2->text().isEmpty()) {
        aviso(this, QStringLiteral("Debe especificar un nombre de fichero para la copia de seguridad."));
        return false;
    }
    if (marcadas_empresas().isEmpty()) {
        aviso(this, QStringLiteral("Debe seleccionar alguna empresa para hacer copia de seguridad."));
        return false;
    }
    return confirma(QStringLiteral("¿Desea iniciar el proceso?"), TituloCopia);
}

void frmCopiaSeguridad::hacer_copia() {
    if (ui->bdCampo0->text().isEmpty()) {
        aviso(this, QStringLiteral("Debe especificar una carpeta de destino."));
        return;
    }
    if (confirma_copia()) copia_en(ui->bdCampo0->text());
}

// The cloud-synchronised folder instead of the destination field, which is not looked at.
void frmCopiaSeguridad::copia_nube() {
    if (confirma_copia()) copia_en(GetSetting(opciones::SeccionOpciones, opciones::DirectorioNube));
}

void frmCopiaSeguridad::restaurar() {
    const QString archivo = ui->bdCampo1->text();
    if (archivo.isEmpty()) {
        aviso(this, QStringLiteral("Debe especificar un fichero de copia de seguridad."));
        return;
    }
    const QStringList nombres = marcadas_ficheros();
    bool preguntado = false;
    try {
        // The open company, and a company written after its copy, are replaced only when the user
        // says so; a No changes nothing.
        const QStringList a_confirmar = entradas_a_confirmar(archivo, nombres);
        for (const QString& n : nombres) {
            // What the copy lacks of what left the company since (bank files, records, messages,
            // items carried), counted in the question and listed in its scrolling detail.
            const PreguntaRestauracion p = pregunta_restauracion(archivo, n, a_confirmar.contains(n, Qt::CaseInsensitive));
            if (p.vacia()) continue;
            if (MsgBoxDetalle(p.resumen, p.detalle, Botones::SiNo, Icono::Pregunta, TituloRestaura) != Respuesta::Si) return;
            preguntado = true;
        }
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    // A company's own question, answered Yes, has asked already whether to go on.
    if (!preguntado && !confirma(QStringLiteral("¿Desea iniciar el proceso?"), TituloRestaura)) return;
    if (nombres.isEmpty()) {
        aviso(this, QStringLiteral("Debe seleccionar alguna empresa para restaurar su copia de seguridad."));
        return;
    }

    EstadoPrograma& e = estado();
    if (e.BaseDatosEmpresa) e.BaseDatosEmpresa->Close();
    e.BaseDatosEmpresa.reset();
    bool hecha = false;
    QString detenida, conciliado;
    try {
        int restauradas = 0;
        OpcionesEjecucion o;
        o.texto = QStringLiteral("Restaurando copia de seguridad ...");
        o.escribe = true;
        hecha = ejecuta_en_fondo(this, [&](Avance& a) { restauradas = restaura_copia(archivo, nombres, &a, &conciliado); }, o);
        if (!hecha)
            detenida = mensaje_cancelado(
                restauradas == 0 ? QStringLiteral("No se ha restaurado ninguna empresa.")
                                 : QStringLiteral("Restauradas %1 de %2 empresas.").arg(restauradas).arg(nombres.size()));
    } catch (const std::exception& ex) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(ex);
    }
    // The list may gain a company; the open company is opened again, restored or not.
    try {
        carga_empresas();
        marca_empresa_abierta();
        if (!e.FicheroEmpresa.isEmpty()) base_datos_empresa();
    } catch (const std::exception& ex) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(ex);
        return;
    }
    mensajes().puntero(Puntero::Normal);
    // The open company's file replaced: what a dead run left in it is settled as its opening does,
    // before the restore is told done.
    if (std::any_of(nombres.cbegin(), nombres.cend(),
                    [&](const QString& n) { return n.compare(e.FicheroEmpresa, Qt::CaseInsensitive) == 0; }))
        asienta_restos_empresa();
    // What came back may be long (every record written back): listed below the message, which
    // stays on the screen.
    if (hecha)
        MsgBoxDetalle(QStringLiteral("Restauración realizada correctamente.") +
                          (conciliado.isEmpty() ? QString()
                                                : QStringLiteral(" Se ha recuperado lo que salió de la empresa después de la "
                                                                 "copia, como dice la lista.")) +
                          avisos_tras_restaurar(nombres),
                      conciliado.trimmed(), Botones::Aceptar, Icono::Informacion, windowTitle());
    else if (!detenida.isEmpty()) aviso(this, detenida);
}

QString frmCopiaSeguridad::avisos_tras_restaurar(const QStringList& nombres) const {
    // A copy carries the company, not what this computer keeps for it: a restore on another
    // computer leaves TicketBAI without its certificate or password, and the user is told so.
    QString r;
    for (const QString& n : nombres) {
        try {
            const QString aviso = aviso_faltas_tbai(n, faltas_tbai_en_equipo(ruta_programa(n)));
            if (!aviso.isEmpty()) r += QStringLiteral("\n\n") + aviso;
        } catch (const std::exception&) {
            // A restored file that cannot be read is told when it is opened.
        }
    }
    return r;
}

void frmCopiaSeguridad::salir() {
    close();
}

}  // namespace tarnex
