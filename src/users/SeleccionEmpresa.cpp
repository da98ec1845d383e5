#include "users/SeleccionEmpresa.h"

#include "core/platform/TraspasosEmpresaNueva.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/LecturaAcotada.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/services/AperturaEmpresa.h"
#include "core/services/ComprobacionContrasenas.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/EstadosRegistros.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "users/BaseUsuarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>

namespace tarnex {

namespace {

// The company's own password, asked when it has one; for a file that is not the open one.
bool contrasena_de_fichero(const QString& fichero) {
    QString almacenada, codigo, nombre;
    {
        auto bd = BaseDatos::abre(fichero, true);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        if (rs->RecordCount() == 0) return true;
        rs->MoveFirst();
        if (rs->posicion_campo(QStringLiteral("Contraseña")) < 0) return true;
        almacenada = rs->valor(QStringLiteral("Contraseña")).toString();
        codigo = formatea(rs->valor(QStringLiteral("Codigo")));
        nombre = formatea(rs->valor(QStringLiteral("Nombre")));
    }
    if (almacenada.isEmpty()) return true;
    const QString tecleada =
        mensajes()
            .pide_texto(QStringLiteral("Introduzca la contraseña para la empresa ") +
                            QLatin1Char('\n') + codigo + QStringLiteral(" - ") + nombre,
                        titulo_programa(), QString(), true)
            .value_or(QString());
    return clave_coincide(almacenada, tecleada);
}

// The lines of the dues of one table falling due today.
QString vencimientos(BaseDatos& bd, const QString& tabla, const QString& rotulo) {
    QString r;
    try {
        if (!bd.existe_tabla(tabla)) return r;
        const DefTabla def = bd.definicion_tabla(tabla);
        const DefIndice* clave = def.primer_indice();
        if (!clave || clave->Campos.isEmpty()) return r;
        const QString numero = clave->Campos.first();
        // A due still owed of a document that does not count (a cancelled invoice's) is owed by nobody.
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Vencimiento] = ?%3 ORDER BY %2")
                                       .arg(cita_identificador(tabla), cita_identificador(numero),
                                            condicion_vencimiento_documento_vigente(bd, tabla)),
                                   TipoRecordset::Dinamico, {hoy()});
        if (rs->RecordCount() == 0) return r;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            const QVariant moneda = rs->valor(QStringLiteral("Moneda"));
            std::optional<int> tipo;
            if (!moneda.isNull()) tipo = moneda.toInt();
            r += QLatin1Char('\n') + rotulo + formatea(rs->valor(numero)) +
                 QStringLiteral("  Importe: ") + formatea(rs->valor(QStringLiteral("Importe")), tipo);
        }
    } catch (const std::exception&) {
        // A table that cannot be read contributes nothing.
    }
    return r;
}

// What the company file holds that its agency does not yet: VERI*FACTU records waiting for the
// AEAT or refused by it and not corrected, TicketBAI messages not accepted. Its sender runs only
// with the company open: once the company goes, they are never declared.
QStringList sin_declarar(const QString& fichero) {
    QStringList r;
    auto bd = BaseDatos::abre(fichero, true);
    if (bd->existe_tabla(QStringLiteral("Registros VeriFactu"))) {
        auto rs = bd->OpenRecordset(
            QStringLiteral("SELECT r.NumSerieFactura, r.Operacion, r.Estado FROM [Registros VeriFactu] r WHERE r.Estado "
                           "IN ('Pendiente', 'Enviando') OR (r.Estado = 'Incorrecto' AND NOT EXISTS (SELECT 1 FROM "
                           "[Registros VeriFactu] s WHERE s.TipoDocumento = r.TipoDocumento AND s.Numero = r.Numero AND "
                           "s.Orden > r.Orden)) ORDER BY r.Orden"));
        for (; !rs->Eof(); rs->MoveNext())
            r << QStringLiteral("VERI*FACTU: %1 de %2 (%3)")
                     .arg(rs->valor(1).toString() == QLatin1String("Alta") ? QStringLiteral("alta") : QStringLiteral("anulación"),
                          rs->valor(0).toString(), destino_registro_verifactu(rs->valor(2).toString()));
    }
    if (bd->existe_tabla(QStringLiteral("ColaTbai"))) {
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT Operacion, TipoDocumento, Numero, Estado FROM ColaTbai WHERE "
                                                   "COALESCE(Estado, '') <> 'Aceptado' ORDER BY ID"));
        for (; !rs->Eof(); rs->MoveNext())
            r << QStringLiteral("TicketBAI: %1 de %2 nº %3 (%4)")
                     .arg(rs->valor(0).toString().toLower(), rs->valor(1).toString(),
                          numero_documento_visto(*bd, QStringLiteral("Cabecera ") + rs->valor(1).toString(), rs->valor(2).toInt()), rs->valor(3).toString().toLower());
    }
    return r;
}

