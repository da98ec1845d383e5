#pragma once

#include <QString>
#include <xlsxwriter.h>

namespace tarnex {

// A one-sheet workbook written a row at a time (constant memory) to "<ruta>.parcial" and put in
// place of the file at `ruta` only when whole. A workbook left unfinished, by an error or a stop,
// is closed and removed, and whatever was at `ruta` stays.
class LibroXlsx {
public:
    explicit LibroXlsx(const QString& ruta);
    ~LibroXlsx();
    LibroXlsx(const LibroXlsx&) = delete;
    LibroXlsx& operator=(const LibroXlsx&) = delete;

    lxw_worksheet* hoja() const { return hoja_; }
    // A cell format with the given number format ("dd/mm/yyyy").
    lxw_format* formato(const char* numero);
    // Writes the workbook out; it stays beside the destination until `pon_en_su_sitio`.
    void cierra();
    // Closes it if still open and renames it over the destination.
    void pon_en_su_sitio();

    // A library failure as the program's error.
    static void comprueba(lxw_error e);

private:
    QString ruta_;
    QString parcial_;
    lxw_workbook* libro_ = nullptr;
    lxw_worksheet* hoja_ = nullptr;
    bool en_su_sitio_ = false;
};

}  // namespace tarnex
