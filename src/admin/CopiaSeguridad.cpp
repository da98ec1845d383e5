#include "admin/CopiaSeguridad.h"

#include "admin/ConciliacionSalidas.h"
#include "admin/RestauracionTbai.h"
#include "admin/RestosEjecuciones.h"

#include "core/base/Avance.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/EnviosEnCurso.h"
#include "core/data/ErroresDatos.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/ReemplazoBase.h"
#include "core/platform/LibroSalidas.h"
#include "core/platform/RestauracionEnCurso.h"
#include "core/services/FicherosEmpresa.h"
#include "treasury/remesas/DiarioFicherosBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

namespace tarnex {

namespace {

constexpr long NombreArchivoIncorrecto = 52;
// DOS times keep even seconds only.
constexpr qint64 MargenHoraZip = 2;
// The program's own entry of an archive: the exact moment each company was copied, which the
// entries' own times (whole seconds, even ones) cannot keep.
const QString EntradaMomentos = QStringLiteral("Tarnex-copia.json");

std::function<void(const QString&)>& vigia_copia_escrita() {
    static std::function<void(const QString&)> v;
    return v;
}

[[noreturn]] void error_zip(zip_error_t* e, const QString& archivo) {
    // As the restore tells a full disk.
    if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) == ENOSPC) {
        zip_error_fini(e);
        throw ErrorTarnex(errores::DiscoLleno, QStringLiteral("Disco lleno."));
    }
    const QString texto = QString::fromLocal8Bit(zip_error_strerror(e));
    zip_error_fini(e);
    throw ErrorTarnex(errores::ErrorEntradaSalida,
                      QStringLiteral("No se puede escribir la copia de seguridad %1: %2").arg(archivo, texto));
}

// An archive open for reading, closed on every path.
struct ArchivoLectura {
    zip_t* z = nullptr;
    ~ArchivoLectura() {
        if (z) zip_discard(z);
    }
};

zip_t* abre_lectura(const QString& archivo) {
    int codigo = 0;
    return zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &codigo);
}

[[noreturn]] void no_legible(const QString& archivo) {
    throw ErrorTarnex(errores::BaseDatosNoValida,
                      QStringLiteral("No se puede leer la copia de seguridad '%1'.").arg(archivo));
}

// Extracts one entry into `destino`, at most its stated size, checking the CRC it was stored with.
void extrae(zip_t* z, zip_int64_t indice, QFile& destino, const zip_stat_t& st, const QString& archivo,
            Avance* avance) {
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(indice), 0);
    if (!f) no_legible(archivo);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> cierre(f, zip_fclose);
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    zip_uint64_t leidos = 0;
    uLong crc = crc32(0, nullptr, 0);
    for (;;) {
        const zip_int64_t n = zip_fread(f, bloque.data(), static_cast<zip_uint64_t>(bloque.size()));
        if (n < 0) no_legible(archivo);
        if (n == 0) break;
        leidos += static_cast<zip_uint64_t>(n);
        if (leidos > st.size) no_legible(archivo);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bloque.constData()), static_cast<uInt>(n));
        if (destino.write(bloque.constData(), n) != n)
            throw ErrorTarnex(errores::DiscoLleno, QStringLiteral("Disco lleno."));
        if (avance) avance->avanza(n);
    }
    if (leidos != st.size || crc != st.crc) no_legible(archivo);
    if (!destino.flush()) throw ErrorTarnex(errores::DiscoLleno, QStringLiteral("Disco lleno."));
}

// The search indexes of an extracted company take the rows its copy had noted and not yet
// indexed, in one transaction of the extracted file before it is written back: no search of
// the restored company waits for them. False when the user stopped it (the file is dropped).
bool pon_al_dia_indices(const QString& fichero, Avance* avance, qint64 parte) {
    const qint64 desde = avance ? avance->hecho() : 0;
    auto bd = BaseDatos::abre(fichero);
    bool hecho = true;
    {
        Transaccion tr(*bd);
        hecho = avance ? pon_al_dia_indices_busqueda(*bd, {}, *avance, desde, parte) : pon_al_dia_indices_busqueda(*bd);
        if (hecho) tr.confirma();
    }
    bd->Close();
    if (avance && hecho) avance->fija_hecho(desde + parte);
    return hecho;
}

