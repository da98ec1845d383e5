/*
 * Plays a year of a company's work without a user, through the program's own services, report
 * routines and windows, and hands back numbers, files or error texts that a caller can check. The
 * constructor points the program at a folder, clock, message box and desktop of its own; arranca
 * must then run before a company is created or opened, and most of the rest needs an open company.
 * Results of window work are judged by the stored rows, the written file or the window's own
 * answer, with the messages logged meanwhile joined into the error text. Reads made through filas
 * and valor use a separate SQLite connection to the company file, which is dropped whenever that
 * file is opened, closed or copied.
 */
#include "Conductor.h"

#include "PlantillaDbf.h"

#include "AjustesPrueba.h"
#include "SqliteDirecta.h"
#include "admin/CopiaSeguridad.h"
#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/ModuloTbaiInicio.h"
#include "core/startup/Main.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/data/NumeracionDocumentos.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/compras/DocumentosCompras.h"
#include "documents/compras/EscritorCompras.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/compras/RecepcionPedidos.h"
#include "documents/compras/RegistroAlbaranesCompra.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "exchange/dbase_link/AsientosEnlace.h"
#include "fiscal/facturae/Facturae.h"
#include "fiscal/facturae/LogicaFace.h"
#include "exchange/dbase_link/ProcesoEnlace.h"
#include "exchange/spreadsheet_link/ExportacionesHojas.h"
#include "reports/comun/ListadoLineas.h"
#include "reports/listados/ConsultaListado.h"
#include "reports/listados/DefinicionListado.h"
#include "reports/listados/FicheroListado.h"
#include "reports/listados/RellenaListado.h"
#include "reports/registers/LibroFacturasIva.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/lineas/LineasDocumento.h"
#include "documents/partes/LogicaPartes.h"
#include "documents/partes/PartesAsistencia.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventas/DocumentosVentas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/FacturasPeriodicas.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/ventas/ServirPedidos.h"
#include "documents/ventas/frmFacVentas.h"
#include "masters/agents/LogicaRepresentantes.h"
#include "masters/articles/LogicaArticulos.h"
#include "masters/classification/DescriptorClasificacion.h"
#include "masters/common/EntidadMaestro.h"
#include "masters/employees/LogicaEmpleados.h"
#include "masters/common/RegistroMaestro.h"
#include "masters/suppliers/LogicaProveedores.h"
#include "masters/tesoreria/LogicaTesoreria.h"
#include "masters/works/LogicaObras.h"
#include "reports/special/Listado347.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PlantillaEmpresa.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"
#include "treasury/sepa/SepaHistorico.h"
#include "treasury/sepa/SepaHistoricoEmision.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "schema/AjustesTbai.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "users/BaseUsuarios.h"
#include "users/GuardaEmpresa.h"
#include "users/NuevaEmpresa.h"
#include "users/SeleccionEmpresa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <shapefil.h>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QDateEdit>
#include <QFocusEvent>
#include <QTimer>
#include <QTreeView>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <cmath>
#include <stdexcept>

