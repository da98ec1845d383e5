#include "treasury/remesas/EntregaFicheros.h"

#include "treasury/remesas/DiarioFicherosBanco.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "users/GuardaEmpresa.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <filesystem>
#include <memory>
#include <vector>

namespace tarnex {

namespace {

const QString Tabla = QStringLiteral("Ficheros Banco Pendientes");
const QString Remesados = QStringLiteral("Recibos Remesados");

std::function<void(const QString&)>& gancho() {
    static std::function<void(const QString&)> g;
    return g;
}

void punto(const char* nombre) {
    if (gancho()) gancho()(QString::fromLatin1(nombre));
}

[[noreturn]] void no_escrito(const QString& ruta) {
    throw ErrorTarnex(errores::ErrorEntradaSalida,
                      QStringLiteral("No se puede escribir el fichero ") + QDir::toNativeSeparators(ruta));
}

QString huella(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The digest of the file as it is now; empty when it cannot be read.
QString huella_fichero(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return QString::fromLatin1(h.result().toHex());
}

// One delivery's run: its lock and the record of its temporaries ("<prefix><id>.lock",
// "<prefix><id>.fuera", temporaries "<destination>.<id>.tmp").
class Ejecucion : public EjecucionRegistrada {
public:
    Ejecucion() : EjecucionRegistrada(prefijo_ficheros_banco()) {}
};

void escribe_temporal(const QString& ruta, const QByteArray& bytes, bool solo_propietario) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) no_escrito(ruta);
    if (solo_propietario) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        f.close();
        QFile::remove(ruta);
        no_escrito(ruta);
    }
    f.close();
}

// Over an earlier file of the destination's name in one step, where the system allows it.
void renombra(const QString& temporal, const QString& destino) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporal.toStdU16String()),
                            std::filesystem::path(destino.toStdU16String()), error);
    if (error) no_escrito(destino);
}

qint64 ultimo_id(BaseDatos& bd) {
    return bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX([ID]), 0) FROM [Recibos Remesados]")).toLongLong();
}

// The receipts' record of a mark and the mark go, in one transaction; gives how many receipts.
qint64 deshace_marca(BaseDatos& bd, qint64 marca, const QString& formato, qint64 desde, qint64 hasta) {
    Transaccion t(bd);
    const QVariantList rango{desde, hasta, formato};
    const QString donde = QStringLiteral("WHERE [ID] > ? AND [ID] <= ? AND [Formato] = ?");
    const qint64 n =
        bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Recibos Remesados] ") + donde, rango).toLongLong();
    // The ledger's record of that file goes with it, in the same commit.
    olvida_diario_ficheros_banco(bd, desde, hasta);
    bd.Execute(QStringLiteral("DELETE FROM [Recibos Remesados] ") + donde, rango);
    bd.Execute(QStringLiteral("DELETE FROM [Ficheros Banco Pendientes] WHERE [ID] = ?"), {marca});
    t.confirma();
    return n;
}

void borra_marca(BaseDatos& bd, qint64 marca) {
    Transaccion t(bd);
    bd.Execute(QStringLiteral("DELETE FROM [Ficheros Banco Pendientes] WHERE [ID] = ?"), {marca});
    t.confirma();
}

// The new year's company being made from this one: its receipts pass to it.
void rechaza_con_empresa_nueva(BaseDatos& bd) {
    const std::optional<QString> puesto = puesto_empresa_nueva_en_curso(bd.Name());
    if (!puesto) return;
    throw RemesaRechazada(QStringLiteral("Se está creando la empresa del nuevo año a partir de esta empresa (%1): sus "
                                         "recibos pendientes pasan a ella. Espere a que termine y vuelva a generar el "
                                         "fichero.\nNo se ha generado el fichero.")
                              .arg(puesto->isEmpty() ? QStringLiteral("en este puesto o en otro")
                                                     : QStringLiteral("en el puesto «%1»").arg(*puesto)));
}