struct Instantanea {
    QString nombre;
    QString ruta;
    qint64 tamano;
    qint64 modificado;
};

// A snapshot as the archive reads it: the bar moves with the bytes the library takes from it,
// and a stop of the user ends the writing at the next block.
struct FuenteContada {
    FuenteContada(const QString& ruta, qint64 tamano, qint64 modificado, Avance* avance, qint64 base)
        : fichero(ruta), tamano(tamano), modificado(modificado), avance(avance), base(base) {
        zip_error_init(&error);
    }
    ~FuenteContada() { zip_error_fini(&error); }
    QFile fichero;
    qint64 tamano, modificado;
    Avance* avance;
    qint64 base;
    qint64 leidos = 0;
    zip_error_t error;
};

zip_int64_t lee_fuente(void* estado_fuente, void* datos, zip_uint64_t largo, zip_source_cmd_t orden) {
    auto* f = static_cast<FuenteContada*>(estado_fuente);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        if (!f->fichero.open(QIODevice::ReadOnly)) {
            zip_error_set(&f->error, ZIP_ER_OPEN, 0);
            return -1;
        }
        f->leidos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        if (f->avance && f->avance->para()) {
            zip_error_set(&f->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        const qint64 n = f->fichero.read(static_cast<char*>(datos), static_cast<qint64>(largo));
        if (n < 0) {
            zip_error_set(&f->error, ZIP_ER_READ, 0);
            return -1;
        }
        f->leidos += n;
        if (f->avance) f->avance->fija_hecho(f->base + std::min(f->leidos, f->tamano));
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        f->fichero.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, datos, largo, &f->error);
        if (!st) return -1;
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(f->tamano);
        st->mtime = static_cast<time_t>(f->modificado);
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->error, datos, largo);
    case ZIP_SOURCE_FREE:
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        zip_error_set(&f->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The archive just written, read back as a restore would read it: its directory consistent,
// the entries those written, each whole with its CRC. False also on a stop of the user.
bool zip_sano(const QString& archivo, const std::vector<Instantanea>& lista, Avance* avance, qint64 base) {
    int codigo = 0;
    ArchivoLectura a{zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo)};
    // The companies, then the program's own entry.
    if (!a.z || zip_get_num_entries(a.z, 0) != zip_int64_t(lista.size() + 1)) return false;
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    qint64 hecho = base;
    for (std::size_t i = 0; i <= lista.size(); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(a.z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_CRC))
            return false;
        if (i == lista.size() ? QString::fromUtf8(st.name) != EntradaMomentos
                              : QString::fromUtf8(st.name) != lista[i].nombre || qint64(st.size) != lista[i].tamano)
            return false;
        zip_file_t* f = zip_fopen_index(a.z, i, 0);
        if (!f) return false;
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> cierre(f, zip_fclose);
        uLong crc = crc32(0, nullptr, 0);
        zip_uint64_t leidos = 0;
        for (;;) {
            if (avance && avance->para()) return false;
            const zip_int64_t n = zip_fread(f, bloque.data(), static_cast<zip_uint64_t>(bloque.size()));
            if (n < 0) return false;
            if (n == 0) break;
            leidos += zip_uint64_t(n);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(bloque.constData()), static_cast<uInt>(n));
            if (i < lista.size()) hecho += n;
            if (leidos > st.size) return false;
            if (avance) avance->fija_hecho(hecho);
        }
        if (leidos != st.size || crc != st.crc) return false;
    }
    return true;
}

