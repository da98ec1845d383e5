#include "admin/AdministracionBases.h"

#include "core/base/Avance.h"

#include "admin/RestosEjecuciones.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Definiciones.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/ModBasedatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/services/FicherosEmpresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace tarnex {

namespace {

std::function<void()>& gancho_reparacion() {
    static std::function<void()> g;
    return g;
}

QString texto_error(const ErrorTarnex& e) {
    return QString::number(e.numero()) + QStringLiteral(" - ") + e.descripcion();
}

// Runs one step; its outcome goes into the log whatever happens.
bool paso(ResultadoOperacion& r, const QString& texto, const std::function<void()>& accion) {
    try {
        accion();
        r.pasos.push_back({texto, QStringLiteral("OK")});
        return true;
    } catch (const ErrorTarnex& e) {
        r.pasos.push_back({texto, texto_error(e)});
    } catch (const std::exception& e) {
        r.pasos.push_back({texto, QString::number(errores::ErrorBaseDatos) + QStringLiteral(" - ") +
                                      QString::fromUtf8(e.what())});
    }
    return false;
}

QString codigo_visible(const QString& codigo) {
    bool numero = false;
    const qlonglong n = codigo.trimmed().toLongLong(&numero);
    return numero ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : codigo;
}

// The template's data tables, filled from the old file's namesakes (exact names only).
void transfiere(BaseDatos& vieja, BaseDatos& nueva) {
    const QStringList viejas = vieja.TableDefs();
    nueva.BeginTrans();
    try {
        for (const QString& tabla : nueva.TableDefs()) {
            nueva.Execute(QStringLiteral("DELETE FROM [%1]").arg(tabla));
            if (!viejas.contains(tabla, Qt::CaseSensitive)) continue;
            const DefTabla dn = nueva.definicion_tabla(tabla);
            const DefTabla dv = vieja.definicion_tabla(tabla);
            QStringList campos;
            for (const DefCampo& c : dn.Campos)
                if (dv.posicion_campo(c.Nombre, true) >= 0) campos << QStringLiteral("[%1]").arg(c.Nombre);
            if (campos.isEmpty()) continue;
            const QString lista = campos.join(QLatin1Char(','));
            nueva.Execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT %2 FROM vieja.[%1]").arg(tabla, lista));
        }
        nueva.CommitTrans();
    } catch (...) {
        nueva.Rollback();
        throw;
    }
}

}  // namespace

std::vector<FilaBaseEmpresa> filas_bases_empresa() {
    std::vector<FilaBaseEmpresa> filas;
    estado().IndiceFicheroEmpresa = 0;
    for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa()) {
        // Held open while the row is read, so that the company's record and the format check
        // share one connection.
        std::shared_ptr<BaseDatos> abierta;
        try {
            abierta = BaseDatos::abre(ruta_fichero_empresa(f), true);
        } catch (const std::exception&) {
            // Read as unreadable by each routine below.
        }
        const CabeceraEmpresa c = cabecera_empresa_fichero(f);
        FilaBaseEmpresa fila;
        fila.codigo = codigo_visible(c.codigo);
        fila.nombre = c.nombre;
        fila.anio = c.anio;
        fila.fichero = f;
        fila.formato = version_access(f);
        filas.push_back(fila);
    }
    return filas;
}

ResultadoOperacion repara_base_datos(const QString& fichero, Avance* avance) {
    ResultadoOperacion r;
    if (fichero.isEmpty()) return r;
    if (avance) avance->fija_total(2);
    r.pasos.push_back({QStringLiteral("Comprobando Formato de Base de Datos"), version_access(fichero)});
    const QString vivo = ruta_fichero_empresa(fichero);
    // What a killed repair or restore left must not stand in this one's way.
    limpia_restos_ejecuciones();
    // The compacted copy is named after this run, so that another copy's repair and the
    // leftovers of a killed one never take its name.
    std::unique_ptr<EjecucionConRestos> ejecucion;
    QString reparada;
    // No other running copy writes from the compaction to the writing back: what it saved
    // meanwhile would be lost.
    std::unique_ptr<ReservaEscritura> reserva;
    const bool compactada = paso(r, QStringLiteral("Reparando ") + fichero + QStringLiteral(" ..."), [&] {
        ejecucion = std::make_unique<EjecucionConRestos>(prefijo_reparacion());
        reparada = ejecucion->nombre(QString());
        if (QFileInfo::exists(vivo)) reserva = std::make_unique<ReservaEscritura>(vivo);
        BaseDatos::abre(vivo, true)->compacta_en(reparada);
        // The search indexes are made again from their tables: an index that went astray
        // would hide rows from the searches.
        auto copia = BaseDatos::abre(reparada);
        rehace_indices_busqueda(*copia);
        copia->Close();
    });
    bool sustituida = false;
    if (avance) avance->avanza();
    if (compactada && avance && avance->para()) {
        r.pasos.push_back({QStringLiteral("Proceso cancelado."), QString()});
        r.cancelado = true;
        QFile::remove(reparada);
    } else if (compactada) {
        sustituida = paso(r, QStringLiteral("Eliminando ficheros temporales ..."), [&] {
            if (gancho_reparacion()) gancho_reparacion()();
            reemplaza_contenido_base(vivo, reparada, reserva.get());
        });
        QFile::remove(reparada);
    } else {
        r.pasos.push_back({QStringLiteral("Eliminando ficheros temporales ..."), r.pasos.back().resultado});
    }
    reserva.reset();
    ejecucion.reset();
    if (avance) avance->avanza();
    r.correcto = compactada && sustituida;
    return r;
}

void pon_gancho_reparacion(std::function<void()> gancho) { gancho_reparacion() = std::move(gancho); }

ResultadoOperacion convierte_formato_2003(const QString& fichero) {
    ResultadoOperacion r;
    if (fichero.isEmpty()) return r;
    const QString formato = version_access(fichero);
    if (formato == QLatin1String("2003")) return repara_base_datos(fichero);
    r.pasos.push_back({QStringLiteral("Comprobando Formato de Base de Datos"), formato});
    const QString vivo = ruta_fichero_empresa(fichero);
    const QString copia = ruta_base_datos(QStringLiteral("COPIA_") + fichero);
    const bool copiada = paso(r, QStringLiteral("Haciendo copia fichero ") + fichero, [&] {
        QFile::remove(copia);
        if (!QFile::copy(vivo, copia))
            throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida de archivo"));
    });
    // The file keeps its name: the new content is built apart and written into it at the end.
    const QString nueva = ruta_base_datos(QStringLiteral("CONVIERTE_") + fichero);
    const bool apartada = copiada && paso(r, QStringLiteral("Cambiando el nombre al fichero ") + fichero, [&] {
        QFile::remove(nueva);
        const QString modelo = ruta_base_datos(QStringLiteral("MODELO.MDB"));
        if (!QFile::exists(modelo))
            throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo MODELO.MDB."));
        if (!QFile::copy(modelo, nueva))
            throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida de archivo"));
    });
    r.correcto = apartada && paso(r, QStringLiteral("Convierto a Formato Access 2003"), [&] {
        {
            auto vieja = BaseDatos::abre(vivo, true);
            auto destino = BaseDatos::abre(nueva);
            destino->adjunta(vivo, QStringLiteral("vieja"));
            transfiere(*vieja, *destino);
            destino->desadjunta(QStringLiteral("vieja"));
        }
        reemplaza_contenido_base(vivo, nueva);
    });
    QFile::remove(nueva);
    return r;
}

}  // namespace tarnex
