#include "users/BaseUsuarios.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/MensajesEstandar.h"
#include "schema/Actualizaciones.h"

#include <QFile>
#include <QFileInfo>

namespace tarnex {

namespace {

const std::vector<Derecho> lista_derechos = {
    {"C11", 0, "Datos de Empresa", 1},
    {"C13", 1, "Datos de Empresa", 3},
    {"C22", 2, "Crear y Eliminar Empresas", 2},
    {"C24", 3, "Crear y Eliminar Empresas", 4},
    {"C31", 4, "Copias de Seguridad", 1},
    {"C41", 5, "Artículos y Familias", 1},
    {"C42", 6, "Artículos y Familias", 2},
    {"C43", 7, "Artículos y Familias", 3},
    {"C44", 8, "Artículos y Familias", 4},
    {"C51", 9, "Clientes, Proveedores y Ficheros", 1},
    {"C52", 10, "Clientes, Proveedores y Ficheros", 2},
    {"C53", 11, "Clientes, Proveedores y Ficheros", 3},
    {"C54", 12, "Clientes, Proveedores y Ficheros", 4},
    {"C71", 17, "Facturas y Documentos de Venta", 1},
    {"C72", 18, "Facturas y Documentos de Venta", 2},
    {"C73", 19, "Facturas y Documentos de Venta", 3},
    {"C74", 20, "Facturas y Documentos de Venta", 4},
    {"C81", 21, "Documentos de Compra", 1},
    {"C82", 22, "Documentos de Compra", 2},
    {"C83", 23, "Documentos de Compra", 3},
    {"C84", 24, "Documentos de Compra", 4},
    {"C91", 25, "Cajas y Tesorería", 1},
    {"C92", 26, "Cajas y Tesorería", 2},
    {"C93", 27, "Cajas y Tesorería", 3},
    {"C94", 28, "Cajas y Tesorería", 4},
    {"C101", 29, "Listados y Etiquetas", 1},
    {"C111", 30, "Informes", 1},
    {"C121", 31, "Modificaciones", 1},
    {"C131", 32, "Formatos de Impresión", 1},
    {"C132", 33, "Formatos de Impresión", 2},
    {"C133", 34, "Formatos de Impresión", 3},
    {"C134", 35, "Formatos de Impresión", 4},
    {"C141", 36, "Telefonos, Agenda y Utilidades", 1},
    {"C151", 37, "Configuración", 1},
    {"C153", 38, "Configuración", 3},
    {"C161", 39, "Usuarios", 1},
    {"C162", 40, "Usuarios", 2},
    {"C163", 41, "Usuarios", 3},
    {"C164", 42, "Usuarios", 4},
};

DefCampo texto(const char* nombre, int tamano) {
    return DefCampo(QString::fromUtf8(nombre), TipoCampo::Texto, tamano);
}

// The password asked twice; empty when the person gave up.
QString pide_contrasena_supervisor() {
    const QString titulo = titulo_programa();
    for (;;) {
        const auto primera = mensajes().pide_texto(
            QStringLiteral("Nueva contraseña del usuario Supervisor:"),
            titulo, QString(), true);
        if (!primera) return {};
        if (primera->isEmpty()) {
            MsgBox(QStringLiteral("La contraseña no puede quedar vacía."), Botones::Aceptar,
                   Icono::Informacion);
            continue;
        }
        const auto segunda = mensajes().pide_texto(
            QStringLiteral("Repita la contraseña:"), titulo, QString(), true);
        if (!segunda) return {};
        if (*segunda == *primera) return *primera;
        MsgBox(QStringLiteral("Las contraseñas no coinciden."), Botones::Aceptar,
               Icono::Informacion);
    }
}

bool tiene_usuarios(const QString& ruta) {
    if (!QFileInfo::exists(ruta)) return false;
    try {
        auto bd = BaseDatos::abre(ruta, true);
        if (!bd->existe_tabla(QStringLiteral("Usuarios"))) return false;
        return bd->valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Usuarios]")).toInt() > 0;
    } catch (const std::exception&) {
        // A damaged file is not replaced: the log-in shows no user and the program ends.
        return true;
    }
}

}  // namespace

const std::vector<Derecho>& derechos() { return lista_derechos; }

QStringList codigos_derechos() {
    QStringList r;
    for (const Derecho& d : lista_derechos) r << QString::fromLatin1(d.codigo);
    return r;
}

QStringList areas_derechos() {
    QStringList r;
    for (const Derecho& d : lista_derechos) {
        const QString a = QString::fromUtf8(d.area);
        if (!r.contains(a)) r << a;
    }
    return r;
}

QStringList acciones_derechos() {
    return {QStringLiteral("Acceso y Consulta"), QStringLiteral("Añadir"),
            QStringLiteral("Modificar"), QStringLiteral("Eliminar")};
}

DefTabla tabla_usuarios() {
    DefTabla t;
    t.Nombre = QStringLiteral("Usuarios");
    t.Campos.push_back(texto("Usuario", 20));
    // A digest does not fit the ten characters a password may have.
    DefCampo clave = texto("Contraseña", 255);
    clave.ValorPredeterminado = QString();
    t.Campos.push_back(clave);
    t.Campos.push_back(texto("Nombre", 50));
    for (const Derecho& d : lista_derechos)
        t.Campos.push_back(DefCampo(QString::fromLatin1(d.codigo), TipoCampo::SiNo));
    t.Campos.push_back(texto("SMTP", 50));
    t.Campos.push_back(texto("USUARIO CORREO", 50));
    t.Campos.push_back(texto("PASS CORREO", 255));
    t.Campos.push_back(texto("MAIL", 200));
    t.Campos.push_back(DefCampo(QStringLiteral("AUTH"), TipoCampo::Entero, 0, 0));
    t.Campos.push_back(DefCampo(QStringLiteral("SSL"), TipoCampo::Entero, 0, 0));
    t.Campos.push_back(texto("PUERTO", 5));
    t.Campos.push_back(texto("firma", 250));
    t.Indices.push_back(DefIndice(QStringLiteral("PrimaryKey"), {QStringLiteral("Usuario")}, true));
    return t;
}