// The receipts the new year's company took from this one while the file was begun (its user at
// the save dialog or its questions when the copy was made): the file is refused, naming them and
// that company, so that the new company's own file is the one that debits them.
void exige_recibos_no_traspasados(BaseDatos& bd, qint64 desde, qint64 hasta) {
    std::vector<qint32> numeros;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Recibo] FROM [Recibos Remesados] WHERE [ID] > ? AND [ID] <= ?"),
                               TipoRecordset::Dinamico, {desde, hasta});
    for (; !rs->Eof(); rs->MoveNext()) numeros.push_back(rs->valor(0).toInt());
    const QString t = texto_traspasados(bd, QStringLiteral("Recibos de Clientes"), numeros);
    if (!t.isEmpty()) throw RemesaRechazada(t + QStringLiteral("\nNo se ha generado el fichero."));
}

}  // namespace

struct EntregaAbierta::Estado {
    std::unique_ptr<Ejecucion> ejecucion;
    qint64 marca = 0;
    bool cerrada = false;
};

EntregaAbierta::EntregaAbierta(std::unique_ptr<Estado> e) : e_(std::move(e)) {}

EntregaAbierta::~EntregaAbierta() {
    if (e_->cerrada) return;
    try {
        borra_marca(base_datos_empresa(), e_->marca);
    } catch (const std::exception&) {
        // Left for the next opening, which finds the file and tells it.
    }
}

void EntregaAbierta::cierra(BaseDatos& bd) {
    bd.Execute(QStringLiteral("DELETE FROM [Ficheros Banco Pendientes] WHERE [ID] = ?"), {e_->marca});
    // Cleared when the caller's transaction commits; rolled back, the mark goes on its own.
    bd.tras_confirmar([e = e_.get()] { e->cerrada = true; });
}

QString prefijo_ficheros_banco() { return ruta_programa(QStringLiteral("tmp/banco-")); }

void pon_gancho_entrega(std::function<void(const QString&)> g) { gancho() = std::move(g); }

std::optional<QString> puesto_fichero_banco_en_camino(const QString& fichero) {
    return puesto_ejecucion_viva_sobre(prefijo_ficheros_banco(), fichero);
}