// The exact moment the entry `nombre` was copied, as the program's own entry keeps it; an archive
// of an earlier version (or made by other means) gives the entry's own time, `st`'s.
QDateTime momento_en(zip_t* z, const QString& nombre, const zip_stat_t& st) {
    const zip_int64_t i = zip_name_locate(z, EntradaMomentos.toUtf8().constData(), 0);
    zip_stat_t sp;
    zip_stat_init(&sp);
    // A few bytes a company: anything larger is not the program's.
    if (i >= 0 && zip_stat_index(z, zip_uint64_t(i), 0, &sp) == 0 && (sp.valid & ZIP_STAT_SIZE) && sp.size < (1u << 20)) {
        if (zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0)) {
            QByteArray datos(qsizetype(sp.size), Qt::Uninitialized);
            const zip_int64_t n = zip_fread(f, datos.data(), sp.size);
            zip_fclose(f);
            if (n == zip_int64_t(sp.size)) {
                const QJsonObject copiadas = QJsonDocument::fromJson(datos).object().value(QStringLiteral("copiadas")).toObject();
                for (auto it = copiadas.begin(); it != copiadas.end(); ++it)
                    if (it.key().compare(nombre, Qt::CaseInsensitive) == 0) {
                        const QDateTime m = QDateTime::fromString(it.value().toString(), Qt::ISODateWithMs);
                        if (m.isValid()) return m.toLocalTime();
                    }
            }
        }
    }
    return (st.valid & ZIP_STAT_MTIME) ? QDateTime::fromSecsSinceEpoch(st.mtime) : QDateTime();
}

// What left after `momento` by the times it was recorded with (whole seconds): a record of the
// copy's own second is named too, since the copy may lack it.
QDateTime desde_segundo(const QDateTime& momento) {
    return momento.isValid() ? QDateTime::fromSecsSinceEpoch(momento.toSecsSinceEpoch()).addMSecs(-1) : momento;
}

}  // namespace

