#include "schema/PasosSalidas.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

#include "core/data/Recordset.h"

#include <QCryptographicHash>

namespace tarnex {

using namespace esquema;

namespace {

void numeros_declarados(ContextoPaso& ctx) {
    crea_si_falta(ctx.bd(), tabla("Numeros Declarados",
                                  {contador("ID"), texto("SerieE", 6), largo("NumeroE"), texto("NumSerieFactura", 60),
                                   texto("TipoDocumento", 50), largo("Numero"), texto("Estado", 30), fecha("Fecha")},
                                  {DefIndice("NDE_ID", {"ID"}, true, true),
                                   DefIndice("NDE_SERIE", {"SerieE", "NumeroE"}, false, true)}));
}

void traspasos_parciales(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (bd.existe_tabla(QStringLiteral("Traspasos Empresa Nueva")))
        agrega_cada_si_falta(bd, QStringLiteral("Traspasos Empresa Nueva"), {si_no(QStringLiteral("Parcial"))});
}

// The identity by which the program folder's record of what left a company answers to it, never
// its file's name. A file made before files kept one is given one from what names the firm in it,
// so that its older copies (a backup, a copy kept by hand), upgraded in turn, are given the same;
// the template keeps none, and each company made from it or from another is given a fresh one.
void identidad_empresa(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString datos = QStringLiteral("Datos Empresa");
    if (!bd.existe_tabla(datos)) return;
    agrega_cada_si_falta(bd, datos, {texto(QStringLiteral("IdentidadEmpresa"), 40)});
    if (ctx.plantilla()) return;
    const DefTabla d = bd.definicion_tabla(datos);
    // Its code, name and NIF (the code is the file's number): the same firm's copies, whatever they
    // are called now, answer to the same identity.
    QStringList partes{QStringLiteral("Empresa")};
    QStringList campos;
    for (const char* c : {"NIF", "Codigo", "Nombre"})
        if (d.posicion_campo(QString::fromLatin1(c)) >= 0) campos << QStringLiteral("COALESCE(CAST([%1] AS TEXT), '')").arg(QString::fromLatin1(c));
    if (!campos.isEmpty()) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM [Datos Empresa]").arg(campos.join(QStringLiteral(", "))));
        if (rs->Eof()) return;
        for (int i = 0; i < campos.size(); ++i) partes << rs->valor(i).toString().trimmed().toUpper();
    }
    const QByteArray h = QCryptographicHash::hash(partes.join(QLatin1Char('|')).toUtf8(), QCryptographicHash::Sha256).toHex().toUpper();
    bd.Execute(QStringLiteral("UPDATE [Datos Empresa] SET [IdentidadEmpresa] = ? WHERE COALESCE([IdentidadEmpresa], '') = ''"),
               {QStringLiteral("D-") + QString::fromLatin1(h.left(32))});
}

// The incarnation a copy cannot keep: kept in the file and mapped by the folder's ledger to the
// file's name and last sequence (LibroSalidas). The template keeps none: each file takes its own
// at its first fiscal write or opening.
void encarnacion_empresa(ContextoPaso& ctx) {
    crea_si_falta(ctx.bd(),
                  tabla("Encarnacion Empresa", {texto("Encarnacion", 40), largo("Secuencia"), largo("Conciliada"), fecha("Fecha")}));
}

}  // namespace

void registra_pasos_salidas() {
    registra_paso({.numero = 160, .nombre = QStringLiteral("comprueba_NumerosDeclarados"),
                   .clave = QStringLiteral("NumerosDeclarados"), .trabajo = numeros_declarados});
    registra_paso({.numero = 161, .nombre = QStringLiteral("comprueba_TraspasosParciales"),
                   .clave = QStringLiteral("TraspasosParciales"), .trabajo = traspasos_parciales});
    registra_paso({.numero = 163, .nombre = QStringLiteral("comprueba_IdentidadEmpresa"),
                   .clave = QStringLiteral("IdentidadEmpresa"), .trabajo = identidad_empresa});
    registra_paso({.numero = 170, .nombre = QStringLiteral("comprueba_EncarnacionEmpresa"),
                   .clave = QStringLiteral("EncarnacionEmpresa"), .trabajo = encarnacion_empresa});
}

}  // namespace tarnex