void entrega_fichero_banco(const QString& formato, const QString& destino, const PartesFicheroBanco& partes,
                           bool solo_propietario, std::unique_ptr<EntregaAbierta>* abierta) {
    punto("comienzo");
    BaseDatos& bd = base_datos_empresa();
    // The record must be committed, not a savepoint of a caller's, before the file takes its name.
    if (bd.nivel_transaccion() != 0)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Un fichero del banco se entrega fuera de cualquier transacción."));
    const QString final_ = QDir::cleanPath(QFileInfo(destino).absoluteFilePath());
    auto ejecucion = std::make_unique<Ejecucion>();
    // Named before anything is read: the new year's company is not made of this one meanwhile.
    ejecucion->anota_objeto(bd.Name());
    const QString temporal = ejecucion->temporal(final_);
    qint64 marca = 0, desde = 0, hasta = 0;
    try {
        // The file is made outside the hold, so that the company's other writers wait only for its
        // check and its record. Made twice over changes of others meanwhile, the third time it is
        // made in the hold, where nothing changes under it.
        for (int vez = 1;; ++vez) {
            const bool en_retencion = vez > 2;
            QByteArray bytes;
            if (!en_retencion) {
                bytes = partes.compone();
                escribe_temporal(temporal, bytes, solo_propietario);
                punto("compuesto");
            }
            // Looked at before the hold too: the copy holds the company while it takes its snapshot.
            rechaza_con_empresa_nueva(bd);
            Transaccion t(bd);
            rechaza_con_empresa_nueva(bd);
            if (en_retencion) {
                do {
                    bytes = partes.compone();
                    punto("retenido");
                } while (!partes.comprueba());
                escribe_temporal(temporal, bytes, solo_propietario);
            } else if (!partes.comprueba()) {
                continue;
            }
            desde = ultimo_id(bd);
            partes.anota();
            hasta = ultimo_id(bd);
            exige_recibos_no_traspasados(bd, desde, hasta);
            bd.Execute(QStringLiteral("INSERT INTO [Ficheros Banco Pendientes] ([Formato], [Fichero], [Temporal], "
                                      "[Cerrojo], [Huella], [Desde], [Hasta], [Fecha]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {formato, final_, temporal, ejecucion->cerrojo(), huella(bytes), desde, hasta, ahora()});
            marca = bd.valor_consulta(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
            // Kept beside the company too, in the same commit: a restore of an older copy must
            // not bring these receipts back as never sent.
            anota_diario_ficheros_banco(bd, desde, hasta);
            punto("temporal");
            t.confirma();
            break;
        }
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    try {
        punto("anotado");
        renombra(temporal, final_);
    } catch (...) {
        // Taken back at once; if even that fails, the mark stays for the next opening, which finds
        // no such file and takes the record back then.
        try {
            deshace_marca(bd, marca, formato, desde, hasta);
        } catch (const std::exception&) {
        }
        QFile::remove(temporal);
        throw;
    }
    punto("renombrado");
    if (abierta) {
        auto e = std::make_unique<EntregaAbierta::Estado>();
        e->ejecucion = std::move(ejecucion);
        e->marca = marca;
        *abierta = std::make_unique<EntregaAbierta>(std::move(e));
        return;
    }
    try {
        borra_marca(bd, marca);
    } catch (const std::exception&) {
        // The file and its record stand: the next opening finds the file and only clears the mark.
    }
}

namespace {

struct Marca {
    qint64 id, desde, hasta;
    QString formato, fichero, temporal, cerrojo, huella;
};

// A 19-14 file that stands with its receipts not marked, and its dead run's lock, held until the
// user has chosen.
using PorMarcar = std::vector<std::pair<Marca, std::unique_ptr<EjecucionMuerta>>>;

// Settles in `bd` the marks whose run is dead: a final file with the mark's digest is the file
// (the mark goes), anything else is no file (the receipts' record goes with the mark). The
// phrases of what was done go to `dicho`; the temporaries and records of the runs go too when
// `quita_temporales`. A 19-14 file that stands but whose receipts were never marked goes to
// `por_marcar` with its mark kept; without `por_marcar` its mark stays for the next opening to ask.
int resuelve_marcas(BaseDatos& bd, QStringList& dicho, bool quita_temporales, PorMarcar* por_marcar) {
    if (!bd.existe_tabla(Tabla)) return 0;
    std::vector<Marca> marcas;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [ID], [Desde], [Hasta], [Formato], [Fichero], [Temporal], "
                                                  "[Cerrojo], [Huella] FROM [Ficheros Banco Pendientes] ORDER BY [ID]"),
                                   TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext())
            marcas.push_back({rs->valor(0).toLongLong(), rs->valor(1).toLongLong(), rs->valor(2).toLongLong(),
                              rs->valor(3).toString(), rs->valor(4).toString(), rs->valor(5).toString(),
                              rs->valor(6).toString(), rs->valor(7).toString()});
    }
    int resueltas = 0;
    for (const Marca& m : marcas) {
        // The files a mark names are those its run made, or none: its lock, by its name, in the
        // program's folder; its temporary as the run's record there names it. A company file made
        // elsewhere names nothing else that is opened or deleted here.
        const QString ruta_cerrojo = cerrojo_registrado(prefijo_ficheros_banco(), m.cerrojo);
        const QFileInfo fc(ruta_cerrojo);
        if (ruta_cerrojo.isEmpty() || (fc.exists() && (fc.isSymLink() || !fc.isFile()))) continue;
        // A mark whose run lives (here or in another copy of the program) is that run's.
        const bool sin_carpeta = !fc.absoluteDir().exists();
        std::unique_ptr<EjecucionMuerta> cerrojo = sin_carpeta ? nullptr : toma_ejecucion_muerta(ruta_cerrojo);
        if (!sin_carpeta && !cerrojo) continue;
        const QString nombre = QDir::toNativeSeparators(m.fichero);
        const QFileInfo ff(m.fichero);
        const bool hecho = !ff.isSymLink() && ff.isFile() && huella_fichero(m.fichero) == m.huella;
        if (hecho) {
            const qint64 n = bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Recibos Remesados] WHERE [ID] > ? "
                                                              "AND [ID] <= ? AND [Formato] = ?"),
                                               {m.desde, m.hasta, m.formato})
                                 .toLongLong();
            // A 19-14 run marks its receipts after the file, on the user's answer: a mark still
            // there means it never did.
            const bool sin_marcar = m.formato == kFormato1914;
            if (sin_marcar) {
                if (!por_marcar) continue;
                por_marcar->emplace_back(m, std::move(cerrojo));
            } else {
                borra_marca(bd, m.id);
            }
            dicho << QStringLiteral("- El fichero %1 «%2» quedó escrito: %3 como llevados al banco%4.")
                         .arg(m.formato, nombre,
                              n == 1 ? QStringLiteral("su recibo consta")
                                     : QStringLiteral("sus %1 recibos constan").arg(n),
                              sin_marcar ? QStringLiteral(", pero no llegaron a marcarse") : QString());
        } else {
            const qint64 n = deshace_marca(bd, m.id, m.formato, m.desde, m.hasta);
            dicho << QStringLiteral("- El fichero %1 «%2» no llegó a escribirse: %3 como llevados al banco, y puede "
                                    "generarlo otra vez.")
                         .arg(m.formato, nombre,
                              n == 1 ? QStringLiteral("su recibo ya no consta")
                                     : QStringLiteral("sus %1 recibos ya no constan").arg(n));
        }
        if (quita_temporales) {
            // The temporary goes only as the run's own record of its temporaries names it.
            const QString ejecucion = ruta_cerrojo.left(ruta_cerrojo.size() - 5);
            const QFileInfo fr(ejecucion + QStringLiteral(".fuera"));
            QFile registro(fr.filePath());
            if (!fr.isSymLink() && fr.isFile() && registro.open(QIODevice::ReadOnly)) {
                const QString temporal = QDir::cleanPath(m.temporal);
                const QFileInfo ft(temporal);
                const QStringList anotados = QString::fromUtf8(registro.readAll()).split(QLatin1Char('\n'));
                registro.close();
                if (temporal.compare(QDir::cleanPath(m.fichero), Qt::CaseInsensitive) != 0 && anotados.contains(temporal) &&
                    !ft.isSymLink() && ft.isFile())
                    QFile::remove(temporal);
            }
            QFile::remove(ejecucion + QStringLiteral(".fuera"));
            QFile::remove(ejecucion + QStringLiteral(".objeto"));
        }
        ++resueltas;
    }
    return resueltas;
}

}  // namespace