QDateTime momento_copia(const QString& archivo, const QString& nombre) {
    ArchivoLectura a{abre_lectura(archivo)};
    if (!a.z) return {};
    const zip_int64_t i = zip_name_locate(a.z, nombre.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_stat_t st;
    zip_stat_init(&st);
    if (i < 0 || zip_stat_index(a.z, zip_uint64_t(i), 0, &st) != 0) return {};
    return momento_en(a.z, nombre, st);
}

QString nombre_copia_propuesto() {
    const QDateTime t = ahora();
    return QStringLiteral("Copia_Tarnex_") + t.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') +
           t.toString(QStringLiteral("HHmm"));
}

QString ruta_copia(const QString& carpeta, const QString& nombre) {
    if (nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) || nombre == QLatin1String("..") ||
        nombre.trimmed().isEmpty())
        throw ErrorTarnex(NombreArchivoIncorrecto, QStringLiteral("Nombre de archivo incorrecto"));
    QString c = QDir::fromNativeSeparators(carpeta);
    // A relative folder is the program folder's, never the process's current one.
    if (QDir::isRelativePath(c)) c = ruta_programa(c);
    return (c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/')) + nombre + QStringLiteral(".ZIP");
}

void fija_vigia_copia_escrita(std::function<void(const QString&)> vigia) {
    vigia_copia_escrita() = std::move(vigia);
}

bool hace_copia_zip(const QString& archivo, const QStringList& ficheros, Avance* avance) {
    std::vector<QString> vivos;
    qint64 bytes = 0;
    for (const QString& f : ficheros) {
        const QString vivo = ruta_fichero_empresa(f);
        if (vivo.isEmpty() || !entrada_restaurable(f))
            throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo %1.").arg(f));
        vivos.push_back(vivo);
        bytes += QFileInfo(vivo).size();
    }
    // What a killed backup left goes first. This run's snapshots live in the program's work
    // folder, never beside the archive, and go with the run however it ends.
    limpia_restos_ejecuciones();
    const EjecucionConRestos ejecucion(prefijo_copia());
    const QDir instantaneas(ejecucion.carpeta(QStringLiteral("-empresas")));
    std::vector<Instantanea> lista;
    QJsonObject momentos;
    // Progress in bytes: each file once copied, once archived, once read back.
    if (avance) avance->fija_total(3 * bytes);
    for (qsizetype k = 0; k < ficheros.size(); ++k) {
        if (avance && avance->para()) return false;
        const QString& f = ficheros[k];
        const QString& vivo = vivos[std::size_t(k)];
        if (avance) avance->fija_texto(QStringLiteral("Copiando ") + f);
        const QString copia = instantaneas.filePath(f);
        // Page by page, so that the bar moves with the copy and a stop is taken between slices.
        const qint64 tamano = QFileInfo(vivo).size();
        const qint64 base = avance ? avance->hecho() : 0;
        SeguimientoCopia seguimiento;
        if (avance)
            seguimiento = [avance, base, tamano](qint64 hechas, qint64 total) {
                avance->fija_hecho(base + (total > 0 ? tamano * std::min(hechas, total) / total : 0));
                return !avance->para();
            };
        // Taken just before the snapshot, which writers wait for: what was made after it is named
        // by the restore's question whether or not it reached the copy, never the other way.
        momentos.insert(f, ahora().toUTC().toString(Qt::ISODateWithMs));
        // The snapshot is this run's own: a failure writing it is told as the archive's.
        if (!copia_base_datos(vivo, copia, seguimiento, archivo)) return false;
        lista.push_back({f, copia, QFileInfo(copia).size(), QFileInfo(vivo).lastModified().toSecsSinceEpoch()});
        if (avance) avance->fija_hecho(base + tamano);
    }
    if (avance && avance->para()) return false;
    if (avance) avance->fija_hecho(bytes);

    // Written under a temporary name beside the archive and put in place only once it reads back
    // whole: a run cut short leaves at most that temporary, which the next run removes.
    const QString temporal = ejecucion.temporal_junto_a(archivo);
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(temporal).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        error_zip(&e, archivo);
    }
    auto falla = [&]() {
        zip_error_t e;
        zip_error_init(&e);
        zip_error_set(&e, zip_error_code_zip(zip_get_error(z)), zip_error_code_system(zip_get_error(z)));
        zip_discard(z);
        error_zip(&e, archivo);
    };
    if (avance) avance->fija_texto(QStringLiteral("Comprimiendo ..."));
    qint64 leido = bytes;
    for (const Instantanea& i : lista) {
        auto* fuente = new FuenteContada(i.ruta, i.tamano, i.modificado, avance, leido);
        zip_source_t* s = zip_source_function(z, lee_fuente, fuente);
        if (!s) {
            delete fuente;
            falla();
        }
        const zip_int64_t indice = zip_file_add(z, i.nombre.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            zip_source_free(s);
            falla();
        }
        if (zip_file_set_mtime(z, static_cast<zip_uint64_t>(indice), static_cast<time_t>(i.modificado), 0) < 0)
            falla();
        leido += i.tamano;
    }
    const QByteArray propia = QJsonDocument(QJsonObject{{QStringLiteral("copiadas"), momentos}}).toJson(QJsonDocument::Compact);
    {
        zip_source_t* s = zip_source_buffer(z, propia.constData(), zip_uint64_t(propia.size()), 0);
        if (!s) falla();
        const zip_int64_t indice = zip_file_add(z, EntradaMomentos.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            zip_source_free(s);
            falla();
        }
    }
    // Only a confirmed close counts; a stop while compressing abandons the archive, and the
    // library removes what it wrote.
    if (zip_close(z) != 0) {
        if (avance && avance->detenida()) {
            zip_discard(z);
            return false;
        }
        falla();
    }
    if (avance && avance->para()) return false;
    if (vigia_copia_escrita()) vigia_copia_escrita()(temporal);
    if (avance) avance->fija_texto(QStringLiteral("Comprobando ..."));
    if (!zip_sano(temporal, lista, avance, 2 * bytes)) {
        if (avance && avance->detenida()) return false;
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede escribir la copia de seguridad %1: el archivo escrito no se lee entero.")
                              .arg(archivo));
    }
    // In one step: an archive of the same path stays as it was until the new one takes its place.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(temporal.toStdU16String()),
                            std::filesystem::path(archivo.toStdU16String()), error);
    if (error)
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede escribir la copia de seguridad %1: %2")
                                                           .arg(archivo, QString::fromLocal8Bit(error.message())));
    if (avance) avance->fija_hecho(3 * bytes);
    return true;
}

