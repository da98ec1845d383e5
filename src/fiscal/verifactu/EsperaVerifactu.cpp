#include "fiscal/verifactu/EsperaVerifactu.h"

#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/LibroSalidas.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <exception>
#include <mutex>

namespace tarnex {

QDateTime EsperaAeat::proximo(const QDateTime& ahora) const {
    if (!ultimo.isValid() || segundos <= 0) return {};
    QDateTime desde = ultimo;
    if (ultimo > ahora) {
        // Counted from when it was first found ahead (each pass would otherwise put it off again);
        // a clock put back since starts it again from now.
        static std::mutex m;
        static QHash<QString, QDateTime> vistas;
        const std::lock_guard<std::mutex> l(m);
        QDateTime& vista = vistas[ultimo.toString(Qt::ISODateWithMs) + QLatin1Char('|') + QString::number(segundos)];
        if (!vista.isValid() || vista > ahora) vista = ahora;
        desde = vista;
    }
    return desde.addSecs(std::min(segundos, MaximaEsperaAeat));
}

EsperaAeat espera_aeat(const QString& empresa, const QString& nif) {
    EsperaAeat e;
    try {
        const QString f = ruta_libro_salidas(empresa);
        if (!QFileInfo::exists(f) || estado_libro(carpeta_empresas_de(empresa)) != EstadoLibro::Listo) return e;
        auto bd = BaseDatos::abre(f, true);
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT UltimoEnvio, TiempoEsperaEnvio FROM Esperas WHERE Emisor = ?"),
                                    TipoRecordset::Dinamico, {nif});
        if (!rs->Eof()) {
            e.ultimo = rs->valor(0).toDateTime();
            e.segundos = rs->valor(1).toInt();
        }
    } catch (const std::exception&) {
        // Unreadable now (held by another program): the company file's own row holds the wait for
        // its own requests.
    }
    return e;
}

void guarda_espera_aeat(BaseDatos& bd, const QString& nif, const QDateTime& ultimo, int segundos) {
    // The agency's word, whatever became of the file meanwhile.
    Libro libro(bd, false);
    if (!libro.activo()) return;
    const qint64 sec = libro.secuencia();
    bd.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Esperas (Emisor, UltimoEnvio, TiempoEsperaEnvio, Instalacion, Identidad, "
                              "Encarnacion, Secuencia) VALUES (?, ?, ?, (SELECT Valor FROM libro.Libro WHERE Clave = 'instalacion'), ?, "
                              "?, ?)"),
               {nif, ultimo, segundos, libro.fichero().identidad, libro.fichero().encarnacion, sec});
}

}  // namespace tarnex