namespace tarnex::escenario {

namespace {

const QString Titulo = QStringLiteral("Tarnex Gestión");

// The day-month-year text that the document fields and the listing's date ranges are given: 2
// January 2026 becomes "02-01-2026".
QString texto_fecha(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// Always two decimals, a comma and no thousands separator: 1234.5 becomes "1234,50". A value with
// more decimals is rounded here, so it suits amounts and whole quantities; recibe_pedido has
// already rounded its quantity up to a whole number when it calls this.
QString texto_numero(double v) {
    QString t = QString::number(v, 'f', 2);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// Names are matched exactly, capitals and spaces included. An unknown one throws instead of
// falling back on some table, and alta_maestro lets that exception reach its caller, so a mistyped
// name cannot write to the wrong master.
EntidadMaestro entidad_de(const QString& maestro) {
    if (maestro == QLatin1String("Clientes")) return entidad_clientes();
    if (maestro == QLatin1String("Proveedores")) return entidad_proveedores();
    if (maestro == QLatin1String("Articulos")) return entidad_articulos();
    if (maestro == QLatin1String("Representantes")) return entidad_representantes();
    if (maestro == QLatin1String("Obras")) return entidad_obras();
    if (maestro == QLatin1String("Formas de Pago")) return entidad_formas_pago();
    if (maestro == QLatin1String("Cajas")) return entidad_cajas();
    if (maestro == QLatin1String("Empleados")) return entidad_empleados();
    if (maestro == QLatin1String("Familias")) return descriptor_familias().entidad;
    throw ErrorTarnex(5, QStringLiteral("Maestro desconocido: ") + maestro);
}

// The sales header as the window holds it once the client field was left.
Documento documento_cliente(const ClaseDocumento& clase, qint32 cliente, const QString& serie, const QString& contador) {
    Documento doc(clase);
    // The client's stored data fill the header, so the client must already be in the master. The
    // document's date is the scenario's day, and the caller gives series and counter as texts,
    // from which the number is composed.
    const DatosClienteDoc d = datos_cliente_doc(QString::number(cliente));
    doc.numero = numero_documento(serie, contador);
    const std::pair<Campo, QString> campos[] = {
        {Campo::Fecha, texto_fecha(hoy())}, {Campo::Tercero, QString::number(cliente)},
        {Campo::RazonSocial, d.razon_social}, {Campo::Domicilio, d.domicilio},
        {Campo::CodigoPostal, d.codigo_postal}, {Campo::Poblacion, d.poblacion},
        {Campo::Provincia, d.provincia}, {Campo::Pais, d.pais}, {Campo::Telefono, d.telefono},
        {Campo::DescuentoPP, d.descuento_pp}, {Campo::Representante, d.representante},
        {Campo::FormaPago, d.forma_pago}};
    // Values go in as texts, field by field, as a window would hand them over, instead of being
    // assigned to the document's members. That is why the date and the client number were turned
    // into text above.
    for (const auto& [c, t] : campos) fija_texto_campo(doc, c, t);
    // Commission and its flag are optional in the client's data: when absent, the document keeps
    // the values it was built with instead of being set to zero or false.
    if (d.comision) fija_texto_campo(doc, Campo::Comision, *d.comision);
    if (d.aplicar_comision) doc.aplicar_comision = *d.aplicar_comision;
    // The two flags are opposites: the client record says carriage is paid, the document says it
    // is owed.
    doc.portes_debidos = !d.portes_pagados;
    return doc;
}

// Price, discount, tax and surcharge come straight from the scenario's line, with no look-up in
// the article master, and the description is made from the code. This differs from
// teclea_documento, which types just article, quantity and a discount and leaves the rest to the
// window.
LineaDocVentas linea_doc(const LineaVenta& l) {
    LineaDocVentas d;
    d.articulo = l.articulo;
    d.descripcion = QStringLiteral("Artículo ") + l.articulo;
    d.cantidad = l.cantidad;
    d.precio = l.precio;
    d.descuento = l.descuento;
    d.iva = l.iva;
    d.re = l.re;
    d.lote = l.lote;
    d.caducidad = l.caducidad;
    return d;
}

// Leaving a field is what sets off its checks and look-ups. The focus-out event is sent by hand
// because an offscreen window cannot be relied on to receive one. sendEvent delivers it before
// returning, so the field's handlers have run when this ends, and the event can live on the stack.
void sale_de(QLineEdit* campo) {
    campo->setFocus();
    QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &salida);
}

// Types into a numbered field of the window and leaves it. QLineEdit::setText does not emit
// textEdited, which Qt keeps for the user's own typing, so the signal is emitted by hand;
// otherwise handlers tied to typing would not run.
void teclea(frmFacVentas& w, int i, const QString& texto) {
    QLineEdit* c = w.campo(i);
    c->setFocus();
    c->setText(texto);
    emit c->textEdited(texto);
    sale_de(c);
}

// Fills one cell of the current row. The text must not be empty, since its first character is the
// key that opens the editor. If the key does not open it, a double click does; then the whole text
// replaces what the editor holds, and Return confirms it.
void teclea_celda(LineasDocumento& l, int columna, const QString& texto) {
    l.fija_cursor(l.fila(), columna);
    l.tecla_rejilla(texto.at(0).unicode());
    if (!l.editor().visible) l.doble_clic(l.fila(), columna);
    l.texto_editor(texto);
    l.tecla_editor(Qt::Key_Return);
}

// The invoice window opened on one stored invoice, as another window hands it the number: the
// request is acted on when the window is shown.
bool muestra_factura(frmFacVentas& w, qint32 numero) {
    w.setCodigoBusqueda(QString::number(numero));
    w.carga();
    w.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The number is composed again from the two fields on screen and compared with the one asked
    // for, so a window that stayed blank or opened on another invoice gives false.
    return numero_documento(w.campo(IndiceSerie)->text(), w.campo(IndiceContador)->text()) == numero;
}

}  // namespace

// What a program folder of its own needs, put back in reverse order.
struct Conductor::Entorno {
    // One entry for each global thing the constructor changes or records, added in the order of
    // the changes. The destructor empties the list from the back, because a vector does not
    // promise in which order it destroys its own elements.
    std::vector<pruebas::Restaurador> guardas;
    std::unique_ptr<pruebas::SqliteDirecta> lectura;
    QStringList abiertos;   // what the program asked the desktop to open
    // The path on which the read connection was opened. filas compares it with the open company's
    // path to know when it must open another.
    QString lectura_de;
    ~Entorno() {
        // The read connection goes first, so that it no longer holds the company file when the
        // guards below close databases and reset the program's state.
        lectura.reset();
        while (!guardas.empty()) guardas.pop_back();
    }
};

// Each change to something global is paired with the guard that undoes it. A new global setting
// needs its guard next to it, in the same order, or it would leak into whatever runs after this
// object.
Conductor::Conductor(const QString& carpeta) : entorno_(std::make_unique<Entorno>()), carpeta_(carpeta) {
    QDir().mkpath(carpeta_);
    entorno_->guardas.emplace_back([dir = QDir::currentPath()] { QDir::setCurrent(dir); });
    // A variable that was not set comes back as a null array, and the guard then unsets it again;
    // setting it to an empty text would not be the same thing for code that asks whether it
    // exists.
    const QByteArray home = qgetenv("TARNEX_HOME");
    qputenv("TARNEX_HOME", carpeta_.toUtf8());
    entorno_->guardas.emplace_back([home] {
        if (home.isNull())
            qunsetenv("TARNEX_HOME");
        else
            qputenv("TARNEX_HOME", home);
    });
    fija_carpeta_configuracion(carpeta_ + QStringLiteral("/configuracion"));
    entorno_->guardas.emplace_back([] { fija_carpeta_configuracion({}); });
    reinicia_estado();
    entorno_->guardas.emplace_back([] {
        cierra_base_datos_auxiliar();
        borra_registro_ventanas();
        reinicia_estado();
    });
    // Set after reinicia_estado, so that the folder stands whatever the reset does to the state.
    // Company paths are built on it by ruta_empresa.
    estado().CarpetaPrograma = carpeta_;
    // The desktop opens nothing here: what the program asks it to open is recorded.
    fija_apertura_escritorio([e = entorno_.get()](const QUrl& u) {
        e->abiertos << u.toLocalFile();
        return true;
    });
    // The function installed above keeps a bare pointer to entorno_. This guard removes it while
    // that object's destructor is still running, when the list of opened files still exists.
    entorno_->guardas.emplace_back([] { fija_apertura_escritorio({}); });
    // From here the program's messages and questions reach msg_. Answers are queued in it before
    // the call that will ask, and its log is read afterwards to explain a refusal.
    fija_interfaz_mensajes(&msg_);
    entorno_->guardas.emplace_back([] { fija_interfaz_mensajes(nullptr); });
    // A starting day, so that no work runs on the computer's own clock. Document series are taken
    // from the two-digit year, so documents made on this day belong to series 26.
    fija_dia(QDate(2026, 1, 2));
    entorno_->guardas.emplace_back([] { fija_reloj({}); });
}

Conductor::~Conductor() {
    // These service holders are global and outlive the object. They are emptied in the
    // destructor's body, which runs before the members and entorno_'s guards go, so no later call
    // reaches functions that depended on this scenario.
    servicio_comprobacion_tbai.instala({});
    servicio_tbai_documento.instala({});
    servicio_rectificativa_tbai.instala({});
}

// Returns the messages logged since the last call and moves the mark to the end; questions are
// skipped but also counted as seen. Several methods call it just for that, after a success, to
// keep old messages out of the next error text. Code that takes its own mark in "antes" reads the
// log directly and does not move this one.
QStringList Conductor::mensajes_nuevos() {
    QStringList r;
    const auto& reg = msg_.registro();
    for (std::size_t i = vistos_; i < reg.size(); ++i)
        if (reg[i].tipo == pruebas::MensajesGuionizados::Tipo::Mensaje) r << reg[i].texto;
    vistos_ = reg.size();
    return r;
}

// The program's clock stands at ten in the morning of the given day until the next call. The
// listener, when there is one, gets the same moment after the program's clock has changed, so both
// sides agree on the date.
void Conductor::fija_dia(const QDate& dia) {
    dia_ = dia;
    fija_reloj(QDateTime(dia, QTime(10, 0)));
    if (al_fijar_dia_) al_fijar_dia_(QDateTime(dia, QTime(10, 0)));
}

bool Conductor::arranca(QString* error) {
    borra_registro_ventanas();
    registra_programa();
    fija_estado_arranque();
    prepara_arranque();
    escribe_plantillas_si_faltan();
    // The first start asks the supervisor's password twice.
    msg_.responde_texto(QStringLiteral("clave-escenario"));
    // Both answers have to be queued before prepara_base_usuarios runs, since the questions come
    // from inside it. restaura_en goes through here again for its new folder, which is a first
    // start as well.
    msg_.responde_texto(QStringLiteral("clave-escenario"));
    if (!prepara_base_usuarios()) {
        if (error) *error = QStringLiteral("la base de usuarios no se ha preparado: ") + mensajes_nuevos().join(" | ");
        return false;
    }
    // The supervisor becomes the current user directly, with no login window. Whatever was said
    // while starting is then dropped, so that it does not show up in a later error.
    estado().UsuarioActual = QString::fromLatin1(UsuarioSupervisor);
    mensajes_nuevos();
    return true;
}

bool Conductor::crea_empresa(const DatosFirma& f, QString* error) {
    // The keys are the positions of the company window's fields: 0 is the code, 13 the tax number,
    // 28 the year. crea_empresa_nuevo_anio fills the same positions, so a field added here is
    // probably wanted there too.
    const ValoresEmpresa v = {{0, f.codigo},        {1, f.nombre},     {2, f.razon_social},
                              {28, f.anio},         {3, f.domicilio},  {4, f.codigo_postal},
                              {5, f.poblacion},     {6, f.provincia},  {7, QStringLiteral("España")},
                              {13, f.nif}};
    if (!crea_empresa_desde_modelo(v, QStringLiteral("Crear Nueva Empresa"))) {
        if (error) *error = QStringLiteral("«Nueva Empresa» no la ha creado: ") + mensajes_nuevos().join(" | ");
        return false;
    }
    mensajes_nuevos();
    // Creating is not opening: the new company is opened by its code through the selection list,
    // so success also shows that the list contains it.
    return abre_empresa(f.codigo, error);
}

bool Conductor::abre_empresa(const QString& codigo, QString* error) {
    for (const FilaEmpresa& fila : filas_empresas()) {
        // The row is found by the file name that belongs to the code, without regard to capitals.
        // If no row matches, the loop ends and the error says the company is not listed, which is
        // a different fault from a listed company that would not open.
        if (fila.fichero.compare(fichero_de_codigo(codigo), Qt::CaseInsensitive) != 0) continue;
        if (!abre_empresa_elegida(fila, QStringLiteral("Selección de Empresa"))) {
            if (error) *error = QStringLiteral("la selección no la ha abierto: ") + mensajes_nuevos().join(" | ");
            return false;
        }
        mensajes_nuevos();
        // Dropped even if the path is the same as before, because filas compares paths only and
        // would go on reading through a connection to a file that may have been replaced, as after
        // a restore.
        entorno_->lectura.reset();
        return true;
    }
    if (error) *error = QStringLiteral("la empresa ") + codigo + QStringLiteral(" no sale en la lista de empresas");
    return false;
}

// The read connection and the auxiliary database are closed before the company's own database is
// released. The file name is cleared last, so filas and ruta_empresa have no company to point at
// until abre_empresa succeeds again.
void Conductor::cierra_empresa() {
    entorno_->lectura.reset();
    cierra_base_datos_auxiliar();
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa.clear();
}

QString Conductor::fichero_empresa() const { return estado().FicheroEmpresa; }

QString Conductor::ruta_empresa() const { return QDir(estado().CarpetaPrograma).filePath(estado().FicheroEmpresa); }

void Conductor::ajuste_empresa(const QString& seccion, const QString& clave, const QString& valor) {
    GuardarConfiguracion(seccion, clave, valor);
}

void Conductor::ajuste_remesa(const QString& clave, const QString& valor) { guarda_ajuste_remesa(clave, valor); }

void Conductor::activa_tbai(const QString& url_alta, const QString& url_baja, const QString& certificado,
                            const QString& ca) {
    for (const auto& [c, v] : std::initializer_list<std::pair<const char*, QString>>{
             {"Activar", "1"},
             {"foral", "2"},
             {"Pre", "1"},
             {"LicenciaTBAI", "TBAIPRUEBAS000000001"},
             {"NifDesarrollador", "A99800005"},
             {"NombreSoftware", "Tarnex Gestion"},
             {"VersionSoftware", "1.0"},
             {"TiempoConexion", "5"},
             {"TiempoEspera", "5"}})
        GuardarConfiguracion(QStringLiteral("tBai"), QString::fromLatin1(c), v);
    // The local agency's addresses and authority, as this computer names them: a company file's
    // are never read.
    SaveSetting(QStringLiteral("tBai"), QStringLiteral("CertificadoCA"), ca);
    // The local addresses are stored for indexes 0, 1 and 2, not just for the one chosen in
    // «foral», so the setting can change without a request going elsewhere. The next argument
    // tells registration (0) from cancellation (1).
    for (int p = 0; p < 3; ++p) {
        GuardarUrlTbai(true, p, 0, url_alta);
        GuardarUrlTbai(true, p, 1, url_baja);
    }
    GuardarConfiguracion(QStringLiteral("firma"), QStringLiteral("FicheroFirma"), certificado);
    GuardarConfiguracion(QStringLiteral("firma"), QStringLiteral("FicheroPass"), QStringLiteral("secreto"));
    // Comes last, when the addresses and the signing certificate are already stored.
    IniciarUrlsTbai();
}

void Conductor::activa_verifactu(const QString& url, const QString& certificado, const QString& ca) {
    // The local AEAT's address and the authority its test certificate comes from, as this
    // computer names them for the AEAT's test environment («Pre»): a company file never does.
    SaveSetting(QStringLiteral("VeriFactu"), QStringLiteral("UrlPruebas"), url);
    SaveSetting(QStringLiteral("VeriFactu"), QStringLiteral("CertificadoCA"), ca);
    // The rest through the electronic invoicing settings window, offscreen: its «VeriFactu» part
    // filled, «Activar» ticked (with its checks and its warning), the window closed, which stores
    // what changed.
    std::unique_ptr<QWidget> w(crea_ventana(QStringLiteral("frmFacElectrCon")));
    // The window is made by its registered name, so arranca must have run first, as it does the
    // registering. Failures in this method are thrown, not returned as a text: without this
    // setting the rest of a VERI*FACTU scenario would mean nothing.
    if (!w) throw std::runtime_error("la ventana de ajustes de la factura electrónica no se abre");
    w->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Finds a control by type and object name and throws with the name if it is missing, instead
    // of leaving a null pointer to be used. The type cannot be deduced from the arguments, hence
    // the explicit operator() in the calls.
    const auto hijo = [&]<typename T>(const char* nombre) {
        T* h = w->findChild<T*>(QString::fromLatin1(nombre));
        if (!h) throw std::runtime_error(std::string("falta ") + nombre + " en los ajustes de la factura electrónica");
        return h;
    };
    hijo.operator()<QLineEdit>("txtCertificadoVerifactu")->setText(certificado);
    // Kept for this user and this file: typed again where it cannot be read.
    hijo.operator()<QLineEdit>("txtClaveVerifactu")->setText(QStringLiteral("secreto"));
    hijo.operator()<QLineEdit>("txtEsperaConexionVerifactu")->setText(QStringLiteral("5"));
    hijo.operator()<QLineEdit>("txtEsperaRespuestaVerifactu")->setText(QStringLiteral("10"));
    hijo.operator()<QCheckBox>("chkVerifactuPre")->setChecked(true);
    QCheckBox* activar = hijo.operator()<QCheckBox>("chkActivarVerifactu");
    const std::size_t antes = msg_.registro().size();
    // A click, not setChecked, so that the box's checks and warning run as for a user. It is done
    // only when the box is clear, since a click on a ticked box would switch the service off.
    if (!activar->isChecked()) activar->click();
    // The box is read again after the click, because the window may have refused and cleared it.
    // State and messages are collected while the window is open; it is then closed in both cases,
    // and a refusal is thrown afterwards with what was said.
    const bool activo = activar->isChecked();
    QStringList dicho;
    for (std::size_t i = antes; i < msg_.registro().size(); ++i) dicho << msg_.registro()[i].texto;
    w->close();
    if (!activo) throw std::runtime_error("VERI*FACTU no se activa: " + dicho.join(QStringLiteral(" | ")).toStdString());
    mensajes_nuevos();
}

// Sends the queue and returns an empty text when nothing is left in it. The verdict comes from the
// stored records, not from the sender's result, which serves just to explain. Records in states
// other than 'Pendiente' and 'Enviando' count as gone, whatever the answer to them was.
QString Conductor::envia_verifactu() {
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    const int quedan = valor(QStringLiteral("SELECT count(*) FROM [Registros VeriFactu] WHERE Estado IN ('Pendiente', 'Enviando')")).toInt();
    if (quedan == 0) return {};
    return QStringLiteral("%1 registros quedan sin enviar: %2").arg(quedan).arg(texto_resultado_verifactu(r));
}

QString Conductor::anula(qint32 factura) {
    const QString tipo = QStringLiteral("Facturas de Venta");
    try {
        // With TicketBAI on, the cancellation goes to the agency at once and nothing but an
        // accepted answer counts as done. Otherwise a cancellation record is queued and the queue
        // sent, so the text returned may also be about earlier records that are still waiting.
        if (tbai_activo()) {
            const ResultadoTbai r = anula_tbai(tipo, factura);
            if (r.estado == EstadoEnvioTbai::Aceptado) return {};
            return r.motivo.isEmpty() ? QStringLiteral("la agencia no ha aceptado la anulación") : r.motivo;
        }
        (void)anula_verifactu(tipo, factura);
        return envia_verifactu();
    } catch (const ErrorTarnex& e) {
        // Only the program's own error type is turned into a text here; an exception of another
        // type goes on to the caller.
        return e.descripcion();
    }
}

bool Conductor::crea_empresa_nuevo_anio(const DatosFirma& f, QString* error) {
    const ValoresEmpresa v = {{0, f.codigo},        {1, f.nombre},     {2, f.razon_social},
                              {28, f.anio},         {3, f.domicilio},  {4, f.codigo_postal},
                              {5, f.poblacion},     {6, f.provincia},  {7, QStringLiteral("España")},
                              {13, f.nif}};
    // «¿Desea copiar los datos de los Albaranes Pendientes...?»: yes.
    msg_.responde(Respuesta::Si);
    // The question about pending delivery notes has its answer queued already, and the read
    // connection is let go before the program works on the old year's file to create the new one.
    entorno_->lectura.reset();
    if (guarda_empresa(true, false, v, QStringLiteral("Empresas")) != ResultadoGuardaEmpresa::Creada) {
        if (error) *error = QStringLiteral("la empresa del nuevo año no se ha creado: ") + mensajes_nuevos().join(" | ");
        return false;
    }
    mensajes_nuevos();
    // The old year's company is closed before the new one is opened. If creation failed, the
    // method has already returned and the old company is still the program's current one.
    cierra_empresa();
    return abre_empresa(f.codigo, error);
}

void Conductor::alta_maestro(const QString& maestro, const QVariantMap& valores) {
    RegistroMaestro r(entidad_de(maestro));
    r.abre();
    r.guarda(valores, true, std::nullopt);
}

void Conductor::alta_serie(const QString& serie, const QString& descripcion, const QString& documento,
                           bool predeterminada) {
    // The series window's record: the same table cursor as every master's.
    EntidadMaestro e;
    // The entity is described by hand, as there is no ready-made one in entidad_de for series. The
    // texts are positional: the table comes first, then the pieces from which messages are put
    // together, and last the key column.
    e.textos = {QStringLiteral("SeriesFacturacion"), QStringLiteral("serie "), QStringLiteral("de la "),
                QStringLiteral("una "),              QStringLiteral("la "),    QStringLiteral("mostrada "),
                QStringLiteral("primera "),          QStringLiteral("ultima "), QStringLiteral("nueva "),
                QStringLiteral("SerieE")};
    // Series codes are texts, so the key must not be handled as a number.
    e.codigo_numerico = false;
    RegistroMaestro r(e);
    r.abre();
    r.guarda({{QStringLiteral("SerieE"), serie},
              {QStringLiteral("Descripcion"), descripcion},
              {QStringLiteral("Documento"), documento},
              {QStringLiteral("Predeterminada"), predeterminada}},
             true, std::nullopt);
}

qint32 Conductor::guarda_documento_ventas(const QString& tipo, qint32 cliente, const std::vector<LineaVenta>& lineas,
                                          double retencion, QString* error) {
    try {
        DocumentosVentas d(tipo);
        // The series is the year of the scenario's day in two digits, so documents change series
        // by themselves when fija_dia passes into another year. The counter is asked for within
        // that series.
        const QString serie = hoy().toString(QStringLiteral("yy"));
        Documento doc = documento_cliente(ServicioDocumentos::clase(tipo), cliente, serie,
                                          d.siguiente_contador(serie.toInt()));
        for (const LineaVenta& l : lineas) doc.lineas.push_back(linea_doc(l));
        // Zero means that the scenario gives no withholding, and the document then keeps the value
        // it was built with.
        if (retencion != 0) doc.retencion = retencion;
        const qint32 numero = doc.numero;
        const ResultadoDocumento r = ServicioDocumentos::guarda(base_datos_empresa(), escritor_ventas(), doc, true);
        // A refused save gives 0, which stands for "no document", and the state's number goes into
        // the error text. The log entry is written further down, so a refused document leaves no
        // trace in it.
        if (!r.ok()) {
            if (error) *error = QStringLiteral("guardado rechazado (%1)").arg(static_cast<int>(r.estado));
            return 0;
        }
        d.escribe_log(QStringLiteral("CREACION"), numero);
        return numero;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

// A conversion can fail in two ways, by a result that is not ok or by an exception, and both end
// as 0 with an error text. On success the number is the one the conversion gave the new document,
// not that of the source.
qint32 Conductor::convierte(const QString& tipo, qint32 numero, const QString& destino, QString* error) {
    try {
        const Conversion c = convierte_documento(tipo, numero, destino, 0, false);
        if (!c.ok()) {
            if (error) *error = QStringLiteral("conversión no hecha (%1)").arg(static_cast<int>(c.resultado));
            return 0;
        }
        return c.numero;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

qint32 Conductor::sirve_pedido(qint32 pedido, QString* error) {
    try {
        // The order is loaded as the serving window would load it, so what was already served is
        // taken into account by the quantities it proposes below.
        const PedidoServir ps = CargaPedido(pedido);
        if (!ps.existe) {
            if (error) *error = QStringLiteral("el pedido no existe");
            return 0;
        }
        PeticionServir p;
        p.pedido = pedido;
        p.destino = QStringLiteral("Albaran de Venta");
        const QString serie = hoy().toString(QStringLiteral("yy"));
        p.numero = numero_documento(serie, DocumentosVentas(QString::fromLatin1(KindAlbaranes))
                                               .siguiente_contador(serie.toInt()));
        // The request carries these amounts as window texts, with a comma and two decimals, so the
        // order's numbers are converted on the way.
        p.descuento_pp = texto_numero(ps.descuento_pp);
        p.gastos = texto_numero(ps.gastos);
        p.portes = texto_numero(ps.portes);
        std::vector<LineaDocVentas> filas;
        for (const LineaPedidoServir& l : ps.lineas) {
            LineaDocVentas d = l.linea;
            // The row copies the order's line and changes its quantity to the proposed one.
            // lineas_a_servir then picks from these rows what really goes into the delivery note.
            d.cantidad = cantidad_propuesta(l);
            filas.push_back(d);
        }
        p.lineas = lineas_a_servir(filas);
        const ResultadoServir r = ServirPedido(p);
        if (r != ResultadoServir::Hecho) {
            if (error) *error = QStringLiteral("servir rechazado (%1)").arg(static_cast<int>(r));
            return 0;
        }
        return p.numero;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

qint32 Conductor::pedido_proveedor(qint32 proveedor, const std::vector<LineaVenta>& lineas, QString* error) {
    try {
        Documento p(ServicioDocumentos::clase(QStringLiteral("Pedidos a Proveedores")));
        // Counter 0: the service gives it the next number of the year's series.
        p.numero = Documento::compone(hoy().toString(QStringLiteral("yy")).toInt(), 0);
        p.fecha = hoy();
        p.tercero = proveedor;
        p.forma_pago = 1;
        for (const LineaVenta& l : lineas) {
            // Discount and surcharge of the scenario's line are not passed on, so the purchase
            // line keeps its own defaults for them.
            LineaCompra c;
            c.articulo = l.articulo;
            c.descripcion = QStringLiteral("Artículo ") + l.articulo;
            c.cantidad = l.cantidad;
            c.precio = l.precio;
            c.iva = l.iva;
            c.lote = l.lote;
            c.caducidad = l.caducidad;
            p.lineas.push_back(c);
        }
        // The number is read from the document after the save, because until then it holds the
        // series with counter 0.
        if (!ServicioDocumentos::guarda(base_datos_empresa(), escritor_compras(), p, true).ok()) {
            if (error) *error = QStringLiteral("pedido a proveedor no guardado");
            return 0;
        }
        return p.numero;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

qint32 Conductor::recibe_pedido(qint32 pedido, double fraccion, QString* error) {
    try {
        const auto leido = lee_pedido_recepcion(pedido);
        if (!leido) {
            if (error) *error = QStringLiteral("el pedido %1 no existe").arg(pedido);
            return 0;
        }
        Recepcion r;
        r.pedido = pedido;
        r.entrada = QStringLiteral("Albaran de Compra");
        const QString serie = hoy().toString(QStringLiteral("yy"));
        // Here the number is a text, the series followed by the counter, and it is turned into an
        // integer only for the return value.
        r.numero_texto = serie + siguiente_numero(QStringLiteral("Cabecera Albaranes de Compra"), 0, serie.toInt());
        r.descuento_pp = leido->descuento_pp;
        r.gastos = leido->gastos;
        r.portes = leido->portes;
        for (const LineaPedidoRecepcion& l : leido->lineas) {
            // Receives a share of what is still to come, rounded up to whole units: of 5 pending
            // units at 0.5, 2.5 becomes 3; of the 2 left, the next call takes 1, and then the last
            // one. Rounding up lets repeated partial deliveries finish an order, where rounding
            // down would never receive the last unit.
            const double cantidad = std::ceil(l.a_recibir * fraccion);
            if (cantidad <= 0) continue;
            r.lineas.push_back({l.articulo, l.descripcion, l.coste, l.lote, l.caducidad, texto_numero(cantidad), l.precio,
                                l.descuento, l.iva, l.re, l.obra});
        }
        // Nothing left to receive is not a fault: 0 comes back with the error text untouched, so a
        // caller must look at the text to tell this from a refusal.
        if (r.lineas.empty()) return 0;
        if (recibir_pedido(r) != ResultadoRecepcion::Hecha) {
            if (error) *error = QStringLiteral("recepción rechazada");
            return 0;
        }
        return r.numero_texto.toInt();
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

qint32 Conductor::registra_albaranes_compra(qint32 proveedor, const QString& forma_pago, QString* error) {
    try {
        const auto filas = albaranes_pendientes_proveedor(proveedor);
        // A supplier without pending delivery notes gives 0 and no error, as there is nothing to
        // register.
        if (filas.empty()) return 0;
        const QString serie = hoy().toString(QStringLiteral("yy"));
        const QString contador = siguiente_numero(QStringLiteral("Cabecera Facturas de Compra"), 0, serie.toInt());
        std::vector<qint32> numeros;
        for (const FilaAlbaranCompra& f : filas) numeros.push_back(f[0].toInt());
        Documento d = factura_de_albaranes(Documento::compone(serie.toInt(), contador.toInt()), numeros);
        d.fecha = hoy();
        d.tercero = proveedor;
        // An invented supplier's invoice number made of the supplier and our counter: supplier 3
        // with counter text "12" gives "P3-12". It changes with each registration, so two invoices
        // from one supplier do not share it.
        d.su_numero = QStringLiteral("P%1-%2").arg(proveedor).arg(contador);
        d.forma_pago = forma_pago.toInt();
        // The due dates are worked out last because they need the total, and the plan is given the
        // document with its date and payment method already set. If no totals can be computed, the
        // plan is made for 0.
        const auto sumas = sumas_factura(d);
        d.vencimientos = plan_pagos_registro(d, sumas ? sumas->total : 0);
        const ResultadoRegistro res = registra_albaranes(d);
        if (res.tipo != ResultadoRegistro::Hecho) {
            if (error) *error = res.mensaje;
            return 0;
        }
        return d.numero;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

qint32 Conductor::rectifica_compra(qint32 factura, QString* error) {
    try {
        const ClaseDocumento& rectificativas = ServicioDocumentos::clase(QStringLiteral("Facturas Rectificativas de Compra"));
        // The corrective invoice has a series of its own, so the number is asked for in that
        // series and not in the year's. The original is then copied into it by the same service
        // that converts documents.
        const qint32 nuevo = ServicioDocumentos::numero_nuevo(base_datos_empresa(), rectificativas,
                                                              DocumentosCompras::serie_rectificativa().toInt());
        const ResultadoDocumento r = ServicioDocumentos::convierte(
            base_datos_empresa(), ServicioDocumentos::clase(QStringLiteral("Facturas de Compra")), factura,
            rectificativas, nuevo);
        if (!r.ok()) {
            if (error) *error = QStringLiteral("copia rechazada (%1)").arg(static_cast<int>(r.estado));
            return 0;
        }
        return r.numero;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

std::vector<qint32> Conductor::factura_albaranes(QStringList* errores) {
    std::vector<qint32> hechas;
    FacturacionAlbaranes f(QString::fromLatin1(KindFacturas), true);
    // Clients with pending delivery notes are visited one after another: an empty argument asks
    // for the first, and a client's number for the one that follows.
    std::optional<qint32> cliente = cliente_pendiente(std::nullopt);
    while (cliente) {
        try {
            const std::vector<AlbaranPendiente> pendientes = albaranes_pendientes(*cliente, true);
            FacturaDeAlbaranes fa;
            const QString serie = hoy().toString(QStringLiteral("yy"));
            fa.documento = documento_cliente(
                f.clase(), *cliente, serie,
                ServicioDocumentos::contador_nuevo(base_datos_empresa(), f.clase(), serie.toInt()));
            for (const AlbaranPendiente& a : pendientes) fa.albaranes.push_back(a.numero);
            fa.totales = totaliza_seleccion(pendientes);
            const auto r = f.genera_factura(fa);
            // A refusal or an exception is noted with the client's number and the round goes on,
            // so both the list of invoices and the list of errors may have entries after one call.
            if (!r.rechazo.isEmpty()) {
                if (errores) *errores << QStringLiteral("cliente %1: %2").arg(*cliente).arg(r.rechazo);
            } else {
                hechas.insert(hechas.end(), r.documentos.begin(), r.documentos.end());
            }
        } catch (const std::exception& e) {
            if (errores) *errores << QStringLiteral("cliente %1: %2").arg(*cliente).arg(QString::fromUtf8(e.what()));
        }
        // Outside the try block on purpose of the loop: a client whose invoice failed is still
        // pending, and if the step were skipped on an exception the loop would try the same client
        // for ever.
        cliente = cliente_pendiente(*cliente);
    }
    return hechas;
}

namespace {

// A new document typed into the sales invoice window, saved with «Guardar».
qint32 teclea_documento(const QString& tipo, qint32 cliente, const std::vector<LineaVenta>& lineas,
                        QString* error, pruebas::MensajesGuionizados& msg) {
    frmFacVentas w;
    // The kind of document is set before carga, so that the window loads for that kind; the
    // invoice and the delivery-type note callers differ in nothing but this name.
    w.NombreDocumento = tipo;
    w.carga();
    w.anadir();
    // Field 4 is the client. Leaving it makes the window bring in the client's data, so it is done
    // before any line is typed.
    teclea(w, 4, QString::number(cliente));
    LineasDocumento& l = w.rejilla()->lineas();
    l.fija_cursor(1, col::Articulo);
    bool primera = true;
    for (const LineaVenta& lv : lineas) {
        // A new document already has its first row, so another is asked for from the second line
        // on; asking every time would leave an empty row at the top.
        if (!primera) l.nuevo_articulo();
        primera = false;
        // The article goes first, since the price and tax that are not typed here have to come
        // from what the window does with the code. The scenario's own price, tax, lot and expiry
        // are therefore not used on this path.
        teclea_celda(l, col::Articulo, lv.articulo);
        teclea_celda(l, col::Cantidad, QString::number(lv.cantidad));
        if (lv.descuento != 0) teclea_celda(l, col::Descuento, QString::number(lv.descuento));
    }
    const std::size_t antes = msg.registro().size();
    // Read before saving, while the window surely still shows the new document. If «Guardar» then
    // refuses, the number helps to explain why.
    const qint32 numero = numero_documento(w.campo(IndiceSerie)->text(), w.campo(IndiceContador)->text());
    if (!w.guardar()) {
        QStringList dicho;
        for (std::size_t i = antes; i < msg.registro().size(); ++i) dicho << msg.registro()[i].texto;
        if (error) *error = QStringLiteral("«Guardar» no guardó: ") + dicho.join(" | ");
        // The window's "number already exists" message can come from any unique index. If the
        // number is in fact free in the table, the error says so, which points the reader to
        // another index instead of the numbering.
        if (error && dicho.join(' ').contains(QStringLiteral("Este número ya existe")) &&
            !FacturasVentas(tipo).existe(base_datos_empresa(), numero))
            *error += QStringLiteral(" (el número %1 está libre: lo que rechaza el guardado es otro índice)").arg(numero);
        return 0;
    }
    return numero;
}

}  // namespace

qint32 Conductor::factura_en_ventana(qint32 cliente, const std::vector<LineaVenta>& lineas, QString* error) {
    try {
        return teclea_documento(QString::fromLatin1(KindFacturas), cliente, lineas, error, msg_);
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

QString Conductor::factura_electronica(qint32 numero, const QStringList& centros, QString* error) {
    try {
        // GenerarFacturae receives just the invoice number, so the public-body mark and the
        // centres must be stored with the invoice beforehand.
        guarda_campo_face(numero, QStringLiteral("EntidadPublica"), QStringLiteral("1"));
        const char* campos[] = {"OficinaContable", "OrganoGestor", "UnidadTramitadora"};
        // The centres are taken by position: accounting office, managing body, processing unit. A
        // shorter list leaves the remaining fields as they were, and a fourth entry would be
        // ignored.
        for (int i = 0; i < 3 && i < centros.size(); ++i) guarda_campo_face(numero, QString::fromLatin1(campos[i]), centros[i]);
        const ResultadoFacturae r = GenerarFacturae(numero);
        if (!r.generada) {
            if (error) *error = r.motivo;
            return {};
        }
        return r.fichero;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return {};
    }
}

void Conductor::alta_organismo(const QString& codigo, const QString& nombre) {
    // Only code and name vary between bodies; the address is the same for all those made here. The
    // values are positional.
    guarda_organismo({codigo, nombre, QStringLiteral("Plaza del Ayuntamiento 1"), QStringLiteral("46002"),
                      QStringLiteral("Valencia"), QStringLiteral("Valencia"), QStringLiteral("ESP")});
}

qint32 Conductor::nota_en_ventana(qint32 cliente, const std::vector<LineaVenta>& lineas, QString* error) {
    try {
        return teclea_documento(QString::fromLatin1(KindNotas), cliente, lineas, error, msg_);
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

qint32 Conductor::plantilla_periodica(qint32 cliente, const std::vector<LineaVenta>& lineas, const QDate& siguiente,
                                      QString* error) {
    try {
        FacturasPeriodicas f;
        const QString serie = hoy().toString(QStringLiteral("yy"));
        Documento p = documento_cliente(ServicioDocumentos::clase(documentos::Periodicas), cliente, serie,
                                        f.siguiente_contador(serie.toInt()));
        for (const LineaVenta& l : lineas) p.lineas.push_back(linea_doc(l));
        // These three fields are what a template has beyond an ordinary sales document; header and
        // lines are built exactly as for an invoice.
        p.frecuencia = 1;
        p.fecha_siguiente = siguiente;
        p.activo = true;
        const qint32 numero = p.numero;
        const ResultadoDocumento r = ServicioDocumentos::guarda(base_datos_empresa(), p, true);
        if (!r.ok()) {
            if (error) *error = QStringLiteral("plantilla rechazada (%1)").arg(static_cast<int>(r.estado));
            return 0;
        }
        return numero;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

std::vector<qint32> Conductor::emision_periodica(const QDate& dia, QStringList* errores) {
    EmisionPeriodica e;
    try {
        // Both ends of the range are the same day, so a scenario that skips days has to call this
        // for each day on which a template falls due.
        const auto filas = e.listado(dia, dia);
        const EmisionPeriodica::Informe inf = e.procesa(filas);
        // Invoices made and failures are reported side by side: one template that fails does not
        // hide the invoices that came from others.
        if (errores) *errores << inf.fallos;
        return inf.facturas;
    } catch (const std::exception& ex) {
        if (errores) *errores << QString::fromUtf8(ex.what());
        return {};
    }
}

qint32 Conductor::rectifica(qint32 factura, QString* error) {
    try {
        const QString tabla = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
        // The highest corrective number before the attempt. With no corrective invoices yet
        // COALESCE gives 1300000, so the first number proposed is 1300001.
        const qint32 maximo =
            valor(QStringLiteral("SELECT COALESCE(max(Numero), 1300000) FROM [%1] WHERE Numero BETWEEN 1300000 AND 1399999")
                      .arg(tabla))
                .toInt();
        frmFacVentas w;
        w.NombreDocumento = QString::fromLatin1(KindFacturas);
        if (!muestra_factura(w, factura)) {
            if (error) *error = QStringLiteral("la ventana no muestra la factura %1").arg(factura);
            return 0;
        }
        // Without TicketBAI the window asks the new number; it takes the proposed one.
        const bool tbai = LeerConfiguracion(QStringLiteral("tBai"), QStringLiteral("Activar"), QStringLiteral("0")) ==
                          QLatin1String("1");
        // The answer is queued only when the question will be asked; left in the queue, it would
        // be taken by some later, unrelated question.
        if (!tbai) msg_.responde_texto(QString::number(maximo + 1));
        const std::size_t antes = msg_.registro().size();
        w.rectificar();
        const qint32 nuevo =
            valor(QStringLiteral("SELECT COALESCE(max(Numero), 0) FROM [%1] WHERE Numero BETWEEN 1300000 AND 1399999")
                      .arg(tabla))
                .toInt();
        // Success means that the highest number in the range has grown. From an empty table it
        // goes from 1300000 to 1300001; if nothing was created the second query gives 0, which is
        // not above the first value, and the messages said meanwhile become the error.
        if (nuevo <= maximo) {
            QStringList dicho;
            for (std::size_t i = antes; i < msg_.registro().size(); ++i) dicho << msg_.registro()[i].texto;
            if (error) *error = QStringLiteral("«Rectificar» no creó la rectificativa: ") + dicho.join(" | ");
            return 0;
        }
        return nuevo;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

qint32 Conductor::parte_asistencia(qint32 cliente, const std::vector<LineaVenta>& materiales, QString* error) {
    try {
        const QString serie = hoy().toString(QStringLiteral("yy"));
        Documento p(ServicioDocumentos::clase(documentos::PartesAsistencia));
        p.numero = numero_documento(serie, siguiente_numero(QStringLiteral("Cabecera Partes de Asistencia"), 0, serie.toInt()));
        const DatosClienteDoc d = datos_cliente_doc(QString::number(cliente));
        p.tercero = cliente;
        p.fecha = hoy();
        p.fecha_inicio = hoy();
        p.razon_social = d.razon_social;
        p.forma_pago = d.forma_pago.toInt();
        // Every work report starts with one labour line, from 09:00 to 10:00: one unit at 30 with
        // 21% VAT, that is 30 plus 6.30. The materials follow it, so even an empty list gives a
        // report with a line to invoice.
        LineaParte t;
        t.tipo = partes::tipo_trabajo();
        t.articulo = QStringLiteral("ART0001");
        t.descripcion = QStringLiteral("Mano de obra");
        t.hora_inicio = QStringLiteral("09:00");
        t.hora_fin = QStringLiteral("10:00");
        t.cantidad = 1;
        t.precio = 30;
        t.iva = 21;
        p.lineas_parte.push_back(t);
        for (const LineaVenta& l : materiales) {
            LineaParte m;
            m.tipo = partes::tipo_material();
            m.articulo = l.articulo;
            m.descripcion = QStringLiteral("Artículo ") + l.articulo;
            m.cantidad = l.cantidad;
            m.precio = l.precio;
            m.descuento = l.descuento;
            m.iva = l.iva;
            m.re = l.re;
            p.lineas_parte.push_back(m);
        }
        const ResultadoDocumento r = ServicioDocumentos::guarda(base_datos_empresa(), p, true);
        if (!r.ok()) {
            if (error) *error = QStringLiteral("parte rechazado (%1)").arg(static_cast<int>(r.estado));
            return 0;
        }
        return p.numero;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

qint32 Conductor::convierte_parte(qint32 parte, const QString& destino, QString* error) {
    try {
        // The program's own reason for refusing is asked for first and returned as it stands,
        // because convierte would give just a result code. That call has its own handling of
        // exceptions, so it stays outside this try block.
        if (const QString r = rechaza_conversion(parte, destino); !r.isEmpty()) {
            if (error) *error = r;
            return 0;
        }
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
    return convierte(QStringLiteral("Partes de Asistencia"), parte, destino, error);
}

void Conductor::parte_trabajo(qint32 numero, qint32 empleado, qint32 cliente, qint32 obra, double horas) {
    // The number is chosen by the caller, not taken from a series. There is no error text: an
    // exception reaches the caller.
    RegistroMaestro r(entidad_partes_trabajo());
    r.abre();
    r.guarda({{QStringLiteral("Numero"), numero},
              {QStringLiteral("Fecha"), hoy()},
              {QStringLiteral("Empleado"), empleado},
              {QStringLiteral("Cliente"), cliente},
              {QStringLiteral("Obra"), obra},
              {QStringLiteral("Horas"), horas},
              {QStringLiteral("Descripcion"), QStringLiteral("Trabajo en obra")}},
             true, std::nullopt);
}

std::vector<qint32> Conductor::sin_emitir(const QString& tipo) {
    std::vector<qint32> r;
    // Null and zero both count as not issued. The order is by date and then number, so issuing the
    // list as it comes gives issued numbers that follow the invoice dates.
    for (const QVariantList& f : filas(QStringLiteral("SELECT Numero FROM [Cabecera %1] WHERE COALESCE(NumeroE, 0) = 0 "
                                                      "AND COALESCE(Emitida, 0) = 0 ORDER BY Fecha, Numero")
                                           .arg(tipo)))
        r.push_back(f.value(0).toInt());
    return r;
}

// Returns an empty text when the document was issued, and the reason otherwise. The checks come
// before a number is given, so a document refused by them stays unissued and can be tried again.
QString Conductor::emite(const QString& tipo, qint32 numero) {
    const std::size_t antes = msg_.registro().size();
    const auto dicho = [&] {
        QStringList t;
        for (std::size_t i = antes; i < msg_.registro().size(); ++i) t << msg_.registro()[i].texto;
        return t.join(QStringLiteral(" | "));
    };
    try {
        FacturasVentas f(tipo);
        // For corrective documents the reason found here is passed over and the issue goes on; for
        // the other types it ends the attempt.
        if (const QString m = f.motivo_no_emitible(numero, {}); !m.isEmpty() && !f.tipo().es_rectificativa())
            return m;
        const bool tbai = LeerConfiguracion(QStringLiteral("tBai"), QStringLiteral("Activar"), QStringLiteral("0")) == QLatin1String("1");
        // The service holder may be empty, so it is tested before the call. It runs before the
        // number is assigned, while a refusal still costs nothing.
        if (tbai && servicio_comprobacion_tbai) {
            const QString m = servicio_comprobacion_tbai(numero, tipo);
            if (!m.isEmpty()) return m;
        }
        if (!tbai) {
            // The window's issue: the number and, with VERI*FACTU on, its record in one transaction.
            const ResultadoDocumento r = ServicioDocumentos::emite(base_datos_empresa(), ServicioDocumentos::clase(tipo), numero, {});
            if (r.estado == ResultadoDocumento::Estado::Hecho) return {};
            const QString t = dicho();
            // The most precise explanation available is used: the service's own text, then the
            // messages shown, then a fixed sentence, so a failure never comes back as the empty
            // text that means success.
            return r.texto.isEmpty() ? (t.isEmpty() ? QStringLiteral("no se asignó número emitido") : t) : r.texto;
        }
        if (!AsignarNumeroEmitido(numero, tipo)) {
            const QString t = dicho();
            return t.isEmpty() ? QStringLiteral("no se asignó número emitido") : t;
        }
        // Here the number and the sending are two steps, unlike the single transaction above. When
        // the sending fails the number has already been assigned, so sin_emitir will no longer
        // list the document.
        if (tbai && !servicio_tbai_documento(tipo, numero)) {
            const QString t = dicho();
            return QStringLiteral("envío TicketBAI fallido: ") + t;
        }
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

QString Conductor::emite_en_ventana(qint32 numero) {
    const std::size_t antes = msg_.registro().size();
    try {
        frmFacVentas w;
        w.NombreDocumento = QString::fromLatin1(KindFacturas);
        if (!muestra_factura(w, numero)) return QStringLiteral("la ventana no muestra la factura %1").arg(numero);
        w.boton_emitir()->click();
        // Looked for after the click on the issue button, which is what brings up the choice of
        // series; its proposed series is accepted as it is.
        auto* seleccionar = w.findChild<QPushButton*>(QStringLiteral("btnSeleccionar"));
        if (!seleccionar) return QStringLiteral("falta el botón «Seleccionar» de la serie");
        seleccionar->click();
        // The stored row decides: an issued number other than zero means it was issued. The
        // window's messages are used only to explain why it was not.
        const bool hecho = valor(QStringLiteral("SELECT COALESCE(NumeroE, 0) FROM [Cabecera Facturas de Venta] WHERE Numero = %1")
                                     .arg(numero))
                               .toInt() != 0;
        if (hecho) return {};
        QStringList dicho;
        for (std::size_t i = antes; i < msg_.registro().size(); ++i) dicho << msg_.registro()[i].texto;
        return QStringLiteral("«%1» no la emitió: ").arg(w.boton_emitir()->text()) + dicho.join(QStringLiteral(" | "));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

FicheroRemesa Conductor::remesa_sepa(const QDate& desde, const QDate& hasta) {
    FicheroRemesa r;
    try {
        Remesa rem;
        rem.cabecera = cabecera_nueva();
        rem.cabecera.titulo = QStringLiteral("Remesa ") + hoy().toString(QStringLiteral("yyyy-MM-dd"));
        // All states are searched and those already sent to the bank or paid are unticked; the
        // search itself leaves refunds unticked. A receipt of 0 is ticked with a warning to look
        // at it: the user unticks it.
        BusquedaRecibos b = busca_recibos(QStringLiteral("Todos"), desde, hasta);
        for (ReciboEncontrado& e : b.recibos)
            if (e.Estado == QLatin1String("Remesa") || e.Estado == QLatin1String("Pagado") || a_doble(e.Importe) == 0)
                e.marcado = false;
        agrega_marcados(b, rem.lineas);
        // With no receipts to send, the result comes back with no path, no number and no error: a
        // period without receipts is not a fault.
        if (rem.lineas.isEmpty()) return r;
        // Count and total are written into the header before it is saved, because the stored
        // header carries them.
        totales_remesa(rem.lineas, rem.cabecera.recibos, rem.cabecera.total);
        r.remesa = guarda_remesa(rem);
        // Until the file exists the list holds the receipts of the whole batch. Once it is
        // written, the list is replaced by those the file really carries, so a failed run still
        // tells which receipts were meant.
        for (const LineaRemesa& l : rem.lineas) r.recibos << l.recibo.toInt();
        DatosFicheroSepa d;
        d.remesa = r.remesa;
        d.fecha = rem.cabecera.fecha;
        d.titulo = rem.cabecera.titulo;
        d.cc = rem.cabecera.cc;
        d.id = rem.cabecera.id;
        d.nm = rem.cabecera.nm;
        d.lineas = rem.lineas;
        // «Procesar»: the file is saved where the user says, announced, and opened.
        QDir().mkpath(carpeta_ + QStringLiteral("/remesas"));
        const QString destino =
            carpeta_ + QStringLiteral("/remesas/") + nombre_fichero_remesa(d.titulo) + QStringLiteral(".xml");
        msg_.responde_texto(destino);
        const std::size_t antes = msg_.registro().size();
        // The receipts an earlier file took to the bank are left out, as the question proposes:
        // the file carries what it says it wrote.
        QList<LineaRemesa> escritas;
        r.ruta = generarSepa(d, nullptr, &escritas);
        if (!r.ruta.isEmpty()) {
            r.recibos.clear();
            for (const LineaRemesa& l : escritas) r.recibos << l.recibo.toInt();
        }
        // An answer the program did not ask for is not left for a later question.
        while (msg_.respuestas_pendientes()) msg_.pide_texto({}, {}, {}, false);
        if (r.ruta.isEmpty()) {
            QStringList dicho;
            for (std::size_t i = antes; i < msg_.registro().size(); ++i) dicho << msg_.registro()[i].texto;
            // The two faults are told apart: no file was written, or it was written but the
            // program did not ask the desktop to open it. For the second, the recorded path has to
            // be the same text as the returned one.
            r.error = QStringLiteral("«Procesar» no escribió el fichero: ") + dicho.join(QStringLiteral(" | "));
        } else if (!entorno_->abiertos.contains(r.ruta)) {
            r.error = QStringLiteral("«Procesar» no abrió el fichero escrito ") + r.ruta;
        }
        return r;
    } catch (const std::exception& e) {
        r.error += QString::fromUtf8(e.what());
        return r;
    }
}

FicheroRemesa Conductor::remesa_sepa_en_ventana(const QDate& desde, const QDate& hasta) {
    FicheroRemesa r;
    const std::size_t antes = msg_.registro().size();
    const auto dicho = [&] {
        QStringList t;
        for (std::size_t i = antes; i < msg_.registro().size(); ++i) t << msg_.registro()[i].texto;
        return t.join(QStringLiteral(" | "));
    };
    try {
        std::unique_ptr<QWidget> ventana(crea_ventana(QStringLiteral("SepaHistorico")));
        // A null result covers both a name that is not registered and a window of another class,
        // since qobject_cast accepts null.
        auto* historico = qobject_cast<SepaHistorico*>(ventana.get());
        if (!historico) {
            r.error = QStringLiteral("la ventana «Historicos Sepa» no está registrada");
            return r;
        }
        historico->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QDir().mkpath(carpeta_ + QStringLiteral("/remesas"));
        const QString destino = carpeta_ + QStringLiteral("/remesas/Remesa_ventana_") + desde.toString(QStringLiteral("yyyyMM")) +
                                QStringLiteral(".xml");
        const auto pulsa = [](QWidget* w, const char* nombre) {
            if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nombre))) b->click();
            else throw std::runtime_error(std::string("falta el botón ") + nombre);
        };
        // An exception must not pass through Qt's event loop, so the code run by the timer catches
        // its own and leaves the text here for the code after the click.
        QString fallo;
        // The work on the emission window is queued before the button that opens it is pressed.
        // The click below does not return until that window is closed, so the timer fires inside
        // its event loop, and the references to local variables are still valid then.
        QTimer::singleShot(0, historico, [&] {
            SepaHistoricoEmision& e = historico->emision();
            try {
                pulsa(&e, "btnRecBuscar");
                e.comEstado->setCurrentIndex(e.comEstado->findText(QStringLiteral("Todos")));
                e.txtFechaInicio->setDate(desde);
                e.txtFechaFin->setDate(hasta);
                pulsa(&e, "cmdMostrar");
                QAbstractItemModel* m = e.lvRegistros->model();
                // The same choice as in remesa_sepa, made on the visible list: column 0 has the
                // tick, column 2 the state and column 3 the amount as text. Receipts already sent
                // or paid, and those of 0, are unticked.
                for (int i = 0; i < m->rowCount(); ++i) {
                    const QString estado = m->index(i, 2).data().toString();
                    if (estado == QLatin1String("Remesa") || estado == QLatin1String("Pagado") ||
                        a_doble(m->index(i, 3).data().toString()) == 0)
                        m->setData(m->index(i, 0), Qt::Unchecked, Qt::CheckStateRole);
                }
                pulsa(&e, "btnSeleccionar");
                for (const LineaRemesa& l : e.lineas()) r.recibos << l.recibo.toInt();
                // If nothing was chosen, no batch is saved and the window is simply closed, which
                // gives an empty result.
                if (!r.recibos.isEmpty()) {
                    e.txtTitulo->setText(QStringLiteral("Remesa ventana ") + desde.toString(QStringLiteral("yyyy-MM")));
                    pulsa(&e, "btnGuardar");
                    // The batch number is read after «Guardar», which is what assigns it.
                    r.remesa = e.txtRemesa->text().toInt();
                    // Queued just before «Procesar», which asks where to save the file.
                    msg_.responde_texto(destino);
                    pulsa(&e, "btnProcesar");
                    while (msg_.respuestas_pendientes()) msg_.pide_texto({}, {}, {}, false);
                    // The lines the file left out are gone from the window.
                    r.recibos.clear();
                    for (const LineaRemesa& l : e.lineas()) r.recibos << l.recibo.toInt();
                }
            } catch (const std::exception& x) {
                fallo = QString::fromUtf8(x.what());
            }
            // Reached after a failure too, because the exception was caught above; if the window
            // stayed open, the click that opened it would not return.
            e.close();
        });
        pulsa(historico, "btnNuevaRemesa");
        if (!fallo.isEmpty()) r.error = fallo;
        if (r.recibos.isEmpty()) return r;
        if (QFile::exists(destino)) r.ruta = destino;
        else r.error = QStringLiteral("«Procesar» no escribió el fichero: ") + dicho();
    } catch (const std::exception& e) {
        r.error += QString::fromUtf8(e.what());
    }
    return r;
}

FicheroRemesa Conductor::disco_csb19(qint32 desde, qint32 hasta, const QDate& cargo) {
    FicheroRemesa r;
    r.tipo = FicheroRemesa::Tipo::Csb19;
    try {
        EntradaCsb19 e;
        e.desde = desde;
        e.hasta = hasta;
        e.estado = QStringLiteral("Todos");
        e.cargo = cargo;
        e.carpeta = carpeta_ + QStringLiteral("/remesas");
        QDir().mkpath(e.carpeta);
        const QString antes = QStringLiteral("SELECT COALESCE(MAX([ID]), 0) FROM [Recibos Remesados]");
        // The highest row number before the disk is written. Rows above it afterwards belong to
        // this disk: if it was 40 and rows 41 to 43 appear, the disk carried three receipts.
        const qint64 desde_fila = filas(antes).front().value(0).toLongLong();
        const QString escrito = genera_disco_csb19(e, {QStringLiteral("2100"), QStringLiteral("0418"), QStringLiteral("45"),
                                                       QStringLiteral("0200051332")},
                                                   ahora());
        // What the disk carried, as the program recorded it with the file: the range's receipts
        // collected or sent already are left out of it.
        for (const QVariantList& f : filas(QStringLiteral("SELECT [Recibo] FROM [Recibos Remesados] WHERE [ID] > %1 ORDER BY [ID]")
                                               .arg(desde_fila)))
            r.recibos << f.value(0).toInt();
        // The next disk of the day would take the same name: kept under its own.
        r.ruta = escrito + QStringLiteral("_") + hoy().toString(QStringLiteral("yyyyMMdd"));
        // QFile::rename does not replace an existing file, so one left from an earlier run of the
        // same day is removed first.
        QFile::remove(r.ruta);
        if (!QFile::rename(escrito, r.ruta)) r.error = QStringLiteral("no se pudo apartar ") + escrito;
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
    }
    return r;
}

FicheroRemesa Conductor::norma_1914(const QDate& desde, const QDate& hasta, const QDate& cargo) {
    FicheroRemesa r;
    r.tipo = FicheroRemesa::Tipo::Norma1914;
    try {
        EntradaNorma1914 e;
        e.version = QStringLiteral("19143");
        e.cargo = cargo;
        e.carpeta = carpeta_ + QStringLiteral("/remesas");
        QDir().mkpath(e.carpeta);
        e.nombre = QStringLiteral("norma1914_") + hoy().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
        e.acreedor.nombre = estado().EmpRazonSocial;
        // The creditor's identifier comes from a new SEPA header, so both kinds of file name the
        // company in the same way.
        e.acreedor.identificador = cabecera_nueva().id;
        e.acreedor.codigo_comercial = QStringLiteral("000");
        e.acreedor.iban = QStringLiteral("ES91");
        e.acreedor.entidad = QStringLiteral("2100");
        e.acreedor.sucursal = QStringLiteral("0418");
        e.acreedor.dc = QStringLiteral("45");
        e.acreedor.cuenta = QStringLiteral("0200051332");
        for (const ReciboEmision& re : seleccion_emision(QStringLiteral("Todos"), desde, hasta))
            if (re.cuenta_completa() && re.importe > 0 && re.estado != QLatin1String("Remesa") &&
                re.estado != QLatin1String("Pagado"))
                e.recibos.push_back(re);
        // If no receipt passes the filter, no file is written and the result is empty, without an
        // error.
        if (e.recibos.empty()) return r;
        r.ruta = genera_norma1914(e, ahora());
        for (const ReciboEmision& re : e.recibos) r.recibos << re.numero;
        // The receipts are marked after the file has been written: if writing throws, they stay as
        // they were and can go into another file.
        marca_remesa(e.recibos, false, cargo, e.nombre);
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
    }
    return r;
}

QString Conductor::paga_en_ventana(const QString& tabla, qint32 numero, qint32 caja) {
    const std::size_t antes = msg_.registro().size();
    try {
        frmRecibosPagos w;
        // Table and number are handed over as properties before the window is shown, as it acts on
        // them when it opens.
        w.setProperty("NombreDocumento", tabla);
        w.setProperty("CodigoBusqueda", QString::number(numero));
        w.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Field 0 is the number on screen. Without this check a window that failed to load the due
        // payment could save a change to another one.
        if (w.campo(0)->text().toInt() != numero) return QStringLiteral("la ventana no muestra el vencimiento %1").arg(numero);
        QComboBox* estado = w.estado_combo();
        estado->setCurrentIndex(estado->findText(QStringLiteral("Pagado")));
        // Field 4 is the cash box that takes the payment; it is filled after the state has been
        // set to paid.
        w.rellenaCampo(4, QString::number(caja));
        if (!w.guardar()) {
            QStringList dicho;
            for (std::size_t i = antes; i < msg_.registro().size(); ++i) dicho << msg_.registro()[i].texto;
            return QStringLiteral("«Guardar» no guardó: ") + dicho.join(QStringLiteral(" | "));
        }
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// The receipts are given the state "Remesa", which is one of the states the later remittances
// leave out, so they are not sent to the bank again.
void Conductor::cobra_recibos(const QList<qint32>& recibos) { cambia_estado_recibos(recibos, QStringLiteral("Remesa")); }

QString Conductor::exporta_contabilidad(qint32 desde, qint32 hasta, QString* error) {
    const VarianteEnlace& v = variante_contaplus();
    const QString diario = QDir(carpeta_).filePath(v.plantilla_diario);
    const QString subcuentas = QDir(carpeta_).filePath(v.plantilla_subcuentas);
    // Each template is written only if it is not there yet, so later exports reuse it. A column is
    // given as name, type, width and decimals: EURODEBE has a width of 16 with 2 decimals, while
    // PTADEBE has none.
    if ((!QFile::exists(diario) &&
         !pruebas::escribe_plantilla_dbf(diario, {{"ASIEN", 'N', 6, 0},     {"FECHA", 'D', 8, 0},     {"SUBCTA", 'C', 12, 0},
                                         {"CONTRA", 'C', 12, 0},   {"PTADEBE", 'N', 16, 0},  {"CONCEPTO", 'C', 25, 0},
                                         {"PTAHABER", 'N', 16, 0}, {"FACTURA", 'N', 8, 0},   {"BASEIMPO", 'N', 16, 0},
                                         {"IVA", 'N', 5, 2},       {"RECEQUIV", 'N', 5, 2},  {"DOCUMENTO", 'C', 10, 0},
                                         {"MONEDAUSO", 'C', 1, 0}, {"EURODEBE", 'N', 16, 2}, {"EUROHABER", 'N', 16, 2},
                                         {"BASEEURO", 'N', 16, 2}})) ||
        (!QFile::exists(subcuentas) &&
         !pruebas::escribe_plantilla_dbf(subcuentas, {{"COD", 'C', 12, 0}, {"TITULO", 'C', 30, 0}, {"NIF", 'C', 15, 0},
                                             {"DOMICILIO", 'C', 35, 0}, {"POBLACION", 'C', 25, 0},
                                             {"PROVINCIA", 'C', 20, 0}, {"CODPOSTAL", 'C', 5, 0}}))) {
        if (error) *error = QStringLiteral("no se pudieron poner las plantillas de la contabilidad");
        return {};
    }
    try {
        PeticionEnlace p;
        p.tipo = QStringLiteral("Facturas de Venta");
        // A folder for each month of the scenario's day, so one month's journal does not overwrite
        // another's.
        p.carpeta = carpeta_ + QStringLiteral("/Enlace/") + hoy().toString(QStringLiteral("yyyyMM"));
        QDir().mkpath(p.carpeta);
        p.cuentas = {QStringLiteral("430"),     QStringLiteral("400"),     QStringLiteral("477"),
                     QStringLiteral("472"),     QStringLiteral("475"),     QStringLiteral("7"),
                     QStringLiteral("7000001"), QStringLiteral("6000001"), QStringLiteral("5700001")};
        p.desde = QString::number(desde);
        p.hasta = QString::number(hasta);
        exporta_enlace(p, v, [] {});
        return QDir(p.carpeta).filePath(QStringLiteral("XDIARIO.DBF"));
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return {};
    }
}

namespace {

// The link window's fields as a new installation shows them, the folder and days given.
DatosEnlace datos_enlace(bool a3, const QString& carpeta, const QDate& desde, const QDate& hasta) {
    DatosEnlace d;
    d.programa = a3 ? ProgramaEnlace::A3 : ProgramaEnlace::ContaSol;
    // Position 0 is a filler: campo[0] is the folder, set below, and the loop starts at 1, so each
    // text keeps the index of its field, "430" in campo[1] and "47510001" in campo[10].
    const char* valores[] = {"", "430", "400", "477", "472", "475", "8", "70000000", "60000000", "57000000", "47510001"};
    for (int i = 1; i <= 10; ++i) d.campo[i] = QString::fromLatin1(valores[i]);
    d.campo[0] = carpeta;
    d.inicio = desde;
    d.fin = hasta;
    return d;
}

QString escribe_hoja(const QString& ruta, const std::optional<HojaExportacion>& h) {
    // No sheet means there was nothing to export: no file is written, and the empty path tells the
    // callers, which word their own error.
    if (!h) return {};
    escribe_hoja_xlsx(ruta, *h);
    return ruta;
}

}  // namespace

QString Conductor::exporta_apuntes_hoja(bool a3, const QDate& desde, const QDate& hasta, QString* error) {
    try {
        // The folder depends on the program and the month in which the range starts, while the
        // file name is fixed, so two ranges that start in the same month share one file.
        const QString carpeta = carpeta_ + (a3 ? QStringLiteral("/EnlaceA3/") : QStringLiteral("/EnlaceContaSol/")) +
                                desde.toString(QStringLiteral("yyyyMM"));
        QDir().mkpath(carpeta);
        const DatosEnlace d = datos_enlace(a3, carpeta, desde, hasta);
        const QString r = escribe_hoja(QDir(carpeta).filePath(ficheros_enlace::Apuntes), hoja_apuntes(d));
        if (r.isEmpty() && error) *error = QStringLiteral("«Apuntes» no escribió el fichero");
        return r;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return {};
    }
}

QString Conductor::exporta_libro_iva_hoja(bool repercutido, const QDate& desde, const QDate& hasta, QString* error) {
    try {
        // One folder a year, for the link without A3. The file name depends on the kind of book,
        // so the two books of a year lie side by side, but a second range of the same year and
        // kind takes the same path.
        const QString carpeta = carpeta_ + QStringLiteral("/EnlaceContaSol/libros") + desde.toString(QStringLiteral("yyyy"));
        QDir().mkpath(carpeta);
        const DatosEnlace d = datos_enlace(false, carpeta, desde, hasta);
        const QString r = escribe_hoja(
            QDir(carpeta).filePath(repercutido ? ficheros_enlace::IvaRepercutido : ficheros_enlace::IvaSoportado),
            hoja_libro_iva(d, repercutido));
        if (r.isEmpty() && error) *error = QStringLiteral("el libro de I.V.A. no tiene facturas");
        return r;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return {};
    }
}

Filas Conductor::lee_xlsx(const QString& fichero, QString* error) {
    // The workbook is read by openpyxl in a separate process, not by the program that wrote it. It
    // takes the first sheet only, turns a date and time into an ISO date without the time, and
    // passes the rest as JSON, so numbers arrive as doubles and empty cells as nulls. A formula
    // would come as its text.
    static const char* guion =
        "import sys, json, datetime, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "def v(x):\n"
        "    return x.date().isoformat() if isinstance(x, datetime.datetime) else x\n"
        "print(json.dumps([[v(c.value) for c in r] for r in ws.iter_rows()]))\n";
    QProcess p;
    const QString python =
        QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(guion), fichero});
    Filas r;
    // Waits up to two minutes. A missing Python, a missing module, an unreadable file or a timeout
    // all give an empty table and an error that includes what the script wrote to its error
    // output.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        if (error) *error = QStringLiteral("openpyxl no lee ") + fichero + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    for (const QJsonValue& f : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) r.push_back(f.toArray().toVariantList());
    return r;
}

Filas Conductor::libro_iva(const QDate& desde, const QDate& hasta) {
    Filas r;
    // Texts 5 to 8 of each listed row are turned back into numbers, so what a check compares is
    // what the report shows and not a value computed beside it.
    for (const informes::FilaFacturaIva& f : informes::libro_facturas_iva(base_datos_empresa(), desde, hasta, {}))
        r.push_back({f.tipo, f.numero, a_doble(f.textos.value(5)), a_doble(f.textos.value(6)), a_doble(f.textos.value(7)),
                     a_doble(f.textos.value(8))});
    return r;
}

std::vector<QVariantMap> Conductor::lee_dbf(const QString& fichero, QString* error) {
    // Strict decoding makes a character that does not fit the table's code page end the script
    // with an error instead of being replaced unnoticed. Dates become ISO texts; other values pass
    // as they are, one map per record keyed by column name.
    static const char* guion =
        "import sys, json, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
        "print(json.dumps([{k: (v.isoformat() if hasattr(v, 'isoformat') else v) for k, v in r.items()} for r in t]))\n";
    QProcess p;
    const QString python =
        QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(guion), fichero});
    std::vector<QVariantMap> r;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (error) *error = QStringLiteral("dbfread no lee ") + fichero + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    for (const QJsonValue& f : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) r.push_back(f.toObject().toVariantMap());
    return r;
}

std::pair<double, int> Conductor::informe_lineas_albaranes(const QDate& desde, const QDate& hasta) {
    // Delivery notes of sale between two dates, both figures as the report gives them: the sum of
    // the amounts and the number of documents listed.
    informes::CriteriosLineas k;
    k.tipo = QStringLiteral("Ventas");
    k.fecha = true;
    k.fecha_desde = desde;
    k.fecha_hasta = hasta;
    k.albaranes = true;
    const informes::ResultadoLineas r =
        informes::ejecuta_listado_lineas(base_datos_empresa(), informes::perfil_terceros(k));
    return {a_doble(r.suma_importe), r.documentos_listados};
}

ListadoUsuario Conductor::listado_facturas(const QDate& desde, const QDate& hasta) {
    ListadoUsuario r;
    try {
        BaseDatos& bd = base_datos_empresa();
        // The first call defines the listing and saves it; later calls open that file, so the
        // round trip through the file is exercised each time. If the file has disappeared, it is
        // made again.
        if (fichero_listado_.isEmpty() || !QFile::exists(fichero_listado_)) {
            // The user's choices in the listing window, then «Guardar».
            listados::DefinicionListado d;
            d.Tabla = QStringLiteral("Cabecera Facturas de Venta");
            d.tabla2 = QStringLiteral("Facturas de Venta");
            listados::prepara_listado(d, bd, hoy());
            // The four fields are ticked one by one, and a field that the listing does not offer
            // ends the attempt with its name.
            for (const char* campo : {"Numero", "Fecha", "Cliente", "Total"})
                if (!d.marca(QString::fromLatin1(campo))) {
                    r.error = QStringLiteral("el listado no ofrece el campo ") + QString::fromLatin1(campo);
                    return r;
                }
            d.filas[0].activa = true;
            d.filas[0].campo = QStringLiteral("Fecha");
            d.filas[0].desde = texto_fecha(desde);
            d.filas[0].hasta = texto_fecha(hasta);
            d.orden1 = QStringLiteral("Numero");
            d.sumas = true;
            QDir().mkpath(carpeta_ + QStringLiteral("/listados"));
            fichero_listado_ = carpeta_ + QStringLiteral("/listados/") + listados::nombre_fichero_propuesto(d);
            listados::guarda_fichero_listado(fichero_listado_, d);
        }
        // Opened from the file as the window opens one: its table, the common set-up, the file.
        const listados::TablasFichero t = listados::lee_tablas_fichero(fichero_listado_);
        if (!listados::tabla_listable(t.Tabla, t.tabla2)) {
            r.error = QStringLiteral("el fichero ") + fichero_listado_ + QStringLiteral(" no nombra una tabla que se liste");
            return r;
        }
        listados::DefinicionListado d;
        d.Tabla = t.Tabla;
        d.tabla2 = t.tabla2;
        listados::prepara_comun(d, bd);
        listados::carga_fichero_listado(fichero_listado_, d);
        listados::aplica_modelo(d, hoy());
        // The file holds the dates of the call that saved it. They are replaced after the file and
        // the model have been applied, or every later call would list the first period again.
        d.filas[0].desde = texto_fecha(desde);
        d.filas[0].hasta = texto_fecha(hasta);
        listados::FuenteEmpresa fuente;
        listados::ConsultaListado consulta;
        const listados::ResultadoListado l = listados::ejecuta_listado(d, bd, fuente, consulta);
        // The columns are found by name, since their position depends on the listing. Both must be
        // present, as -1 would otherwise be used as a cell index.
        int numero = -1, total = -1;
        for (std::size_t k = 0; k < consulta.columnas.size(); ++k) {
            if (consulta.columnas[k].nombre == QLatin1String("Numero") && numero < 0) numero = static_cast<int>(k);
            if (consulta.columnas[k].nombre == QLatin1String("Total")) total = static_cast<int>(k);
        }
        if (numero < 0 || total < 0) {
            r.error = QStringLiteral("el listado abierto de su fichero no muestra el número y el total");
            return r;
        }
        bool sumas = false;
        for (const listados::FilaListado& f : l.filas) {
            if (f.clase == listados::ClaseFila::Datos)
                r.filas.emplace_back(a_largo(f.celdas.value(numero)), a_doble(f.celdas.value(total)));
            else if (f.clase == listados::ClaseFila::Sumas) {
                r.suma = a_doble(f.celdas.value(total));
                sumas = true;
            }
        }
        // An empty period may well have no totals row; its absence is a fault only when there are
        // invoices listed.
        if (!sumas && !r.filas.empty()) r.error = QStringLiteral("el listado no muestra la fila de sumas");
        r.listados = l.listados;
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
    }
    return r;
}

std::vector<Fila347> Conductor::modelo_347(int anio) {
    std::vector<Fila347> r;
    // Customers and sales only, reduced to code and total for each declared party.
    for (const informes::Fila347& f : informes::listado_347(base_datos_empresa(), QStringLiteral("Cliente"),
                                                            QStringLiteral("Venta"), anio, QString()))
        r.push_back({f.codigo, f.total});
    return r;
}

QString Conductor::copia_seguridad(QString* error) {
    try {
        const QString carpeta = carpeta_ + QStringLiteral("/COPIAS");
        QDir().mkpath(carpeta);
        const QString archivo = ruta_copia(carpeta, nombre_copia_propuesto());
        // The read connection is closed before the company file is copied; filas opens it again at
        // the next query.
        entorno_->lectura.reset();
        hace_copia_zip(archivo, {estado().FicheroEmpresa});
        return archivo;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return {};
    }
}

bool Conductor::restaura_en(const QString& archivo, const QString& carpeta_nueva, QString* error) {
    // Code, file name and user are taken before cierra_empresa, which clears the file name: after
    // it there is no company to read the code from.
    const QString codigo = valor(QStringLiteral("SELECT Codigo FROM [Datos Empresa]")).toString();
    const QString fichero = estado().FicheroEmpresa;
    const QString usuario = estado().UsuarioActual;
    cierra_empresa();
    // A new installation: the program folder moves, the program starts there.
    QDir().mkpath(carpeta_nueva);
    carpeta_ = carpeta_nueva;
    // The guard made in the constructor still holds the value from before this object existed, so
    // moving the folder does not change what is put back at the end.
    qputenv("TARNEX_HOME", carpeta_.toUtf8());
    estado().CarpetaPrograma = carpeta_;
    QString e;
    // The new folder goes through a complete first start, with its own user database, before the
    // copy is restored into it. This leaves the supervisor as current user, and the earlier one is
    // put back further down.
    if (!arranca(&e)) {
        if (error) *error = e;
        return false;
    }
    try {
        // Entries that would need confirming are files already present in the target. A new
        // installation must have none, so finding one ends the restore instead of overwriting it.
        const QStringList confirmar = entradas_a_confirmar(archivo, {fichero});
        if (!confirmar.isEmpty()) {
            if (error) *error = QStringLiteral("la carpeta nueva ya tenía ") + confirmar.join(", ");
            return false;
        }
        restaura_copia(archivo, {fichero});
    } catch (const std::exception& ex) {
        if (error) *error = QString::fromUtf8(ex.what());
        return false;
    }
    estado().UsuarioActual = usuario;
    // Opened by code through the selection list, so the result also shows that the restored file
    // is recognised there as a company.
    return abre_empresa(codigo, error);
}

// Queries go to the file through a connection apart from the program's database layer, so they see
// what has been committed and not what the program merely holds. The connection is kept between
// calls and replaced when the company's path changes.
Filas Conductor::filas(const QString& sql) {
    const QString r = ruta_empresa();
    if (!entorno_->lectura || entorno_->lectura_de != r) {
        entorno_->lectura = std::make_unique<pruebas::SqliteDirecta>(r);
        entorno_->lectura_de = r;
    }
    return entorno_->lectura->filas(sql);
}

QVariant Conductor::valor(const QString& sql) {
    // First cell of the first row. Without rows the result is an invalid QVariant, which reads as
    // 0 or as an empty text, so a caller cannot tell "no row" from a stored zero.
    const Filas f = filas(sql);
    return f.empty() || f.front().isEmpty() ? QVariant() : f.front().front();
}

QStringList Conductor::columnas(const QString& tabla) {
    // A query with no use for its result: it makes filas open the connection on the current
    // company, without which the next line could meet a null pointer or an earlier company's file.
    filas(QStringLiteral("SELECT 1"));
    return entorno_->lectura->columnas(tabla);
}

QStringList Conductor::integridad() {
    QStringList r;
    // SQLite answers a single row "ok" when the file is sound and one row per problem otherwise,
    // so the rows other than "ok" are the faults.
    for (const QVariantList& f : filas(QStringLiteral("PRAGMA integrity_check")))
        if (f.value(0).toString() != QLatin1String("ok")) r << f.value(0).toString();
    for (const QVariantList& f : filas(QStringLiteral("PRAGMA foreign_key_check")))
        r << QStringLiteral("clave ajena: %1 fila %2 -> %3").arg(f.value(0).toString(), f.value(1).toString(),
                                                                f.value(2).toString());
    return r;
}

}  // namespace tarnex::escenario
