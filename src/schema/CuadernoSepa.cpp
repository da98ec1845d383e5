/*
 * Answers two look-ups in the [BIC] table of a company file, the bank code going in as a query
 * parameter, and passes names through the shared character-set conversion. Each look-up opens the
 * file through abre, which falls back to the open company when no path is given.
 */
#include "schema/CuadernoSepa.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/JuegoCaracteres.h"
#include "core/data/BaseDatos.h"

namespace tarnex {

namespace {

std::shared_ptr<BaseDatos> abre(const QString& fichero) {
    return BaseDatos::abre(fichero.isEmpty() ? estado().FicheroEmpresa : fichero);
}

}  // namespace

QString BuscarBIC(const QString& codigo, bool rellenar, const QString& fichero) {
    auto bd = abre(fichero);
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT [Bic] FROM [BIC] WHERE [NRBE] = ?"),
                                TipoRecordset::Dinamico, {codigo});
    if (!rs->Eof()) return rs->valor(0).toString();
    // The filler stands in only for a missing row: a bank that is listed with an empty Bic gives
    // the empty text above, even with rellenar.
    return rellenar ? QStringLiteral("XXXXXXXXXXX") : QString();
}

QString BuscarNombreBanco(const QString& codigo, const QString& fichero) {
    auto bd = abre(fichero);
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT [Nombre] FROM [BIC] WHERE [NRBE] = ?"),
                                TipoRecordset::Dinamico, {codigo});
    return rs->Eof() ? QString() : rs->valor(0).toString();
}

QString LimpiarNombreSepa(const QString& nombre) {
    // The banks refuse anything outside SEPA's set; the one cleaning of the bank files makes it.
    return texto_en_juego(nombre, JuegoCaracteres::Sepa);
}

}  // namespace tarnex