void ejecuta_en_principal(const char* comando) {
    QObject* p = estado().FormularioPrincipal;
    if (!p) return;
    if (p->metaObject()->indexOfMethod(QByteArray(comando) + "()") >= 0)
        QMetaObject::invokeMethod(p, comando, Qt::DirectConnection);
}

}  // namespace

std::vector<FilaEmpresa> filas_empresas() {
    std::vector<FilaEmpresa> r;
    auto& e = estado();
    e.IndiceFicheroEmpresa = 0;
    for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa()) {
        const CabeceraEmpresa c = cabecera_empresa_fichero(f);
        r.push_back({c.codigo, c.nombre, c.anio, f.toUpper()});
    }
    const bool por_anio =
        GetSetting(QStringLiteral("OpcionesTPV"), QStringLiteral("NoMostrarSeleccionEmpresa")) ==
        QLatin1String("No");
    std::stable_sort(r.begin(), r.end(), [por_anio](const FilaEmpresa& a, const FilaEmpresa& b) {
        return por_anio ? a.anio > b.anio : a.fichero > b.fichero;
    });
    return r;
}

bool abre_empresa_elegida(const FilaEmpresa& fila, const QString& titulo_ventana) {
    auto& e = estado();
    const QString anterior = e.FicheroEmpresa;
    e.FicheroEmpresa = fila.fichero;
    // A file that cannot be read has already shown its own error: no password was refused.
    const ResultadoContrasena r = verifica_contrasena_empresa(fila.fichero);
    if (r != ResultadoContrasena::Aceptada) {
        e.FicheroEmpresa = anterior;
        if (r == ResultadoContrasena::Rechazada)
            MsgBox(QStringLiteral("Contraseña de empresa incorrecta."), Botones::Aceptar,
                   Icono::Informacion, titulo_ventana);
        return false;
    }
    cierra_base_datos_auxiliar();
    // A company that did not open (a restore of it runs, its file fails) is not open: nothing is
    // noted of it and no window may reach its file.
    QObject* principal = e.FormularioPrincipal;
    const QVariant titulo = principal ? principal->property("windowTitle") : QVariant();
    if (!abre_empresa()) {
        e.FicheroEmpresa = anterior;
        e.BaseDatosEmpresa.reset();
        if (principal) principal->setProperty("windowTitle", titulo);
        return false;
    }
    RegistrarLogUsuario(e.UsuarioActual, QStringLiteral("Login"), QStringLiteral("Entrada"), QString());
    SaveSetting(QStringLiteral("Empresa"), QStringLiteral("ultima"), fila.fichero);
    pon_titulo_principal();
    if (GetSetting(QStringLiteral("OpcionesTPV"), QStringLiteral("MostrarAgendaInicio")) ==
        QLatin1String("Si"))
        ejecuta_en_principal("mnuUtiAgenda_Click");
    if (GetSetting(QStringLiteral("OpcionesTPV"), QStringLiteral("MostrarRecibosPagosInicio")) ==
        QLatin1String("Si"))
        chequea_recibospagos_dia();
    return true;
}

QString nombre_empresa_retirada(const QString& fichero) {
    const QDateTime m = ahora();
    return QString::number(m.date().year()) + QString::number(m.date().month()) +
           QString::number(m.date().day()) + QLatin1Char('_') + QString::number(m.time().hour()) +
           QString::number(m.time().minute()) + QString::number(m.time().second()) +
           QLatin1Char('_') + fichero;
}

