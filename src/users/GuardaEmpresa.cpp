#include "users/GuardaEmpresa.h"

#include "core/platform/LibroSalidas.h"

#include "core/data/DepuracionDocumentos.h"
#include "core/data/DocumentosVigentes.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/CopiaInstantanea.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/AperturaEmpresa.h"
#include "core/platform/CadenasTbai.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/MensajesEstandar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace tarnex {

namespace {

QString valor(const ValoresEmpresa& v, int i) {
    const auto it = v.find(i);
    return it == v.end() ? QString() : it->second;
}

const QString MensajeFallo = QStringLiteral(
    "Ha ocurrido algún error al crear la empresa. Por favor, cierre el porgrama y vuelva a abrirlo "
    "y a reintentar la operación.");

// What a write in the folder meets: nothing in the way, a folder that takes no new file, or a disk
// with no room for the bytes.
enum class Escritura { Posible, Carpeta, Disco };
Escritura prueba_escritura(const QString& carpeta) {
    QTemporaryFile f(QDir(carpeta).filePath(QStringLiteral("tarnex_XXXXXX")));
    if (!f.open()) return f.error() == QFileDevice::ResourceError ? Escritura::Disco : Escritura::Carpeta;
    const QByteArray bloque(4096, '\0');
    return f.write(bloque) == bloque.size() && f.flush() ? Escritura::Posible : Escritura::Disco;
}

// A failure of the copy told in the program's words: a full disk and a folder that takes no new
// file are named, and as the copy leaves nothing half-done the program need not be restarted for
// them; anything else with the program's own text.
QString mensaje_fallo_copia(const std::exception& e) {
    const auto* error = dynamic_cast<const ErrorTarnex*>(&e);
    const long numero = error ? error->numero() : 0;
    Escritura causa = numero == errores::DiscoLleno ? Escritura::Disco : Escritura::Posible;
    QString carpeta = ruta_programa(QString());
    for (const QString& c : {carpeta, ruta_programa(QStringLiteral("tmp"))}) {
        if (causa != Escritura::Posible) break;
        causa = prueba_escritura(c);
        if (causa != Escritura::Posible) carpeta = c;
    }
    // The new file refused by the folder (SQLite cannot create it).
    if (causa == Escritura::Posible && (numero == errores::RutaNoValida || numero == errores::SoloLectura))
        causa = Escritura::Carpeta;
    const QString nada = QStringLiteral(" No se ha creado la empresa nueva y la empresa abierta sigue como estaba.");
    const QString sitio = QDir::toNativeSeparators(QDir::cleanPath(carpeta));
    if (causa == Escritura::Disco)
        return QStringLiteral("Ha ocurrido algún error al crear la empresa: el disco de la carpeta «%1» está lleno.")
                   .arg(sitio) +
               nada + QStringLiteral(" Libere espacio en el disco y vuelva a guardarla.");
    if (causa == Escritura::Carpeta)
        return QStringLiteral("Ha ocurrido algún error al crear la empresa: no se puede escribir en la carpeta «%1».")
                   .arg(sitio) +
               nada + QStringLiteral(" Pida permiso de escritura en esa carpeta y vuelva a guardarla.");
    // The file held by another workstation's write for longer than a write waits.
    if (numero == errores::FicheroBloqueado || numero == errores::BaseDatosBloqueada)
        return QStringLiteral("Ha ocurrido algún error al crear la empresa: otro puesto está guardando en esta empresa "
                              "y no la ha dejado libre a tiempo.") +
               nada + QStringLiteral(" Vuelva a guardarla en un momento.");
    const QString causa_dicha = error ? QStringLiteral("%1 (error nº %2)").arg(error->descripcion()).arg(numero)
                                      : QString::fromLocal8Bit(e.what());
    return QStringLiteral("Ha ocurrido algún error al crear la empresa: %1.").arg(causa_dicha) + nada;
}

// Columns the new row takes from the open company's row.
const char* const ColumnasHeredadas[] = {
    "Decimales Pesetas", "Decimales Euros", "Decimales Cantidades", "Decimales Descuento",
    "Moneda Principal", "Dual", "Avisar Riesgo", "Actualizar PVP", "Preguntar Numero Serie",
    "Contraseña", "Caja Recibos", "Caja Pagos", "Estado"};

// The rows of a table that name client receipts: those whose receipt came along with another
// number, and those whose receipt did not (with the remittance each belonged to, when it has one).
struct FilasRecibos {
    std::vector<std::pair<qint64, qint32>> renumeradas;  // rowid, new number
    std::vector<qint64> sueltas;
    std::set<qint64> remesas;
};

FilasRecibos reparte(BaseDatos& bd, const QString& sql, const std::map<qint32, qint32>& nuevo) {
    FilasRecibos r;
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico);
    const bool con_remesa = rs->Campos() > 2;
    for (; !rs->Eof(); rs->MoveNext()) {
        const auto i = rs->valor(1).isNull() ? nuevo.end() : nuevo.find(rs->valor(1).toInt());
        if (i == nuevo.end()) {
            r.sueltas.push_back(rs->valor(0).toLongLong());
            if (con_remesa) r.remesas.insert(rs->valor(2).toLongLong());
        } else if (i->second != i->first) {
            r.renumeradas.emplace_back(rs->valor(0).toLongLong(), i->second);
        }
    }
    return r;
}