std::vector<EntradaCopia> entradas_copia(const QString& archivo) {
    std::vector<EntradaCopia> r;
    ArchivoLectura a{abre_lectura(archivo)};
    if (!a.z) return r;
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(a.z, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        EntradaCopia e;
        e.nombre = (st.valid & ZIP_STAT_NAME) ? QString::fromUtf8(st.name) : QString();
        if (e.nombre == EntradaMomentos) continue;
        if (st.valid & ZIP_STAT_MTIME) e.fecha = QDateTime::fromSecsSinceEpoch(st.mtime);
        if (st.valid & ZIP_STAT_SIZE) e.tamano = static_cast<qint64>(st.size);
        if (st.valid & ZIP_STAT_COMP_SIZE) e.comprimido = static_cast<qint64>(st.comp_size);
        if (st.valid & ZIP_STAT_CRC) e.crc = st.crc;
        r.push_back(e);
    }
    return r;
}

QStringList columnas_entrada(const EntradaCopia& e) {
    int ratio = 0;
    if (e.tamano > 0 && e.comprimido < e.tamano)
        ratio = static_cast<int>((e.tamano - e.comprimido) * 100 / e.tamano);
    return {e.nombre,
            e.fecha.isValid() ? e.fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
            e.fecha.isValid() ? e.fecha.toString(QStringLiteral("HH:mm")) : QString(),
            QStringLiteral("%1").arg(e.tamano, 12),
            QStringLiteral("%1").arg(e.comprimido, 12),
            QLatin1Char(' ') + QString::number(ratio) + QLatin1Char('%')};
}

bool entrada_restaurable(const QString& nombre) {
    if (!es_fichero_empresa(nombre)) return false;
    return nombre.at(0).isLetterOrNumber() && nombre.at(1).isLetterOrNumber();
}

QStringList entradas_a_confirmar(const QString& archivo, const QStringList& nombres) {
    QStringList r;
    const std::vector<EntradaCopia> entradas = entradas_copia(archivo);
    for (const QString& n : nombres) {
        const QString vivo = ruta_fichero_empresa(n);
        if (vivo.isEmpty()) continue;
        bool confirmar = n.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0;
        for (const EntradaCopia& e : entradas) {
            if (e.nombre != n) continue;
            const QDateTime escrito = QFileInfo(vivo).lastModified();
            if (!e.fecha.isValid() || escrito.toSecsSinceEpoch() > e.fecha.toSecsSinceEpoch() + MargenHoraZip)
                confirmar = true;
            break;
        }
        if (confirmar) r << n;
    }
    return r;
}

std::vector<FicheroBancoAnotado> ficheros_banco_tras_copia(const QString& archivo, const QString& nombre) {
    const QDateTime m = momento_copia(archivo, nombre);
    return m.isValid() ? ficheros_banco_desde(nombre, m) : std::vector<FicheroBancoAnotado>{};
}

namespace {

void (*pausa_prueba_restauracion)(const char*) = nullptr;

void pausa_restauracion(const char* punto) {
    if (pausa_prueba_restauracion) pausa_prueba_restauracion(punto);
}

}  // namespace

void fija_pausa_restauracion(void (*pausa)(const char* punto)) { pausa_prueba_restauracion = pausa; }

QString salidas_tras_copia(const QString& archivo, const QString& nombre) {
    const QDateTime m = momento_copia(archivo, nombre);
    if (!m.isValid()) return {};
    return texto_salidas_desde(nombre, desde_segundo(m));
}

