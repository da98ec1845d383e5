#include "admin/AdministracionBases.h"

#include "core/base/Avance.h"

#include "admin/RestosEjecuciones.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Definiciones.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/LecturaAcotada.h"
#include "core/data/ModBasedatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/services/FicherosEmpresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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

// The progress of one copy inside a run as a share of the run's bar: from `desde`, `parte` more
// when the copy is whole; false (stop the copy) once the user stopped the run.
SeguimientoCopia tramo_de(Avance* avance, qint64 desde, qint64 parte) {
    if (!avance) return {};
    return [avance, desde, parte](qint64 hecho, qint64 total) {
        avance->fija_hecho(desde + (total > 0 ? std::min(hecho, total) * parte / total : 0));
        return !avance->para();
    };
}

// The repair's bar: the compaction, then the safety copy and the writing back.
constexpr qint64 PartesReparacion = 300;

// The template's data tables, filled from the old file's namesakes (exact names only), in one
// transaction of the new file, whose search indexes take the rows before it ends. `sigue` is
// asked before each table (tables done, tables in all), `indice` after each batch of the indexes:
// false rolls everything back and gives false.
bool transfiere(BaseDatos& vieja, BaseDatos& nueva, const std::function<bool(int, int)>& sigue = {},
                const SeguimientoIndice& indice = {}) {
    const QStringList viejas = vieja.TableDefs();
    const QStringList tablas = nueva.TableDefs();
    nueva.BeginTrans();
    try {
        for (int i = 0; i < tablas.size(); ++i) {
            if (sigue && !sigue(i, static_cast<int>(tablas.size()))) {
                nueva.Rollback();
                return false;
            }
            const QString& tabla = tablas[i];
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
        if (!pon_al_dia_indices_busqueda(nueva, {}, indice)) {
            nueva.Rollback();
            return false;
        }
        nueva.CommitTrans();
    } catch (...) {
        nueva.Rollback();
        throw;
    }
    return true;
}

// Copies a file in blocks under a passing name, put in place whole (replacing `destino`); the
// blocks are told to `sigue` (bytes copied, bytes in all), whose false stops the copy, leaves
// `destino` as it was and gives false.
bool copia_fichero(const QString& origen, const QString& destino, const SeguimientoCopia& sigue) {
    const QString temporal = destino + QStringLiteral(".tmp");
    QFile::remove(temporal);
    QFile de(origen), a(temporal);
    if (!de.open(QIODevice::ReadOnly) || !a.open(QIODevice::WriteOnly))
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida de archivo"));
    const qint64 total = de.size();
    qint64 hecho = 0;
    QByteArray bloque;
    while (true) {
        if (sigue && !sigue(hecho, total)) {
            a.close();
            QFile::remove(temporal);
            return false;
        }
        bloque = de.read(1 << 20);
        if (bloque.isEmpty()) break;
        if (a.write(bloque) != bloque.size()) {
            a.close();
            QFile::remove(temporal);
            throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida de archivo"));
        }
        hecho += bloque.size();
    }
    a.close();
    QFile::remove(destino);
    if (de.error() != QFileDevice::NoError || !QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida de archivo"));
    }
    return true;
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
        // A file whose company record the list may not read is damaged, whatever its format.
        try {
            if (abierta) comprueba_tablas_llanas(*abierta, {QStringLiteral("Datos Empresa")});
        } catch (const std::exception&) {
            fila.formato = QStringLiteral("Error");
        }
        filas.push_back(fila);
    }
    return filas;
}