// What the bank files carried and the stored SEPA remittances name receipts by number: they
// follow the receipts kept to their new numbers, and what names a receipt left behind goes, so
// that no history names another receipt of the new company; a remittance left without lines goes
// too. In the copy's transaction.
void sigue_recibos(BaseDatos& bd, const NumerosTraspasados& numeros) {
    const std::map<qint32, qint32> nuevo(numeros.begin(), numeros.end());
    if (bd.existe_tabla(QStringLiteral("Recibos Remesados"))) {
        const FilasRecibos f = reparte(bd, QStringLiteral("SELECT rowid, [Recibo] FROM [Recibos Remesados]"), nuevo);
        for (const auto& [fila, numero] : f.renumeradas)
            bd.Execute(QStringLiteral("UPDATE [Recibos Remesados] SET [Recibo] = ? WHERE rowid = ?"), {numero, fila});
        for (qint64 fila : f.sueltas) bd.Execute(QStringLiteral("DELETE FROM [Recibos Remesados] WHERE rowid = ?"), {fila});
    }
    if (bd.existe_tabla(QStringLiteral("Remesa_linea"))) {
        const FilasRecibos f =
            reparte(bd, QStringLiteral("SELECT rowid, [Recibo], [ID_remesa_cabecera] FROM [Remesa_linea]"), nuevo);
        for (const auto& [fila, numero] : f.renumeradas)
            bd.Execute(QStringLiteral("UPDATE [Remesa_linea] SET [Recibo] = ? WHERE rowid = ?"), {numero, fila});
        for (qint64 fila : f.sueltas) bd.Execute(QStringLiteral("DELETE FROM [Remesa_linea] WHERE rowid = ?"), {fila});
        if (bd.existe_tabla(QStringLiteral("Remesa_cabecera")))
            for (qint64 r : f.remesas)
                bd.Execute(QStringLiteral("DELETE FROM [Remesa_cabecera] WHERE [ID_remesa_cabecera] = ? AND NOT EXISTS "
                                          "(SELECT 1 FROM [Remesa_linea] WHERE [ID_remesa_cabecera] = ?)"),
                           {r, r});
    }
}

// The kinds a copy starts without; its delivery notes are purged apart.
QStringList tipos_vaciados_en_copia() {
    return {QStringLiteral("Facturas Rectificativas de Venta"),
            QStringLiteral("Facturas Rectificativas de Compra"),
            QStringLiteral("Facturas de Compra"),
            QStringLiteral("Facturas de Venta"),
            QStringLiteral("Facturas ProForma"),
            QStringLiteral("Notas de Compra"),
            QStringLiteral("Notas de Venta"),
            QStringLiteral("Pedidos a Proveedores"),
            QStringLiteral("Pedidos de Clientes"),
            QStringLiteral("Presupuestos de Venta")};
}