int resuelve_ficheros_banco() {
    QStringList dicho;
    PorMarcar por_marcar;
    const int resueltas = resuelve_marcas(base_datos_empresa(), dicho, true, &por_marcar);
    if (!dicho.isEmpty())
        MsgBox(QStringLiteral("El programa se cerró mientras generaba ficheros del banco. Se ha puesto en orden lo "
                              "que quedó a medias:\n") +
                   dicho.join(QLatin1Char('\n')),
               Botones::Aceptar, Icono::Informacion);
    for (const auto& [m, cerrojo] : por_marcar) remata_norma1914(m.id, m.fichero, m.desde, m.hasta);
    return resueltas;
}

int resuelve_ficheros_banco_copia(BaseDatos& copia) {
    // The old company's opening tells the user and clears the run's files; the copy only follows.
    QStringList dicho;
    const int resueltas = resuelve_marcas(copia, dicho, false, nullptr);
    // A live run's mark over receipts the copy did not keep has nothing to settle there.
    if (copia.existe_tabla(Tabla) && copia.existe_tabla(Remesados))
        copia.Execute(QStringLiteral("DELETE FROM [Ficheros Banco Pendientes] WHERE NOT EXISTS (SELECT 1 FROM "
                                     "[Recibos Remesados] r WHERE r.[ID] > [Ficheros Banco Pendientes].[Desde] AND "
                                     "r.[ID] <= [Ficheros Banco Pendientes].[Hasta] AND r.[Formato] = "
                                     "[Ficheros Banco Pendientes].[Formato])"));
    return resueltas;
}

}  // namespace tarnex