bool prepara_base_usuarios() {
    const QString ruta = ruta_programa(estado().FicheroUsuarios);
    if (tiene_usuarios(ruta)) return true;
    const QString clave = pide_contrasena_supervisor();
    if (clave.isEmpty()) return false;
    const bool nuevo = !QFileInfo::exists(ruta);
    // Made whole under another name, so that a failure leaves no half-made users database.
    const QString temporal = ruta + QStringLiteral(".nuevo");
    try {
        QFile::remove(temporal);
        const QString digest = cifra_clave(clave);
        {
            auto bd = nuevo ? BaseDatos::crea(temporal) : BaseDatos::abre(ruta);
            Transaccion tr(*bd);
            if (!bd->existe_tabla(QStringLiteral("Usuarios"))) bd->crea_tabla(tabla_usuarios());
            auto rs = bd->OpenRecordset(QStringLiteral("Usuarios"), TipoRecordset::Tabla);
            rs->AddNew();
            rs->fija(QStringLiteral("Usuario"), QString::fromLatin1(UsuarioSupervisor));
            rs->fija(QStringLiteral("Contraseña"), digest);
            rs->fija(QStringLiteral("Nombre"), QString::fromLatin1(UsuarioSupervisor));
            for (const Derecho& d : lista_derechos) rs->fija(QString::fromLatin1(d.codigo), true);
            rs->Update();
            rs->Close();
            tr.confirma();
            bd->Close();
        }
        if (nuevo && !QFile::rename(temporal, ruta))
            throw ErrorTarnex(errores::ErrorEntradaSalida,
                              QStringLiteral("No se puede crear el fichero de usuarios"));
        return true;
    } catch (const std::exception& e) {
        QFile::remove(temporal);
        muestra_error(e);
        return false;
    }
}

bool existe_en_usuarios(const QString& usuario) { return !usuario_guardado(usuario).isEmpty(); }

QString usuario_guardado(const QString& usuario) {
    if (usuario.isEmpty()) return {};
    try {
        auto bd = base_datos_usuarios(true);
        auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
        return rs->NoMatch() ? QString() : rs->valor(QStringLiteral("Usuario")).toString();
    } catch (const std::exception&) {
        return {};
    }
}

void RegistrarLogUsuario(const QString& usuario, const QString& evento, const QString& accion,
                         const QString& observaciones) {
    if (usuario.isEmpty() || estado().FicheroEmpresa.isEmpty()) return;
    try {
        BaseDatos& bd = base_datos_empresa();
        if (!bd.existe_tabla(QStringLiteral("LogControlModificaciones"))) {
            Transaccion tr(bd);
            DefTabla t;
            t.Nombre = QStringLiteral("LogControlModificaciones");
            DefCampo id(QStringLiteral("Id"), TipoCampo::Largo);
            id.AutoIncremento = true;
            t.Campos = {id,
                        DefCampo(QStringLiteral("Usuario"), TipoCampo::Texto, 40),
                        DefCampo(QStringLiteral("Fecha"), TipoCampo::FechaHora),
                        DefCampo(QStringLiteral("Evento"), TipoCampo::Texto, 50),
                        DefCampo(QStringLiteral("accion"), TipoCampo::Texto, 50),
                        DefCampo(QStringLiteral("Observaciones"), TipoCampo::Memo)};
            t.Indices.push_back(DefIndice(QStringLiteral("PrimaryKey"), {QStringLiteral("Id")}, true));
            bd.crea_tabla(t);
            crea_registro_si_falta(bd);
            registra_clave_directa(bd, QStringLiteral("compruLogUser"));
            tr.confirma();
        }
        auto rs = bd.OpenRecordset(QStringLiteral("LogControlModificaciones"), TipoRecordset::Tabla);
        rs->AddNew();
        rs->fija(QStringLiteral("Usuario"), usuario.left(40));
        rs->fija(QStringLiteral("Fecha"), ahora());
        rs->fija(QStringLiteral("Evento"), evento.left(50));
        rs->fija(QStringLiteral("accion"), accion.left(50));
        rs->fija(QStringLiteral("Observaciones"), observaciones);
        rs->Update();
        rs->Close();
    } catch (const std::exception&) {
        // The log never stops the work it records.
    }
}

QString titulo_principal() {
    QString nombre = GetSetting(QStringLiteral("Instalación"), QStringLiteral("NombrePrograma"));
    if (nombre.isEmpty()) nombre = QStringLiteral("Tarnex");
    QString t = nombre + QStringLiteral(" Gestión. Usuario: ") + estado().UsuarioActual;
    const QString fichero = estado().FicheroEmpresa;
    if (!fichero.isEmpty())
        t += QStringLiteral(". Empresa: ") + datos_empresa_fichero(fichero, false, 1) +
             QStringLiteral(" - ") + datos_empresa_fichero(fichero, false, 2);
    return t;
}

void pon_titulo_principal() {
    const QString t = titulo_principal();
    if (QObject* p = estado().FormularioPrincipal) p->setProperty("windowTitle", t);
}

}  // namespace tarnex