std::function<void(const QString&)>& gancho_copia() {
    static std::function<void(const QString&)> g;
    return g;
}

void punto(const char* nombre) {
    if (gancho_copia()) gancho_copia()(QString::fromLatin1(nombre));
}

// The copy's run: its lock under "tmp" while it lives and the record of its temporary, named as
// the clean-up of dead runs at the next start reads them ("nueva-<id>.lock", "nueva-<id>.fuera",
// the temporary "<destination>.<id>.tmp" with whatever the database writes beside it).
class EjecucionCopia : public EjecucionRegistrada {
public:
    EjecucionCopia() : EjecucionRegistrada(prefijo_empresa_nueva()) {}
};

// Removes the temporary and what the database wrote beside it under longer names.
void quita_temporal(const QString& temporal) {
    const QFileInfo fi(temporal);
    const QDir dir = fi.absoluteDir();
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (n.startsWith(fi.fileName())) QFile::remove(dir.filePath(n));
}

const QStringList& tipos_albaranes() {
    static const QStringList t = {QStringLiteral("Albaranes de Compra"), QStringLiteral("Albaranes de Venta")};
    return t;
}

}  // namespace

QStringList tablas_vencimientos() {
    return {QStringLiteral("Recibos de Clientes"),      QStringLiteral("Pagos a Empleados"),
            QStringLiteral("Pagos a Proveedores"),      QStringLiteral("Pagos a Representantes"),
            QStringLiteral("Pagos de Notas de Compra"), QStringLiteral("Cobros de Notas de Venta")};
}

QStringList tablas_vaciadas_en_copia() {
    const QStringList tipos = tipos_vaciados_en_copia();
    QStringList r;
    for (const QString& t : tipos) r << QStringLiteral("Cabecera ") + t;
    for (const QString& t : tipos) r << QStringLiteral("Lineas ") + t;
    r << QStringLiteral("Gastos") << QStringLiteral("Ingresos");
    return r;
}

ResultadoGuardaEmpresa guarda_empresa(bool anadiendo, bool modificando,
                                      const ValoresEmpresa& valores, const QString& titulo_ventana,
                                      int* foco, QWidget* ventana) {
    if (foco) *foco = -1;
    bool conservar = false;
    if (anadiendo)
        conservar = MsgBox(QStringLiteral("¿Desea copiar los datos de los Albaranes Pendientes de "
                                          "Facturar y Pagos y Cobros Pendientes?"),
                           Botones::SiNo, Icono::Pregunta,
                           QStringLiteral("Copiar Albarares de Venta y de Compra")) == Respuesta::Si;
    if (anadiendo && falta_campo(valor(valores, 0), QStringLiteral("Código:"), titulo_ventana)) {
        if (foco) *foco = 0;
        return ResultadoGuardaEmpresa::Rechazado;
    }
    if (falta_campo(valor(valores, 1), QStringLiteral("Nombre:"), titulo_ventana)) {
        if (foco) *foco = 1;
        return ResultadoGuardaEmpresa::Rechazado;
    }
    if (anadiendo) {
        const QString codigo = valor(valores, 0).trimmed();
        if (!codigo_empresa_valido(codigo)) {
            MsgBox(QStringLiteral("El código sólo puede tener letras y números."), Botones::Aceptar,
                   Icono::Informacion, titulo_ventana);
            if (foco) *foco = 0;
            return ResultadoGuardaEmpresa::Rechazado;
        }
        if (existe_empresa(codigo)) {
            MsgBox(QStringLiteral("Este código ya existe."), Botones::Aceptar, Icono::Informacion,
                   titulo_ventana);
            if (foco) *foco = 0;
            return ResultadoGuardaEmpresa::Rechazado;
        }
        if (!crea_copia_empresa(valores, conservar, ventana)) return ResultadoGuardaEmpresa::Fallo;
        MsgBox(QStringLiteral("Nueva Empresa ") + valor(valores, 0) + QStringLiteral(" - ") +
                   valor(valores, 1) + QStringLiteral(" creada correctamente."),
               Botones::Aceptar, Icono::Informacion, QStringLiteral("Crear Nueva Empresa"));
        return ResultadoGuardaEmpresa::Creada;
    }
    if (!modificando) return ResultadoGuardaEmpresa::Nada;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C13"))) {
        muestra_sin_permiso();
        return ResultadoGuardaEmpresa::Rechazado;
    }
    try {
        BaseDatos& bd = base_datos_empresa();
        Transaccion tr(bd);
        auto rs = bd.OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->MoveFirst();
        rs->Edit();
        escribe_valores_empresa(*rs, campos_empresa(), valores);
        rs->Update();
        rs->Close();
        tr.confirma();
    } catch (const std::exception&) {
        MsgBox(MensajeFallo, Botones::Aceptar, Icono::Ninguno);
        return ResultadoGuardaEmpresa::Fallo;
    }
    recarga_opciones_empresa();
    return ResultadoGuardaEmpresa::Guardado;
}

