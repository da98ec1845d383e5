#include "core/data/ModBasedatos.h"

#include "core/text/MensajesEstandar.h"

#include "core/state/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/text/Mensajes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTableWidget>

namespace tarnex {

namespace {

std::shared_ptr<BaseDatos>& auxiliar() {
    static std::shared_ptr<BaseDatos> bd;
    return bd;
}

// A field value as plain text, as the grid cells show it: numbers with "," decimals and no
// grouping, dates "dd/mm/yyyy".
QString texto_plano(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(v.toDouble(), 'g', 15)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime f = v.toDateTime();
            if (f.date() == fecha_base()) return f.time().toString(QStringLiteral("HH:mm:ss"));
            return f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        default:
            return v.toString();
    }
}

}  // namespace

BaseDatos& base_datos_empresa() {
    auto& bd = estado().BaseDatosEmpresa;
    if (bd && bd->abierta()) return *bd;
    if (estado().FicheroEmpresa.isEmpty())
        throw ErrorTarnex(errores::FicheroNoEncontrado,
                          QStringLiteral("No hay ninguna empresa abierta"));
    bd = BaseDatos::abre(estado().FicheroEmpresa);
    return *bd;
}

std::shared_ptr<BaseDatos> base_datos_usuarios(bool solo_lectura) {
    return BaseDatos::abre(estado().FicheroUsuarios, solo_lectura,
                           QStringLiteral(";PWD=") + estado().ClaveBaseDatos);
}

std::unique_ptr<Recordset> busca_clave(BaseDatos& bd, const QString& tabla, const QVariant& clave,
                                       const QString& comparacion) {
    auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);  // stands on its first index
    rs->Seek(comparacion, clave);
    return rs;
}

std::unique_ptr<Recordset> AbrirRecordset(BaseDatos& bd, const QString& origen, qint16 tipo) {
    try {
        return bd.OpenRecordset(origen, tipo == 1 ? TipoRecordset::Tabla : TipoRecordset::Dinamico);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<BaseDatos> AbrirBaseDatos(const QString& fichero, bool& exclusivo,
                                          bool solo_lectura, const QString& conexion) {
    exclusivo = false;
    try {
        return BaseDatos::abre(fichero, solo_lectura, conexion);
    } catch (const ErrorTarnex&) {
        // One more try, as the engine's default open did, keeping the read-only flag.
        return BaseDatos::abre(fichero, solo_lectura);
    }
}

QString version_access(const QString& fichero) {
    try {
        auto bd = BaseDatos::abre(fichero, true);
        // Every file this program opens is in its one current format.
        const bool actual = bd->version_formato() == QLatin1String("09.50");
        bd->Close();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return actual ? QStringLiteral("2003") : QStringLiteral("Error");
    } catch (const std::exception&) {
        mensajes().puntero(Puntero::Normal);
        return QStringLiteral("Error");
    }
}

void AbrirBaseDatosAuxiliar() {
    auto& bd = auxiliar();
    // Opened once per company file; another company file (a new company) gets its own.
    if (bd && bd->abierta() && bd->Name() == ruta_base_datos(estado().FicheroEmpresa)) return;
    bd.reset();
    bd = BaseDatos::abre(estado().FicheroEmpresa);
}

void cierra_base_datos_auxiliar() {
    auxiliar().reset();
}

void EjecutarSQLAuxiliar(const QString& sql) {
    AbrirBaseDatosAuxiliar();
    if (sql.isEmpty()) return;
    auxiliar()->Execute(sql);
}

void EjecutarSQLNuevaConexion(const QString& sql) {
    if (sql.isEmpty()) return;
    try {
        AbrirBaseDatosAuxiliar();
    } catch (const std::exception&) {
    }
    try {
        auto bd = BaseDatos::abre(estado().FicheroEmpresa);
        bd->Execute(sql);
    } catch (const std::exception&) {
    }
}

void MostrarGrid(QTableWidget* grid, const QString& sql) {
    if (!grid) return;
    mensaje_debug(QStringLiteral("entro en mostrar grid"));
    try {
        AbrirBaseDatosAuxiliar();
    } catch (const std::exception&) {
    }
    mensaje_debug(sql);
    std::unique_ptr<Recordset> rs;
    if (auxiliar()) rs = AbrirRecordset(*auxiliar(), sql, 2);
    mensaje_debug(QStringLiteral("seguimos sql"));
    grid->setRowCount(0);  // only the header row stays
    mensaje_debug(QStringLiteral("Grid.Rows = 1"));
    if (!rs) {
        mensaje_debug(QStringLiteral("salid mostrar grid"));
        return;
    }
    try {
        const int columnas = grid->columnCount();
        std::vector<int> campo(static_cast<std::size_t>(columnas), -1);
        for (int c = 0; c < columnas; ++c) {
            const QTableWidgetItem* cabecera = grid->horizontalHeaderItem(c);
            campo[static_cast<std::size_t>(c)] =
                cabecera ? rs->posicion_campo(cabecera->text()) : -1;
        }
        const long n = rs->RecordCount();
        mensaje_debug(QString::number(n));
        if (n > 0) {
            rs->MoveFirst();
            for (long i = 1; i <= n; ++i) {
                const int fila = grid->rowCount();
                grid->insertRow(fila);
                for (int c = 0; c < columnas; ++c) {
                    const int f = campo[static_cast<std::size_t>(c)];
                    grid->setItem(
                        fila, c,
                        new QTableWidgetItem(f < 0 ? QString() : texto_plano(rs->valor(f))));
                }
                rs->MoveNext();
            }
        }
    } catch (const std::exception&) {
    }
    mensaje_debug(QStringLiteral("salid mostrar grid"));
    rs->Close();
}

QVariant CargarCombo(QComboBox* combo, const QString& tabla, const QString& campo_codigo,
                     const QString& campo_nombre, bool anadir_ninguno, const QString& condicion) {
    if (!combo) return {};
    combo->clear();
    if (anadir_ninguno) combo->addItem(QStringLiteral("0 - [Sin Seleccionar]"));
    std::unique_ptr<Recordset> rs;
    try {
        AbrirBaseDatosAuxiliar();
        BaseDatos& bd = *auxiliar();
        // The table name goes into the SQL only as the schema holds it.
        const DefTabla def = bd.definicion_tabla(tabla);
        QString sql =
            QStringLiteral("SELECT * FROM ") + cita_identificador(def.Nombre) + QLatin1Char(' ');
        if (!condicion.isEmpty()) sql += QStringLiteral(" where ") + condicion;
        rs = AbrirRecordset(bd, sql, 2);
        if (rs && rs->RecordCount() > 0) {
            rs->MoveFirst();
            const long n = rs->RecordCount();
            for (long i = 1; i <= n; ++i) {
                const QVariant codigo = rs->valor(campo_codigo);
                const bool cero = codigo.typeId() != QMetaType::QString && !codigo.isNull() &&
                                  codigo.toDouble() == 0.0;
                if (!codigo.isNull() && !cero)
                    combo->addItem(formatea(codigo) + QStringLiteral(" - ") +
                                   formatea(rs->valor(campo_nombre)));
                rs->MoveNext();
            }
        }
    } catch (const std::exception&) {
    }
    if (combo->count() > 0) combo->setCurrentIndex(0);
    if (rs) rs->Close();
    return {};
}

}  // namespace tarnex