bool retira_empresa(const FilaEmpresa& fila, const QString& titulo_ventana) {
    if (MsgBox(QStringLiteral("¿Está seguro de que desea borrar la empresa? Una vez que haya sido "
                              "eliminada los cambios no podrán deshacerse."),
               Botones::SiNo, Icono::Exclamacion) != Respuesta::Si)
        return false;
    if (fila.fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("Imposible eliminar la empresa activa."), Botones::Aceptar,
               Icono::Informacion, titulo_ventana);
        return false;
    }
    QStringList pendientes;
    try {
        const QString ruta = ruta_fichero_empresa(fila.fichero);
        if (ruta.isEmpty())
            throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo"));
        if (!contrasena_de_fichero(ruta)) {
            MsgBox(QStringLiteral("Contraseña de empresa incorrecta."), Botones::Aceptar,
                   Icono::Informacion, titulo_ventana);
            return false;
        }
        // Deleted, the company's records are never sent: the user decides knowing which.
        pendientes = sin_declarar(ruta);
        if (!pendientes.isEmpty()) {
            constexpr int Nombrados = 20;
            QString lista = QStringList(pendientes.mid(0, Nombrados)).join(QLatin1Char('\n'));
            if (pendientes.size() > Nombrados) lista += QStringLiteral("\n... y %1 más").arg(pendientes.size() - Nombrados);
            if (MsgBox(QStringLiteral("La empresa %1 - %2 tiene %3 registros que Hacienda todavía no tiene:\n%4\n\n"
                                      "Una vez eliminada, el programa ya no los enviará y esas facturas quedarán sin "
                                      "declarar. Abra la empresa y envíelos antes desde «Registros VERI*FACTU» (o "
                                      "TicketBAI), o corrija los rechazados.\n\n¿Desea eliminarla de todos modos, sin "
                                      "declararlos?")
                           .arg(fila.codigo, fila.nombre, QString::number(pendientes.size()), lista),
                       Botones::SiNo, Icono::Exclamacion, titulo_ventana) != Respuesta::Si)
                return false;
        }
        const QFileInfo info(ruta);
        const QString nuevo = info.absolutePath() + QLatin1Char('/') + nombre_empresa_retirada(info.fileName());
        if (QFileInfo::exists(nuevo) || !QFile::rename(ruta, nuevo))
            throw ErrorTarnex(errores::ErrorEntradaSalida,
                              QStringLiteral("Error de entrada/salida de archivo"));
        // A journal left by a broken write belongs to the file and goes with it.
        const QString diario = ruta + QStringLiteral("-journal");
        if (QFileInfo::exists(diario)) QFile::rename(diario, nuevo + QStringLiteral("-journal"));
    } catch (const std::exception& ex) {
        muestra_error(ex);
        return false;
    }
    // What it carried as the new year's company is the old company's again.
    const QStringList sin_quitar = olvida_traspasos_a(fila.fichero);
    QString texto = QStringLiteral("Empresa ") + fila.codigo + QStringLiteral(" - ") + fila.nombre +
                    QStringLiteral(" eliminada correctamente.");
    if (!pendientes.isEmpty())
        texto += QStringLiteral("\nSus %1 registros sin declarar quedan en el fichero retirado, sin enviar.").arg(pendientes.size());
    if (!sin_quitar.isEmpty())
        texto += QStringLiteral("\nNo se ha podido quitar de %1 la marca de lo que pasó a esta empresa: allí sus "
                                "albaranes, recibos y pagos pendientes siguen rechazándose.")
                     .arg(sin_quitar.join(QLatin1String(", ")));
    MsgBox(texto, Botones::Aceptar, Icono::Informacion, titulo_ventana);
    return true;
}

QString texto_recibos_pagos_dia() {
    QString recibos, pagos;
    try {
        auto bd = BaseDatos::abre(estado().FicheroEmpresa, true);
        recibos = vencimientos(*bd, QStringLiteral("Recibos de Clientes"), QStringLiteral("Recibo Nº "));
        pagos = vencimientos(*bd, QStringLiteral("Pagos a Proveedores"), QStringLiteral("Pago Nº "));
        bd->Close();
    } catch (const std::exception&) {
        // Nothing readable, nothing to show.
    }
    if (recibos.isEmpty() && pagos.isEmpty()) return {};
    return QStringLiteral("RECIBOS DE CLIENTE CON VENCIMIENTO HOY:\n") + recibos +
           QStringLiteral("\n\n\nPAGOS A PROVEEDOR CON VENCIMIENTO HOY:\n") + pagos;
}

void chequea_recibospagos_dia() {
    const QString t = texto_recibos_pagos_dia();
    if (!t.isEmpty()) MsgBox(t, Botones::Aceptar, Icono::Informacion);
}

}  // namespace tarnex

namespace tarnex {

std::vector<FilaOrigen> filas_mdb_origen(const QString& carpeta) {
    std::vector<FilaOrigen> r;
    const QDir dir(carpeta);
    const QStringList nombres = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& nombre : nombres) {
        if (!es_fichero_empresa(nombre)) continue;
        FilaOrigen f;
        f.fichero = nombre.toUpper();
        const QString ruta = dir.absoluteFilePath(nombre);
        // What cannot be read shows the file's name in parentheses, as the company list does.
        f.codigo = f.nombre = f.anio = QLatin1Char('(') + f.fichero + QLatin1Char(')');
        // The format is read here rather than through version_access, which lets events through
        // while the picker is still being built.
        f.formato = QStringLiteral("Error");
        try {
            auto bd = BaseDatos::abre(ruta, true);
            comprueba_tablas_llanas(*bd, {QStringLiteral("Datos Empresa")});
            if (bd->version_formato() == QLatin1String("09.50")) f.formato = QStringLiteral("2003");
            LecturaAcotada acotada(*bd);
            auto rs = bd->OpenRecordset(
                QStringLiteral("SELECT [Codigo], [Nombre], [Año] FROM [Datos Empresa] LIMIT 1"));
            if (!rs->Eof()) {
                const QString codigo = formatea(rs->valor(0));
                bool numero = false;
                const qlonglong n = codigo.trimmed().toLongLong(&numero);
                f.codigo = numero ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : codigo;
                f.nombre = formatea(rs->valor(1));
                f.anio = formatea(rs->valor(2));
            }
        } catch (const std::exception&) {
            // A company whose data cannot be read is still listed, without its code and name.
        }
        r.push_back(f);
    }
    return r;
}

}  // namespace tarnex