QString prefijo_empresa_nueva() { return ruta_programa(QStringLiteral("tmp/nueva-")); }

void pon_gancho_copia_empresa(std::function<void(const QString& punto)> gancho) { gancho_copia() = std::move(gancho); }

bool empresa_nueva_en_curso(const QString& fichero) { return puesto_empresa_nueva_en_curso(fichero).has_value(); }

namespace {

// What the worker needs of the copy, read on the interface thread before it starts.
struct TrabajoCopia {
    const ValoresEmpresa& valores;
    bool conservar;
    QString temporal, fichero, nombre, cerrojo;
    std::map<QString, QVariant> heredados;
};

// How often the copy goes back to read the file again when a colleague's commit came between its
// last pass and the hold, before it brings the copy up to date inside the hold instead.
constexpr int IntentosSinRetencion = 3;

void sigue_o_para(Avance& a, qint64 hecho) {
    a.fija_hecho(hecho);
    if (a.para()) throw ProcesoCancelado{};
}

// The copy's work, on the worker with its own connection to the open company. The open company
// is copied page by page under short shared locks, colleagues' saves going on meanwhile, until the
// copy is the file as one commit left it; then the write hold, taken only to check that nothing
// was committed since (or, after a few tries, to bring the copy up to date under it) and to write
// the marks of what the new company carries, so that a colleague's save meets the hold no longer
// than any other short write. The copy is compacted into the new file once the hold is gone, and
// the new file's changes go in one transaction of the new file. A stop at any step leaves the
// marks out.
void copia_en_fondo(const TrabajoCopia& t, Avance& a) {
    BaseDatos& actual = base_datos_empresa();
    a.fija_total(100);
    a.fija_texto(QStringLiteral("Copiando la empresa abierta"));
    // What another new company took (or is taking) is not carried twice: told before the copy, and
    // checked again in the hold.
    if (t.conservar)
        if (const QString otra = texto_traspaso_anterior(actual); !otra.isEmpty()) throw TraspasadoEmpresaNueva(otra);
    const QString imagen = t.temporal + QStringLiteral("-copia");
    {
        CopiaInstantanea copia(actual, imagen);
        // The passes after the first read the file again: the bar never goes back for them.
        bool empezada = false;
        const auto avance = [&a, &empezada](qint64 hecho, qint64 total) {
            a.fija_hecho(std::max(a.hecho(), total > 0 ? 45 * hecho / total : 0));
            if (!std::exchange(empezada, true)) punto("copiando");
            return !a.cancelada();
        };
        for (int intento = 1;; ++intento) {
            if (copia.copia(avance) == CopiaInstantanea::Estado::Detenida) throw ProcesoCancelado{};
            punto("copiada");
            Transaccion retencion(actual);
            punto("retenida");
            if (t.conservar)
                if (const QString otra = texto_traspaso_anterior(actual); !otra.isEmpty())
                    throw TraspasadoEmpresaNueva(otra);
            if (!copia.quieta() && intento < IntentosSinRetencion) continue;
            bool detenida = false;
            copia.al_dia(avance, &detenida);
            // A stop asked meanwhile comes before the marks.
            if (detenida || a.para()) throw ProcesoCancelado{};
            if (t.conservar && actual.existe_tabla(tabla_traspasos())) {
                Traspaso traspaso{t.fichero, t.nombre, t.cerrojo, {}};
                for (const QString& x : tablas_vencimientos()) traspaso.tablas_vencimientos.push_back(x);
                marca_traspasos(actual, traspaso);
            }
            retencion.confirma();
            break;
        }
        copia.conserva();
    }
    sigue_o_para(a, 45);
    // Nobody else holds the image: compacted into the new file at its own pace.
    {
        bool hecha = false;
        try {
            auto imagen_bd = BaseDatos::abre(imagen);
            hecha = imagen_bd->compacta_en(t.temporal, [&a](qint64 hecho, qint64 total) {
                a.fija_hecho(45 + (total > 0 ? 15 * hecho / total : 0));
                return !a.cancelada();
            });
            imagen_bd->Close();
        } catch (...) {
            QFile::remove(imagen);
            throw;
        }
        QFile::remove(imagen);
        if (!hecha) throw ProcesoCancelado{};
    }
    punto("compactada");
    sigue_o_para(a, 60);
    a.fija_texto(QStringLiteral("Preparando la empresa nueva"));
    auto bd = BaseDatos::abre(t.temporal);
    Transaccion tr(*bd);
    // A digest does not fit the older Text(25).
    const DefTabla datos = bd->definicion_tabla(QStringLiteral("Datos Empresa"));
    const DefCampo* clave = datos.campo(QStringLiteral("Contraseña"));
    DefCampo ancha(QStringLiteral("Contraseña"), TipoCampo::Texto, 255, QString());
    if (!clave)
        bd->agrega_campo(QStringLiteral("Datos Empresa"), ancha);
    else if (clave->Tipo == TipoCampo::Texto && clave->Tamano < 255)
        bd->modifica_campo(QStringLiteral("Datos Empresa"), QStringLiteral("Contraseña"), ancha);

    auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
    rs->MoveFirst();
    rs->Edit();
    escribe_valores_empresa(*rs, campos_copia_empresa(), t.valores);
    for (const auto& [col, v] : t.heredados) rs->fija(col, v);
    // Another company: what left the old one is never this one's.
    if (datos.posicion_campo(QStringLiteral("IdentidadEmpresa")) >= 0) rs->fija(QStringLiteral("IdentidadEmpresa"), identidad_nueva());
    rs->Update();
    rs->Close();
    sigue_o_para(a, 65);

    // The documents are the document service's to delete, and the dues the dues writer's
    // to carry over, both installed from above.
    for (const QString& tipo : tipos_albaranes())
        servicio_depura_documentos(*bd, tipo, t.conservar ? QStringLiteral("[Facturado] = 1") : QString());
    sigue_o_para(a, 70);
    for (const QString& x : tablas_vencimientos()) {
        // Kept: the paid ones go, and those of documents that do not count (a cancelled invoice's,
        // which the old company's marks leave out too), and the rest are numbered anew; otherwise
        // every one goes. Read while the copy still holds the year's documents.
        QString van;
        if (t.conservar) {
            van = QStringLiteral("[Estado] = ?");
            if (const QString vigente = condicion_vencimiento_documento_vigente(*bd, x); !vigente.isEmpty())
                van += QStringLiteral(" OR NOT (1 = 1%1)").arg(vigente);
        }
        const NumerosTraspasados numeros = servicio_traspasa_vencimientos(*bd, x, van, {QStringLiteral("Pagado")});
        if (x == QLatin1String("Recibos de Clientes")) sigue_recibos(*bd, numeros);
        sigue_o_para(a, a.hecho() + 2);
    }
    // Nothing kept, no remittance either.
    if (!t.conservar && bd->existe_tabla(QStringLiteral("Remesa_cabecera")))
        bd->Execute(QStringLiteral("DELETE FROM [Remesa_cabecera]"));
    // What the open company gave to an earlier new company is no mark of this one's.
    if (bd->existe_tabla(tabla_traspasos())) bd->Execute(QStringLiteral("DELETE FROM [Traspasos Empresa Nueva]"));
    // Nor what it took in from another: the new file records only its own coming.
    if (bd->existe_tabla(QStringLiteral("Traspasos Recibidos"))) bd->Execute(QStringLiteral("DELETE FROM [Traspasos Recibidos]"));
    if (t.conservar) anota_traspaso_recibido(*bd, t.cerrojo, QFileInfo(actual.Name()).fileName());
    // A bank file on its way: what a dead run left settles here as in the old company; the
    // mark of a run still going stays, so that the copy's opening settles it as well.
    servicio_ficheros_banco_copia(*bd);
    // The messages queued for the agency name the old company's invoices and go from
    // there; the chains' heads are the installation's.
    if (bd->existe_tabla(QStringLiteral("ColaTbai"))) bd->Execute(QStringLiteral("DELETE FROM ColaTbai"));
    if (bd->existe_tabla(QStringLiteral("cadena"))) bd->Execute(QStringLiteral("DELETE FROM cadena"));
    // VERI*FACTU's records are the old company's invoices, declared from there; the new company
    // continues the issuer's chain from the installation's head, never from a record of its own.
    if (bd->existe_tabla(QStringLiteral("Registros VeriFactu"))) bd->Execute(QStringLiteral("DELETE FROM [Registros VeriFactu]"));
    // The numbers the agencies hold for the old company are its own, by year in the folder's
    // ledger: the new company's series go on from them there, never from a copy of them.
    if (bd->existe_tabla(QStringLiteral("Numeros Declarados"))) bd->Execute(QStringLiteral("DELETE FROM [Numeros Declarados]"));
    // A file of its own: it takes its incarnation at its first opening, never the old one's.
    if (bd->existe_tabla(QStringLiteral("Encarnacion Empresa"))) bd->Execute(QStringLiteral("DELETE FROM [Encarnacion Empresa]"));
    sigue_o_para(a, 85);
    a.fija_texto(QStringLiteral("Quitando los documentos del año"));
    for (const QString& tipo : tipos_vaciados_en_copia()) {
        servicio_depura_documentos(*bd, tipo, {});
        sigue_o_para(a, a.hecho() + 1);
    }
    // A table an older file never had holds nothing to remove.
    if (bd->existe_tabla(QStringLiteral("Gastos"))) bd->Execute(QStringLiteral("DELETE FROM [Gastos]"));
    if (bd->existe_tabla(QStringLiteral("Ingresos"))) bd->Execute(QStringLiteral("DELETE FROM [Ingresos]"));
    punto("modificada");
    sigue_o_para(a, 99);
    tr.confirma();
    bd->Close();
}

// The refusal while a bank file of the company is on its way, naming the computer.
QString texto_fichero_en_camino(const QString& puesto) {
    return QStringLiteral("Se está generando un fichero del banco de esta empresa %1: sus recibos no pueden pasar a la "
                          "empresa nueva mientras tanto. Espere a que termine y vuelva a guardar la empresa nueva.%2\n"
                          "No se ha creado la empresa.")
        .arg(puesto.isEmpty() ? QStringLiteral("(en este puesto o en otro)")
                              : QStringLiteral("en el puesto «%1»").arg(puesto),
             puesto.isEmpty() || puesto == QSysInfo::machineHostName()
                 ? QString()
                 : QStringLiteral(" Si ese ordenador se apagó o se colgó mientras lo generaba, arranque en él el "
                                  "programa: al abrir la empresa pone en orden lo que quedó a medias."));
}

}  // namespace

