#pragma once

#include <QString>
#include <QStringList>

namespace tarnex {

class Avance;

// The automatic backup at exit: the company file goes into a password-protected 7z archive in the
// backup folder (CarpetaCopias), written by Debian's "7za". The archive holds a consistent copy of
// the file taken through the data layer into the program's work folder ("tmp"), so another
// window's open recordset or another instance of the program cannot catch it mid-write, and no
// readable copy ever sits in the backup folder. Archive: stem "_" ddmmyyyy "_" hhnn ".7z"
// ("01_05032024_1907.7z"); password: the installation's fixed word (setting "ClaveCopias" of
// "Instalación") followed by the archive's base name, handed to the archiver on its standard input.
// The archive is written under a temporary name beside its final one and put there only once the
// archiver has tested it whole; then the oldest archive gives way. The archiver ends with the
// program. Gives false, after writing a LOG line, when no archive was made or the archiver failed.
// With `avance`, the bar moves with the bytes copied, archived and tested, and a stop ends the
// archiver and leaves no archive (false, and the Avance says stopped).
bool copia_seguridad_nube(const QString& fichero_empresa, Avance* avance = nullptr);

// Deletes the oldest archive of the company (its stem followed by "*.7z", earliest last write,
// the first listed on a tie) when the folder holds NumeroCopias or more of them besides `nueva`
// (the archive just made, never counted nor deleted). Only sound archives count and may go; a
// broken one stays as it is. Failures are ignored.
void borra_copias_antiguas(const QString& carpeta, const QString& fichero_empresa, const QString& nueva = {});

// An archive whose headers the archiver reads (one cut short while being written has none).
bool copia_7z_sana(const QString& archivo);

// Makes sure a folder exists (one level); failures are ignored.
void crea_directorio(const QString& carpeta);

// The archive's base name and its password for a company file at the clock's present time.
QString nombre_copia(const QString& fichero_empresa);
QString clave_copia(const QString& nombre_base);

// The archiver program, or empty when it is not installed.
QString programa_archivador();

}  // namespace tarnex