PreguntaRestauracion pregunta_restauracion(const QString& archivo, const QString& nombre, bool confirmar) {
    PreguntaRestauracion p;
    const QDateTime m = momento_copia(archivo, nombre);
    // The bank files made since the copy are named with their receipts, which the copy still
    // holds as never sent; so are the invoices declared and the items carried since.
    const std::vector<FicheroBancoAnotado> banco = m.isValid() ? ficheros_banco_desde(nombre, m) : std::vector<FicheroBancoAnotado>{};
    const QString salidas = salidas_tras_copia(archivo, nombre);
    const QString vivo = ruta_fichero_empresa(nombre);
    const QStringList tbai = lineas_tbai_desde(vivo, m);
    if (!confirmar && banco.empty() && salidas.isEmpty() && tbai.isEmpty()) return p;
    QStringList hechos, detalle;
    if (!banco.empty()) {
        hechos << (banco.size() == 1 ? QStringLiteral("se hizo 1 fichero del banco")
                                     : QStringLiteral("se hicieron %1 ficheros del banco").arg(banco.size()));
        detalle << QStringLiteral("Después de la copia se hicieron estos ficheros del banco:\n") + lista_ficheros_banco(banco) +
                       QStringLiteral("\nEn la copia esos recibos no se han llevado al banco: al restaurarla se anotarán "
                                      "como llevados por esos ficheros, y las remesas siguientes los dejarán fuera salvo "
                                      "que decida enviarlos otra vez.");
    }
    if (!salidas.isEmpty()) {
        const std::size_t registros = registros_salidos_desde(nombre, desde_segundo(m)).size();
        const std::size_t traspasos = traspasos_salidos_desde(nombre, desde_segundo(m)).size();
        if (registros)
            hechos << (registros == 1 ? QStringLiteral("se hizo 1 registro de VERI*FACTU")
                                      : QStringLiteral("se hicieron %1 registros de VERI*FACTU").arg(registros));
        if (traspasos)
            hechos << (traspasos == 1 ? QStringLiteral("pasó 1 documento o recibo a otra empresa")
                                      : QStringLiteral("pasaron %1 documentos o recibos a otra empresa").arg(traspasos));
        detalle << salidas;
    }
    if (!tbai.isEmpty()) {
        hechos << (tbai.size() == 1 ? QStringLiteral("se firmó 1 mensaje de TicketBAI")
                                    : QStringLiteral("se firmaron %1 mensajes de TicketBAI").arg(tbai.size()));
        detalle << texto_tbai_desde(tbai);
    }
    p.resumen = QStringLiteral("La empresa ") + nombre + QStringLiteral(" está abierta o es más reciente que la copia.");
    if (!hechos.isEmpty()) {
        const QString ultimo = hechos.takeLast();
        p.resumen += QStringLiteral(" Después de la copia ") +
                     (hechos.isEmpty() ? ultimo : hechos.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo) +
                     QStringLiteral(". Al restaurarla se conserva lo que dice la lista.");
    }
    p.resumen += QStringLiteral(" ¿Desea reemplazarla?");
    p.detalle = detalle.join(QStringLiteral("\n\n"));
    return p;
}