std::optional<QString> puesto_empresa_nueva_en_curso(const QString& fichero) {
    return puesto_ejecucion_viva_sobre(prefijo_empresa_nueva(), fichero);
}

bool crea_copia_empresa(const ValoresEmpresa& valores, bool conservar_pendientes, QWidget* ventana) {
    const QString codigo = valor(valores, 0).trimmed();
    const QString fichero = fichero_de_codigo(codigo);
    const QString destino = ruta_programa(fichero);
    QString temporal, cerrojo;
    std::unique_ptr<EjecucionCopia> ejecucion;
    BaseDatos* actual = nullptr;
    bool completa = false;
    try {
        ejecucion = std::make_unique<EjecucionCopia>();
        actual = &base_datos_empresa();
        // Named first, then the bank files looked at: one that comes to record its receipts from now
        // on finds the copy and is refused; one on its way now keeps the copy from being made.
        ejecucion->anota_objeto(actual->Name());
        if (const std::optional<QString> puesto = servicio_puesto_fichero_banco(actual->Name())) {
            // Gone before the message: no bank file is refused for a copy that is not being made.
            ejecucion.reset();
            MsgBox(texto_fichero_en_camino(*puesto), Botones::Aceptar, Icono::Informacion,
                   QStringLiteral("Crear Nueva Empresa"));
            return false;
        }
        cerrojo = ejecucion->cerrojo();
        temporal = ejecucion->temporal(destino);
        TrabajoCopia t{valores, conservar_pendientes, temporal, fichero, codigo + QStringLiteral(" - ") + valor(valores, 1),
                       cerrojo, {}};
        try {
            {
                auto rs = actual->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
                rs->MoveFirst();
                for (const char* c : ColumnasHeredadas) {
                    const QString col = QString::fromUtf8(c);
                    if (rs->posicion_campo(col) >= 0) t.heredados[col] = rs->valor(col);
                }
            }
            QString nif;
            {
                auto rs = actual->OpenRecordset(QStringLiteral("SELECT NIF FROM [Datos Empresa]"));
                if (!rs->Eof()) nif = rs->valor(0).toString();
            }
            // The chains' heads stay the issuer's, for both files: the copy starts without its own.
            siembra_cadenas_tbai(*actual, emisor_cadena_tbai(nif));
            OpcionesEjecucion o;
            o.titulo = QStringLiteral("Crear Nueva Empresa");
            o.texto = QStringLiteral("Creando la empresa nueva ") + t.nombre;
            o.escribe = true;
            completa = ejecuta_en_fondo(ventana, [&t](Avance& a) { copia_en_fondo(t, a); }, o);
            if (completa && (QFileInfo::exists(destino) || !QFile::rename(temporal, destino)))
                throw ErrorTarnex(errores::ErrorEntradaSalida,
                                  QStringLiteral("No se puede dar al fichero de la empresa nueva su nombre %1")
                                      .arg(QDir::toNativeSeparators(destino)));
        } catch (...) {
            quita_temporal(temporal);
            throw;
        }
    } catch (const std::exception& e) {
        // Nothing of it stays: no file, and no mark in the open company (were it left, it is void
        // once this run has ended, as no company stands under its name).
        if (actual && !cerrojo.isEmpty()) {
            try {
                deshace_traspasos(*actual, cerrojo);
            } catch (const std::exception&) {
            }
        }
        ejecucion.reset();
        mensajes().puntero(Puntero::Normal);
        if (const auto* r = dynamic_cast<const Rechazo*>(&e))
            MsgBox(r->texto() + QStringLiteral("\nNo se ha creado la empresa."), Botones::Aceptar, Icono::Informacion,
                   QStringLiteral("Crear Nueva Empresa"));
        else
            MsgBox(mensaje_fallo_copia(e), Botones::Aceptar, Icono::Ninguno);
        return false;
    }
    if (!completa) {
        quita_temporal(temporal);
        try {
            deshace_traspasos(*actual, cerrojo);
        } catch (const std::exception&) {
        }
        ejecucion.reset();
        MsgBox(QStringLiteral("Se ha cancelado la creación de la empresa nueva: no se ha creado ningún fichero y esta "
                              "empresa sigue como estaba."),
               Botones::Aceptar, Icono::Informacion, QStringLiteral("Crear Nueva Empresa"));
        return false;
    }
    // The new company stands: its marks no longer wait for the run (a failure here leaves them
    // to the next writer that meets them, which finds the company there).
    try {
        confirma_traspasos(*actual, cerrojo);
    } catch (const std::exception&) {
    }
    return true;
}

void reinicia_tras_nueva_empresa() {
    QObject* p = estado().FormularioPrincipal;
    if (p) p->setProperty("SalirRegistro", true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    abre_nueva_instancia();
    if (auto* w = qobject_cast<QWidget*>(p)) w->close();
}

}  // namespace tarnex
