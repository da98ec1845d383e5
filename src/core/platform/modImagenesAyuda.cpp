/*
 * Finds, shows and saves pictures below the program folder, tidies number text and opens the help.
 * GuardarImagenJpg writes a scaled JPG and, unless carpeta_simple is set, returns a folder and
 * file name in the form that CargarImagenArticulo loads. The help goes to the support site or to
 * the local manual depending on a connection check, which fija_comprobacion_conexion can replace
 * for the whole process.
 */
#include "core/platform/modImagenesAyuda.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/ComprobaConexion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>

namespace tarnex {

namespace {

// Holds the replacement check, created on first use and handed out by reference so that it can be
// assigned. While it is empty, HayConexionInternet is asked.
std::function<bool()>& comprobacion_conexion() {
    static std::function<bool()> f;
    return f;
}

// A stored name ("7ARTICULOS\1001.jpg") as a path under the program folder.
QString ruta_imagen(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ruta_programa(n);
}

// Accepts a single path component: no separators, no drive colon and neither of the two dot names.
bool nombre_simple(const QString& n) {
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) &&
           n != QLatin1String(".") && n != QLatin1String("..") && !n.contains(QLatin1Char(':'));
}

}  // namespace

bool ExisteFichero(const QString& ruta) {
    if (ruta.isEmpty()) return false;
    QString r = ruta;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Relative paths count from the program folder. Without wildcards a folder also counts as
    // existing.
    const QFileInfo info(QDir::isAbsolutePath(r) ? r : ruta_programa(r));
    if (!info.fileName().contains(QLatin1Char('*')) && !info.fileName().contains(QLatin1Char('?')))
        return info.exists();
    // Wildcards work in the last component only, and one match is enough. The dot entries are left
    // out, or "*" would match even in an empty folder.
    const QDir dir = info.dir();
    return !dir.entryList({info.fileName()}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot)
                .isEmpty();
}

QString ruta_aplicacion() {
    QString r = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    // The size test keeps a bare "/" whole.
    if (r.size() > 1 && (r.endsWith(QLatin1Char('\\')) || r.endsWith(QLatin1Char('/'))))
        r.chop(1);
    return r;
}

// Drops control characters (codes below 32, and 127) and turns every dot into a comma: "12.50"
// with a line end becomes "12,50".
QString LimpiarTextoNumero(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c.unicode() >= 32 && c.unicode() != 127) r += c;
    r.replace(QLatin1Char('.'), QLatin1Char(','));
    return r;
}

void CargarImagenArticulo(const QString& nombre, QLabel* control1, QLabel* control2, bool avisar) {
    // An empty name leaves both labels as they are, whereas a picture that cannot be loaded clears
    // them. Either label may be null.
    if (nombre.isEmpty()) return;
    const QString ruta = ruta_imagen(nombre);
    QPixmap imagen;
    if (QFileInfo(ruta).isFile() && imagen.load(ruta)) {
        if (control2) control2->setPixmap(imagen);
        if (control1) control1->setPixmap(imagen);
        return;
    }
    if (avisar)
        MsgBox(QStringLiteral("No Se Encuentra la imagen, Puede estar Borrada"), Botones::Aceptar,
               Icono::Ninguno);
    if (control2) control2->clear();
    if (control1) control1->clear();
}

QString GuardarImagenJpg(const QString& nombre_actual, const QString& fichero, QLabel* imagen,
                         const QString& carpeta, qint32& ancho, qint32& alto,
                         bool carpeta_simple) {
    // Both sizes are references, so the caller sees the 800 that replaces 9999.
    if (ancho == 9999) ancho = 800;
    if (alto == 9999) alto = 800;
    // Normally the company text precedes the folder and ".jpg" is added: "7", "ARTICULOS" and
    // "1001" give "7ARTICULOS\1001.jpg". With carpeta_simple both names are used as given, so
    // fichero must bring its own extension.
    const QString prefijo = carpeta_simple ? carpeta : estado().DescripcionEmpresa + carpeta;
    const QString nombre = carpeta_simple ? fichero : fichero + QStringLiteral(".jpg");
    // The code names a file inside the pictures folder, never a way out of it.
    if (!nombre_simple(prefijo) || !nombre_simple(fichero))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("El nombre de la imagen \"%1\" no es válido").arg(fichero));
    const QString dir = ruta_programa(prefijo);
    // mkdir creates one level only. With carpeta_simple a missing folder is not created and shows
    // up as a write error below.
    if (!carpeta_simple && !QDir(dir).exists() && !QDir().mkdir(dir))
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede crear la carpeta \"%1\"").arg(dir));
    // This comes after the folder step, so the folder may be created even when no picture is
    // saved.
    if (nombre_actual.isEmpty()) return {};

    // A null label gives a null pixmap and ends in the error below, so imagen can be used without
    // a test afterwards.
    const QPixmap actual = imagen ? imagen->pixmap() : QPixmap();
    if (actual.isNull())
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay ninguna imagen que guardar"));
    if (ancho <= 0 || alto <= 0)
        throw ErrorTarnex(errores::ValorNoValido, QStringLiteral("El tamaño de la imagen no es válido"));
    QImage escalada = actual.toImage();
    // The picture is stretched to the exact size without keeping its proportions. The label shows
    // the result even if writing then fails.
    if (escalada.width() != ancho || escalada.height() != alto)
        escalada = escalada.scaled(ancho, alto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    imagen->setPixmap(QPixmap::fromImage(escalada));

    const QString destino = dir + QLatin1Char('/') + nombre;
    // QSaveFile replaces the target only at commit, so a failed write leaves an earlier picture
    // intact.
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly) || !escalada.save(&f, "JPG", 90) || !f.commit())
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede escribir la imagen \"%1\"").arg(destino));
    return carpeta_simple ? fichero : prefijo + QLatin1Char('\\') + nombre;
}

QString fichero_manual() {
    return QStringLiteral("Manual Tarnex Gestion.pdf");
}

bool hay_conexion_internet() {
    return comprobacion_conexion() ? comprobacion_conexion()() : HayConexionInternet();
}

void fija_comprobacion_conexion(std::function<bool()> hay_conexion) {
    // Passing an empty function brings back the built-in check.
    comprobacion_conexion() = std::move(hay_conexion);
}

void AbrirAyuda(const QString& /*ventana*/) {
    const bool conexion =
        comprobacion_conexion() ? comprobacion_conexion()() : HayConexionInternet();
    if (conexion) {
        // The configured address is joined as plain text to a path that begins with a slash, so it
        // should not end in one.
        const QString sitio = GetSetting(QStringLiteral("Instalación"),
                                         QStringLiteral("DireccionSoporte"),
                                         QStringLiteral("https://www.tarnexgestion.es"));
        abre_asociado(sitio + QStringLiteral("/soporte/tarnex/"));
        return;
    }
    // Reached only without a connection. The bare file name is resolved against the program
    // folder, the same place that is opened next.
    if (ExisteFichero(fichero_manual())) {
        abre_asociado(ruta_programa(fichero_manual()));
        return;
    }
    MsgBox(QStringLiteral("No se encuentra el fichero de ayuda."), Botones::Aceptar, Icono::Ninguno);
}

}  // namespace tarnex
