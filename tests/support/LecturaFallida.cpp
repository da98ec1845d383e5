#include "LecturaFallida.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include <sqlite3.h>

namespace tarnex::pruebas {

namespace {

// What the disk refuses: a read of one file past a point, or, in one folder, every write (a full
// disk) or every new file (a folder that takes none).
enum class Regla { Lectura, Escritura, ErrorEscritura, Creacion };

struct Estado {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    Regla regla = Regla::Lectura;
    std::string fichero;         // the file read, or the folder with its final separator
    QRegularExpression patron;   // when the file read is named by a pattern
    long long desde = 0;
    std::atomic<int> fallos{0};
};
Estado g;

bool en_carpeta(const char* nombre) { return nombre && std::string(nombre).rfind(g.fichero, 0) == 0; }

// The file handle of the real system, kept after ours.
struct Fichero {
    sqlite3_file base;
    bool vigilado;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

Fichero* de(sqlite3_file* f) { return reinterpret_cast<Fichero*>(f); }

int cierra(sqlite3_file* f) {
    const int r = de(f)->real()->pMethods ? de(f)->real()->pMethods->xClose(de(f)->real()) : SQLITE_OK;
    return r;
}
int lee(sqlite3_file* f, void* b, int n, sqlite3_int64 d) {
    if (de(f)->vigilado && g.regla == Regla::Lectura && d + n > g.desde) {
        ++g.fallos;
        return SQLITE_IOERR_READ;
    }
    return de(f)->real()->pMethods->xRead(de(f)->real(), b, n, d);
}
int escribe(sqlite3_file* f, const void* b, int n, sqlite3_int64 d) {
    if (de(f)->vigilado && (g.regla == Regla::Escritura || g.regla == Regla::ErrorEscritura)) {
        ++g.fallos;
        return g.regla == Regla::Escritura ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }
    return de(f)->real()->pMethods->xWrite(de(f)->real(), b, n, d);
}
int trunca(sqlite3_file* f, sqlite3_int64 t) { return de(f)->real()->pMethods->xTruncate(de(f)->real(), t); }
int sincroniza(sqlite3_file* f, int o) { return de(f)->real()->pMethods->xSync(de(f)->real(), o); }
int tamano(sqlite3_file* f, sqlite3_int64* t) { return de(f)->real()->pMethods->xFileSize(de(f)->real(), t); }
int bloquea(sqlite3_file* f, int n) { return de(f)->real()->pMethods->xLock(de(f)->real(), n); }
int desbloquea(sqlite3_file* f, int n) { return de(f)->real()->pMethods->xUnlock(de(f)->real(), n); }
int reservado(sqlite3_file* f, int* r) { return de(f)->real()->pMethods->xCheckReservedLock(de(f)->real(), r); }
int control(sqlite3_file* f, int o, void* a) {
    // The file pointer asked of the connection is ours; a caller that reads through it reads
    // through this disk too.
    return de(f)->real()->pMethods->xFileControl(de(f)->real(), o, a);
}
int sector(sqlite3_file* f) { return de(f)->real()->pMethods->xSectorSize(de(f)->real()); }
int caracteristicas(sqlite3_file* f) { return de(f)->real()->pMethods->xDeviceCharacteristics(de(f)->real()); }
int shm_map(sqlite3_file* f, int i, int t, int e, void volatile** p) {
    return de(f)->real()->pMethods->xShmMap(de(f)->real(), i, t, e, p);
}
int shm_lock(sqlite3_file* f, int o, int n, int fl) { return de(f)->real()->pMethods->xShmLock(de(f)->real(), o, n, fl); }
void shm_barrier(sqlite3_file* f) { de(f)->real()->pMethods->xShmBarrier(de(f)->real()); }
int shm_unmap(sqlite3_file* f, int b) { return de(f)->real()->pMethods->xShmUnmap(de(f)->real(), b); }

// Version 2 of the methods: no memory-mapped reads, which would go round the failing read.
const sqlite3_io_methods metodos = {2,        cierra,   lee,       escribe,   trunca,          sincroniza,
                                    tamano,   bloquea,  desbloquea, reservado, control,         sector,
                                    caracteristicas, shm_map, shm_lock, shm_barrier, shm_unmap, nullptr, nullptr};

int abre(sqlite3_vfs*, sqlite3_filename nombre, sqlite3_file* f, int banderas, int* salida) {
    auto* p = de(f);
    p->base.pMethods = nullptr;
    p->vigilado = g.regla == Regla::Lectura
                      ? nombre && (banderas & SQLITE_OPEN_MAIN_DB) &&
                            (!g.patron.pattern().isEmpty() ? g.patron.match(QString::fromUtf8(nombre)).hasMatch()
                                                           : g.fichero == nombre)
                      : en_carpeta(nombre);
    if (p->vigilado && g.regla == Regla::Creacion && (banderas & SQLITE_OPEN_CREATE) && !QFileInfo::exists(QString::fromUtf8(nombre))) {
        ++g.fallos;
        return SQLITE_CANTOPEN;
    }
    std::memset(p->real(), 0, static_cast<size_t>(g.real->szOsFile));
    const int r = g.real->xOpen(g.real, nombre, p->real(), banderas, salida);
    if (p->real()->pMethods) p->base.pMethods = &metodos;
    return r;
}
int borra(sqlite3_vfs*, const char* n, int s) { return g.real->xDelete(g.real, n, s); }
int acceso(sqlite3_vfs*, const char* n, int b, int* r) { return g.real->xAccess(g.real, n, b, r); }
int completa(sqlite3_vfs*, const char* n, int t, char* s) { return g.real->xFullPathname(g.real, n, t, s); }
void* dl_abre(sqlite3_vfs*, const char* n) { return g.real->xDlOpen(g.real, n); }
void dl_error(sqlite3_vfs*, int n, char* t) { g.real->xDlError(g.real, n, t); }
void (*dl_simbolo(sqlite3_vfs*, void* p, const char* s))(void) { return g.real->xDlSym(g.real, p, s); }
void dl_cierra(sqlite3_vfs*, void* p) { g.real->xDlClose(g.real, p); }
int azar(sqlite3_vfs*, int n, char* b) { return g.real->xRandomness(g.real, n, b); }
int duerme(sqlite3_vfs*, int m) { return g.real->xSleep(g.real, m); }
int hora(sqlite3_vfs*, double* t) { return g.real->xCurrentTime(g.real, t); }
int ultimo_error(sqlite3_vfs*, int n, char* t) { return g.real->xGetLastError ? g.real->xGetLastError(g.real, n, t) : 0; }
int hora64(sqlite3_vfs*, sqlite3_int64* t) { return g.real->xCurrentTimeInt64(g.real, t); }

}  // namespace

namespace {

void instala(Regla regla, const std::string& fichero, long long desde, const QRegularExpression& patron = {}) {
    g.real = sqlite3_vfs_find(nullptr);
    g.regla = regla;
    g.fichero = fichero;
    g.patron = patron;
    g.desde = desde;
    g.fallos = 0;
    sqlite3_vfs& v = g.vfs;
    v = sqlite3_vfs{};
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(Fichero)) + g.real->szOsFile;
    v.mxPathname = g.real->mxPathname;
    v.zName = "disco_fallido";
    v.xOpen = abre;
    v.xDelete = borra;
    v.xAccess = acceso;
    v.xFullPathname = completa;
    v.xDlOpen = dl_abre;
    v.xDlError = dl_error;
    v.xDlSym = dl_simbolo;
    v.xDlClose = dl_cierra;
    v.xRandomness = azar;
    v.xSleep = duerme;
    v.xCurrentTime = hora;
    v.xGetLastError = ultimo_error;
    v.xCurrentTimeInt64 = hora64;
    sqlite3_vfs_register(&v, 1);
}

void desinstala() {
    sqlite3_vfs_unregister(&g.vfs);
    sqlite3_vfs_register(g.real, 1);
}

}  // namespace

LecturaFallida::LecturaFallida(const QString& fichero, long long desde) {
    const QString ruta = QFileInfo(fichero).absoluteFilePath();
    instala(Regla::Lectura, ruta.toStdString(), desde,
            fichero.contains(QLatin1Char('*')) ? QRegularExpression(QRegularExpression::wildcardToRegularExpression(ruta))
                                               : QRegularExpression());
}

LecturaFallida::~LecturaFallida() { desinstala(); }

int LecturaFallida::fallos() const { return g.fallos; }

EscrituraFallida::EscrituraFallida(const QString& carpeta, Fallo fallo) {
    instala(fallo == Fallo::DiscoLleno       ? Regla::Escritura
            : fallo == Fallo::ErrorEscritura ? Regla::ErrorEscritura
                                             : Regla::Creacion,
            QDir(carpeta).absolutePath().toStdString() + '/', 0);
}

EscrituraFallida::~EscrituraFallida() { desinstala(); }

int EscrituraFallida::fallos() const { return g.fallos; }

}  // namespace tarnex::pruebas