ResultadoOperacion repara_base_datos(const QString& fichero, Avance* avance) {
    ResultadoOperacion r;
    if (fichero.isEmpty()) return r;
    if (avance) avance->fija_total(PartesReparacion);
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
    bool detenida = false;
    const bool compactada = paso(r, QStringLiteral("Reparando ") + fichero + QStringLiteral(" ..."), [&] {
        ejecucion = std::make_unique<EjecucionConRestos>(prefijo_reparacion());
        reparada = ejecucion->nombre(QString());
        if (QFileInfo::exists(vivo)) reserva = std::make_unique<ReservaEscritura>(vivo);
        if (!BaseDatos::abre(vivo, true)->compacta_en(reparada, tramo_de(avance, 0, PartesReparacion / 3))) {
            detenida = true;
            return;
        }
        // The search indexes are made again from their tables: an index that went astray
        // would hide rows from the searches.
        auto copia = BaseDatos::abre(reparada);
        rehace_indices_busqueda(*copia);
        copia->Close();
    });
    bool sustituida = false;
    // A stop inside a step leaves that step out of the log; one between steps follows them.
    if (compactada && (detenida || (avance && avance->para()))) {
        if (detenida) r.pasos.pop_back();
        r.pasos.push_back({QStringLiteral("Proceso cancelado."), QString()});
        r.cancelado = true;
        QFile::remove(reparada);
    } else if (compactada) {
        sustituida = paso(r, QStringLiteral("Eliminando ficheros temporales ..."), [&] {
            if (gancho_reparacion()) gancho_reparacion()();
            // A stop while it writes rolls the writing back: the file stays as it was.
            detenida = !reemplaza_contenido_base(vivo, reparada, reserva.get(),
                                                 tramo_de(avance, PartesReparacion / 3, PartesReparacion * 2 / 3));
        });
        QFile::remove(reparada);
        if (sustituida && detenida) {
            r.pasos.pop_back();
            r.pasos.push_back({QStringLiteral("Proceso cancelado."), QString()});
            r.cancelado = true;
            sustituida = false;
        }
    } else {
        r.pasos.push_back({QStringLiteral("Eliminando ficheros temporales ..."), r.pasos.back().resultado});
    }
    reserva.reset();
    ejecucion.reset();
    if (avance && !r.cancelado) avance->fija_hecho(PartesReparacion);
    r.correcto = compactada && sustituida;
    return r;
}

void pon_gancho_reparacion(std::function<void()> gancho) { gancho_reparacion() = std::move(gancho); }

ResultadoOperacion convierte_formato_2003(const QString& fichero, Avance* avance) {
    ResultadoOperacion r;
    if (fichero.isEmpty()) return r;
    const QString formato = version_access(fichero);
    if (formato == QLatin1String("2003")) return repara_base_datos(fichero, avance);
    // The bar: the safety copy, the template, the tables, the writing back.
    if (avance) avance->fija_total(1000);
    r.pasos.push_back({QStringLiteral("Comprobando Formato de Base de Datos"), formato});
    const QString vivo = ruta_fichero_empresa(fichero);
    const QString copia = ruta_base_datos(QStringLiteral("COPIA_") + fichero);
    const QString nueva = ruta_base_datos(QStringLiteral("CONVIERTE_") + fichero);
    bool detenida = false;
    // A stop is taken between whole steps (a block of the copy, a table, a slice of pages): what
    // the step was making goes, the file stays as it was, and the log ends with the stop.
    auto parada = [&] {
        r.pasos.push_back({QStringLiteral("Proceso cancelado."), QString()});
        r.cancelado = true;
        QFile::remove(nueva);
        return r;
    };
    const bool copiada = paso(r, QStringLiteral("Haciendo copia fichero ") + fichero, [&] {
        detenida = !copia_fichero(vivo, copia, tramo_de(avance, 0, 200));
    });
    if (copiada && detenida) {
        r.pasos.pop_back();
        return parada();
    }
    // The file keeps its name: the new content is built apart and written into it at the end.
    const bool apartada = copiada && paso(r, QStringLiteral("Cambiando el nombre al fichero ") + fichero, [&] {
        QFile::remove(nueva);
        const QString modelo = ruta_base_datos(QStringLiteral("MODELO.MDB"));
        if (!QFile::exists(modelo))
            throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo MODELO.MDB."));
        if (!QFile::copy(modelo, nueva))
            throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida de archivo"));
        if (avance) avance->fija_hecho(250);
    });
    if (apartada && avance && avance->para()) return parada();
    r.correcto = apartada && paso(r, QStringLiteral("Convierto a Formato Access 2003"), [&] {
        {
            auto vieja = BaseDatos::abre(vivo, true);
            auto destino = BaseDatos::abre(nueva);
            destino->adjunta(vivo, QStringLiteral("vieja"));
            detenida = !transfiere(
                *vieja, *destino,
                [&](int hechas, int tablas) {
                    if (!avance) return true;
                    avance->fija_hecho(250 + 350 * hechas / std::max(tablas, 1));
                    return !avance->para();
                },
                [&](qint64 hechas, qint64 filas) {
                    if (!avance) return true;
                    avance->fija_hecho(600 + 100 * hechas / std::max<qint64>(filas, 1));
                    return !avance->para();
                });
            destino->desadjunta(QStringLiteral("vieja"));
        }
        if (!detenida) detenida = !reemplaza_contenido_base(vivo, nueva, nullptr, tramo_de(avance, 700, 300));
    });
    if (r.correcto && detenida) {
        r.pasos.pop_back();
        r.correcto = false;
        return parada();
    }
    QFile::remove(nueva);
    return r;
}

}  // namespace tarnex
