#pragma once

// The VERI*FACTU chains of this installation: one per issuer NIF and installation, across every
// series and every company file of the NIF (the new year's company continues the chain of the one
// it was made from). Its head and the installation's number are kept in
// "VeriFactu/Cadenas.db" beside the company files, where every workstation that opens them meets
// the same ones; each company file keeps its own records in [Registros VeriFactu].

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace tarnex {

class BaseDatos;

// The last record generated on a chain (accepted by the AEAT or not).
struct CabezaVerifactu {
    qint64 orden = 0;
    QString nif, num_serie, fecha, huella;
};

// The chain's key in [Registros VeriFactu]: "NIF|NumeroInstalacion".
QString clave_cadena_verifactu(const QString& nif, const QString& instalacion);

// The other company files of the folder of the company file `empresa` (its «*.MDB»), each opened
// read-only in turn for `cada` (which returns false to stop). A file that cannot be opened or read
// now (damaged, no company's, being replaced) is left out of the walk and named in the list
// returned; an exception out of `cada` counts as such a file.
QStringList recorre_otras_empresas(const QString& empresa, const std::function<bool(const QString& ruta, BaseDatos& bd)>& cada);

// Test hook: called with the name of each point of an issue's record ("cabeza", "registro",
// "confirmado"), so that a test can stop or kill a program there.
void fija_pausa_verifactu(void (*pausa)(const char* punto));
void pausa_verifactu(const char* punto);

// The turn of one record on the issuer's chain: holds the installation's chain lock while it lives
// (another record waits; 3045 after a minute), so that the head read is still the head when the
// issue lands. A head left proposed by a run that died is settled first: it stands when its
// company file holds its record (its issue was committed).
class TurnoCadenaVerifactu {
public:
    TurnoCadenaVerifactu(const QString& nif, BaseDatos& empresa);
    ~TurnoCadenaVerifactu();
    TurnoCadenaVerifactu(const TurnoCadenaVerifactu&) = delete;
    TurnoCadenaVerifactu& operator=(const TurnoCadenaVerifactu&) = delete;

    const std::optional<CabezaVerifactu>& cabeza() const { return cabeza_; }
    // The installation's number: made the first time, the same for every workstation, company
    // file and firm of the installation (a company file brought from elsewhere keeps its own).
    const QString& instalacion() const { return instalacion_; }

    // The record as the head to be, recorded at once with the company file's path.
    void propone(const CabezaVerifactu& nueva);
    // After the company file's commit: the proposal becomes the head.
    void confirma();

private:
    QString nif_, empresa_, instalacion_;
    std::optional<CabezaVerifactu> cabeza_;
    std::unique_ptr<QLockFile> cerrojo_;
    std::shared_ptr<BaseDatos> bd_;   // the installation's file, open while the turn lives
    bool propuesta_ = false;
};

}  // namespace tarnex