int restaura_copia(const QString& archivo, const QStringList& nombres_marcados, Avance* avance, QString* conciliado) {
    QStringList nombres = nombres_marcados;
    nombres.removeDuplicates();
    for (const QString& n : nombres)
        if (!entrada_restaurable(n))
            throw ErrorTarnex(NombreArchivoIncorrecto, QStringLiteral("Nombre de archivo incorrecto: %1").arg(n));
    ArchivoLectura a{abre_lectura(archivo)};
    if (!a.z) no_legible(archivo);

    // Extracted into the program's temporary folder, emptied at exit, on the companies' own disk
    // so that a new company can be put in place whole by a rename.
    const QString carpeta = ruta_programa(QString());
    const QString tmp = ruta_programa(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    // Named after this run: a killed restore's files are told from those of one still going.
    limpia_restos_ejecuciones();
    const EjecucionConRestos ejecucion(prefijo_restauracion());
    // Each company to be replaced tells a colleague who opens it that a restore of it runs, from
    // now until the restore ends.
    std::vector<std::unique_ptr<AvisoRestauracion>> avisos(static_cast<std::size_t>(nombres.size()));
    for (qsizetype k = 0; k < nombres.size(); ++k)
        if (const QString vivo = ruta_fichero_empresa(nombres[k]); !vivo.isEmpty())
            avisos[static_cast<std::size_t>(k)] = std::make_unique<AvisoRestauracion>(vivo);
    // The agencies' passes of this program leave those files before anything of them is read, and
    // none starts again until the restore ends: an answer written meanwhile would be lost with
    // the content it was read from, or land in the restored one by what the old one was.
    std::vector<std::shared_ptr<void>> envios;
    for (const QString& n : nombres)
        if (const QString vivo = ruta_fichero_empresa(n); !vivo.isEmpty()) envios.push_back(detiene_envios(vivo));
    pausa_restauracion("anunciada");
    std::vector<std::unique_ptr<QTemporaryFile>> extraidos;
    if (avance) {
        // Progress in bytes: each entry once extracted, once for its search indexes, once written.
        qint64 total = 0;
        for (const QString& n : nombres) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat(a.z, n.toUtf8().constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
                total += qint64(st.size);
        }
        avance->fija_total(3 * total);
    }
    std::vector<qint64> tamanos;
    std::vector<QDateTime> fechas;
    for (const QString& n : nombres) {
        if (avance && avance->para()) return 0;
        if (avance) avance->fija_texto(QStringLiteral("Extrayendo ") + n);
        const zip_int64_t i = zip_name_locate(a.z, n.toUtf8().constData(), 0);
        zip_stat_t st;
        zip_stat_init(&st);
        if (i < 0 || zip_stat_index(a.z, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_CRC))
            no_legible(archivo);
        // What is not there to hold it is never started: a restore must not fill the disk the
        // companies live on.
        const QStorageInfo disco(tmp);
        if (disco.isValid() && static_cast<quint64>(disco.bytesAvailable()) < st.size)
            throw ErrorTarnex(errores::DiscoLleno, QStringLiteral("Disco lleno."));
        auto t = std::make_unique<QTemporaryFile>(ejecucion.nombre(QStringLiteral("-XXXXXX")));
        if (!t->open())
            throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede escribir en ") + tmp);
        extrae(a.z, i, *t, st, archivo, avance);
        t->close();
        // What is read from the extracted copy is read from the archive, the file the user knows.
        comprueba_base_empresa(t->fileName(), archivo);
        if (!pon_al_dia_indices(t->fileName(), avance, qint64(st.size))) return 0;
        const QDateTime momento = momento_en(a.z, n, st);
        extraidos.push_back(std::move(t));
        tamanos.push_back(qint64(st.size));
        fechas.push_back(momento);
    }

    int restauradas = 0;
    // The second half of the bar: each company's writing back, by its pages (the safety copy of
    // the live file, then the new content), as the backup's copy moves it.
    qint64 escrito = avance ? avance->hecho() : 0;
    for (std::size_t k = 0; k < extraidos.size(); ++k) {
        // Between two companies: those written stay restored, each whole.
        if (avance && avance->para()) return restauradas;
        if (avance) avance->fija_texto(QStringLiteral("Restaurando ") + nombres[static_cast<qsizetype>(k)]);
        const qint64 tamano = tamanos[k];
        const QString vivo = ruta_fichero_empresa(nombres[static_cast<qsizetype>(k)]);
        // The live company's safety copy is taken before its hold, its colleagues saving
        // meanwhile; the hold brings it up to what they saved since and writes the new content.
        // Half of the company's share of the bar each.
        std::unique_ptr<CopiaPrevia> previa;
        if (!vivo.isEmpty()) {
            previa = std::make_unique<CopiaPrevia>(vivo);
            bool empezada = false;
            const bool tomada = previa->toma([&](qint64 hecho, qint64 total) {
                if (!std::exchange(empezada, true)) pausa_restauracion("copiando");
                if (!avance) return true;
                avance->fija_hecho(std::max(avance->hecho(), escrito + (total > 0 ? tamano / 2 * std::min(hecho, total) / total : 0)));
                return !avance->para();
            });
            if (!tomada) return restauradas;
            pausa_restauracion("copiada");
        }
        const qint64 antes = previa ? tamano / 2 : 0;
        SeguimientoCopia seguimiento;
        if (avance)
            seguimiento = [avance, escrito, tamano, antes](qint64 hechas, qint64 total) {
                avance->fija_hecho(escrito + antes + (total > 0 ? (tamano - antes) * std::min(hechas, total) / total : 0));
                return !avance->para();
            };
        // What left the company since its copy (records the AEAT holds, items another company
        // took) is written into what comes back, with the live file held from its last read to
        // its writing: a colleague's issue meanwhile waits and lands in the restored company.
        std::unique_ptr<ReservaEscritura> reserva;
        if (!vivo.isEmpty()) {
            reserva = std::make_unique<ReservaEscritura>(vivo);
            pausa_restauracion("retenida");
        }
        {
            const QString& nombre = nombres[static_cast<qsizetype>(k)];
            auto bd = BaseDatos::abre(extraidos[k]->fileName());
            const ConciliacionSalidas c = concilia_salidas(*bd, nombre, true, vivo);
            // TicketBAI's invoices signed since the copy, with their receipts and queue.
            const ConciliacionTbai ct = concilia_tbai(*bd, vivo);
            // Receipts brought back under new numbers keep what a bank file carried, under them.
            RecibosRenumerados renumerados = c.recibos;
            renumerados.insert(renumerados.end(), ct.recibos.begin(), ct.recibos.end());
            const QStringList banco_renumerados = recibos_renumerados_de_vuelta(*bd, vivo, renumerados);
            // The bank files made since the copy keep their record in what comes back: the receipts
            // they carried are not sent to the bank again unless a remittance's user chooses so. A
            // number a brought receipt left is another receipt's in the copy, never the bank's.
            if (fechas[k].isValid()) {
                std::vector<FicheroBancoAnotado> banco = ficheros_banco_desde(nombre, fechas[k]);
                for (FicheroBancoAnotado& f : banco)
                    std::erase_if(f.recibos, [&](const ReciboAnotado& r) {
                        return std::any_of(renumerados.begin(), renumerados.end(),
                                           [&](const std::pair<qint32, qint32>& x) { return x.first == r.numero; });
                    });
                reanota_ficheros_banco(*bd, banco);
            }
            bd->Close();
            if (conciliado && (!c.vacia() || !ct.vacia())) {
                QStringList partes;
                if (!c.vacia()) partes << texto_conciliacion(c);
                if (!c.recibos.empty()) partes << texto_recibos_renumerados(c.recibos, ct.vacia() ? banco_renumerados : QStringList());
                if (!ct.vacia()) partes << texto_conciliacion_tbai(ct, banco_renumerados);
                *conciliado += QStringLiteral("\n\n%1:\n%2").arg(nombre, partes.join(QStringLiteral("\n\n")));
            }
        }
        bool escrita = true;
        if (vivo.isEmpty()) {
            // A company that is not here yet: its file appears whole or not at all.
            const QString nuevo = QDir(carpeta).filePath(nombres[static_cast<qsizetype>(k)]);
            if (extraidos[k]->rename(nuevo)) {
                extraidos[k]->setAutoRemove(false);
            } else {
                if (!QFileInfo(nuevo).isFile())
                    throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede escribir ") + nuevo);
                escrita = reemplaza_contenido_base(nuevo, extraidos[k]->fileName(), nullptr, seguimiento, archivo);
            }
        } else {
            // A stop while it writes rolls that company's writing back: it stays as it was.
            // Checked whole as it was extracted; what wrote it since is this restore's own.
            escrita = reemplaza_contenido_base(vivo, extraidos[k]->fileName(), reserva.get(), seguimiento, archivo,
                                               previa.get(), true);
        }
        // Written (or left as it was): a colleague waiting for the file writes into it once it is
        // let go, and is not told a restore runs.
        avisos[k].reset();
        if (!escrita) return restauradas;
        ++restauradas;
        escrito += tamano;
        if (avance) avance->fija_hecho(escrito);
    }
    return restauradas;
}

}  // namespace tarnex
