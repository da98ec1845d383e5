/*
 * Builds a one-sheet workbook with libxlsxwriter under a temporary name and renames it at the end.
 * The destructor removes the partial file unless the rename has succeeded.
 */
#include "ui/controls/impresion/LibroXlsx.h"

#include "core/base/ErrorTarnex.h"

#include <QFile>
#include <filesystem>

namespace tarnex {

LibroXlsx::LibroXlsx(const QString& ruta) : ruta_(ruta), parcial_(ruta + QStringLiteral(".parcial")) {
    QFile::remove(parcial_);
    lxw_workbook_options opciones{};
    // In this mode the library keeps only the current row, so rows must be written from top to
    // bottom.
    opciones.constant_memory = LXW_TRUE;
    const QByteArray nombre = QFile::encodeName(parcial_);
    libro_ = workbook_new_opt(nombre.constData(), &opciones);
    if (!libro_)
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede crear el libro \"%1\"").arg(ruta));
    hoja_ = workbook_add_worksheet(libro_, nullptr);
}

LibroXlsx::~LibroXlsx() {
    if (en_su_sitio_) return;
    if (libro_) workbook_close(libro_);
    QFile::remove(parcial_);
}

lxw_format* LibroXlsx::formato(const char* numero) {
    // The format belongs to the workbook and is not to be used once that is closed.
    lxw_format* f = workbook_add_format(libro_);
    format_set_num_format(f, numero);
    return f;
}

void LibroXlsx::comprueba(lxw_error e) {
    if (e != LXW_NO_ERROR)
        throw ErrorTarnex(errores::ErrorEntradaSalida, QString::fromUtf8(lxw_strerror(e)));
}

void LibroXlsx::cierra() {
    if (!libro_) return;
    const lxw_error e = workbook_close(libro_);
    // workbook_close frees the workbook even when it fails, so the pointers are cleared before the
    // check can throw; otherwise the destructor would close it twice.
    libro_ = nullptr;
    hoja_ = nullptr;
    comprueba(e);
}

void LibroXlsx::pon_en_su_sitio() {
    cierra();
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(parcial_.toStdU16String()),
                            std::filesystem::path(ruta_.toStdU16String()), ec);
    if (ec)
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede escribir el fichero \"%1\"").arg(ruta_));
    en_su_sitio_ = true;
}

}  // namespace tarnex
