#include "documents/emision/RegistrosEmitidos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/codec/modMD5.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/totales/AmbitoEmpresa.h"

#include <QDateTime>
#include <cmath>

namespace tarnex {

namespace {

QString cabecera(const QString& tipo) {
    return QStringLiteral("Cabecera ") + tipo;
}

// Only the program's own document kinds reach SQL.
void comprueba_tipo(const QString& tipo) {
    if (!es_tipo_documento(tipo))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
}

QString texto_sello(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
                return QString::number(static_cast<qint64>(d));
            return QString::number(d, 'g', QLocale::FloatingPointShortest)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        }
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        default:
            return v.toString();
    }
}

}  // namespace

QString sello_fila(const Recordset& rs, const QString& cola) {
    QString t;
    for (int i = 0; i < rs.Campos(); ++i) {
        if (rs.Campo(i).Nombre.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0) continue;
        t += texto_sello(rs.valor(i));
        t += QChar(0x1F);
    }
    return Md5Hex(t + cola).toUpper();
}

bool TieneSerieEmitida(qint32 numero, const QString& tipo) {
    try {
        comprueba_tipo(tipo);
        const QVariant s = base_datos_empresa().valor_consulta(
            QStringLiteral("SELECT [SerieE] FROM %1 WHERE [Numero] = ?").arg(cita_identificador(cabecera(tipo))),
            {numero});
        return !s.isNull() && !s.toString().isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

bool AsignarNumeroEmitido(qint32 numero, const QString& tipo, const QString& serie) {
    try {
        comprueba_tipo(tipo);
        BaseDatos& bd = base_datos_empresa();
        const QString tabla = cita_identificador(cabecera(tipo));
        // Two saves never get the same number: the index refuses the second.
        bool con_indice = false;
        const DefTabla def = bd.definicion_tabla(cabecera(tipo));
        const bool con_emitida = def.posicion_campo(QStringLiteral("Emitida")) >= 0;
        for (const DefIndice& i : def.Indices)
            if (i.Unico && i.Campos == QStringList{QStringLiteral("SerieE"), QStringLiteral("NumeroE")})
                con_indice = true;
        if (!con_indice) {
            DefIndice i(QStringLiteral("SerieNumeroEmitido"),
                        {QStringLiteral("SerieE"), QStringLiteral("NumeroE")}, false, true);
            try {
                bd.crea_indice(cabecera(tipo), i);
            } catch (const ErrorTarnex&) {
                // Numbers repeated already by an older program: the transaction below still
                // numbers from the highest.
            }
        }
        Transaccion tr(bd);
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ?").arg(tabla),
                                   TipoRecordset::Dinamico, {numero});
        if (rs->Eof()) return false;
        if ((con_emitida && rs->valor(QStringLiteral("Emitida")).toBool()) ||
            !rs->valor(QStringLiteral("SerieE")).toString().isEmpty())
            return false;
        rs->Close();
        QString s = serie;
        if (s.isEmpty())
            s = bd.valor_consulta(QStringLiteral("SELECT [SerieE] FROM [SeriesFacturacion] WHERE [Documento] = ? "
                                                 "AND [Predeterminada] <> 0 LIMIT 1"),
                                  {tipo})
                    .toString();
        const qint64 siguiente =
            bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX([NumeroE]), 0) + 1 FROM %1 WHERE [SerieE] = ?")
                                  .arg(tabla),
                              {s})
                .toLongLong();
        if (con_emitida)
            bd.Execute(QStringLiteral("UPDATE %1 SET [SerieE] = ?, [NumeroE] = ?, [Emitida] = ? WHERE [Numero] = ?")
                           .arg(tabla),
                       {s, siguiente, true, numero});
        else
            bd.Execute(QStringLiteral("UPDATE %1 SET [SerieE] = ?, [NumeroE] = ? WHERE [Numero] = ?").arg(tabla),
                       {s, siguiente, numero});
        tr.confirma();
        return true;
    } catch (const std::exception& e) {
        mensaje_debug(QString::fromUtf8(e.what()));
        return false;
    }
}

QString NumeroFacturaEmitida(qint32 numero, const QString& tipo, bool respaldo) {
    const QString propio = respaldo ? QString::number(numero) : QString();
    try {
        comprueba_tipo(tipo);
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [SerieE], [NumeroE] FROM %1 WHERE [Numero] = ?")
                .arg(cita_identificador(cabecera(tipo))),
            TipoRecordset::Dinamico, {numero});
        if (rs->Eof() || rs->valor(0).toString().isEmpty() || rs->valor(1).isNull()) return propio;
        return rs->valor(0).toString() + QStringLiteral(" - ") + rs->valor(1).toString();
    } catch (const std::exception&) {
        return propio;
    }
}

void GuardarHistoricoDocumento(qint32 numero, const QString& tipo, const QString& accion) {
    comprueba_tipo(tipo);
    BaseDatos& bd = base_datos_empresa();
    auto cab = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ?")
                                    .arg(cita_identificador(cabecera(tipo))),
                                TipoRecordset::Dinamico, {numero});
    if (cab->Eof()) return;
    const AmbitoEmpresa ambito;
    const double total = a_doble(total_documento(numero, tipo, ambito, QStringLiteral("Total"), false));
    const DefTabla hc = bd.definicion_tabla(QStringLiteral("Historico_Cabecera"));
    const DefTabla hl = bd.definicion_tabla(QStringLiteral("Historico_Lineas"));
    Transaccion tr(bd);
    auto h = bd.OpenRecordset(QStringLiteral("Historico_Cabecera"), TipoRecordset::Tabla);
    h->AddNew();
    h->fija(QStringLiteral("TipoDocumento"), tipo);
    h->fija(QStringLiteral("Usuario"), estado().UsuarioActual);
    h->fija(QStringLiteral("Accion"), accion);
    h->fija(QStringLiteral("fechaMod"), ahora());
    h->fija(QStringLiteral("Total"), total);
    static const QStringList propios = {QStringLiteral("ID"), QStringLiteral("TipoDocumento"),
                                        QStringLiteral("Usuario"), QStringLiteral("Accion"),
                                        QStringLiteral("fechaMod"), QStringLiteral("Total")};
    for (int i = 0; i < cab->Campos(); ++i) {
        const QString n = cab->Campo(i).Nombre;
        if (propios.contains(n, Qt::CaseInsensitive) || hc.posicion_campo(n) < 0) continue;
        h->fija(n, cab->valor(i));
    }
    h->Update();
    const qint64 id = bd.valor_consulta(QStringLiteral("SELECT MAX([ID]) FROM [Historico_Cabecera]")).toLongLong();
    auto lin = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ? ORDER BY [Linea]")
                                    .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
                                TipoRecordset::Dinamico, {numero});
    auto hlin = bd.OpenRecordset(QStringLiteral("Historico_Lineas"), TipoRecordset::Tabla);
    for (; !lin->Eof(); lin->MoveNext()) {
        hlin->AddNew();
        hlin->fija(QStringLiteral("IdCabecera"), id);
        for (int i = 0; i < lin->Campos(); ++i) {
            const QString n = lin->Campo(i).Nombre;
            if (n.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
                n.compare(QLatin1String("IdCabecera"), Qt::CaseInsensitive) == 0 || hl.posicion_campo(n) < 0)
                continue;
            hlin->fija(n, lin->valor(i));
        }
        hlin->Update();
    }
    tr.confirma();
}

QString SelloHashDocumento(const QString& tipo, qint32 numero, bool escribir) {
    const bool recibo = tipo == QLatin1String("Recibos de Clientes");
    if (!recibo && tipo != QLatin1String("Facturas de Venta") && tipo != QLatin1String("Albaranes de Venta"))
        return {};
    BaseDatos& bd = base_datos_empresa();
    const QString tabla = recibo ? tipo : cabecera(tipo);
    const QString clave = recibo ? campo_clave_tabla(tipo) : QStringLiteral("Numero");
    // Lines first: the header's seal ends with theirs.
    QStringList sellos_lineas;
    QString resultado = QStringLiteral("Emitida");
    auto revisa = [&](Recordset& rs, const QString& sello) {
        const QString guardado = rs.valor(QStringLiteral("hash")).toString();
        if (escribir) {
            rs.Edit();
            rs.fija(QStringLiteral("hash"), sello);
            rs.Update();
        } else if (resultado == QLatin1String("Emitida")) {
            if (guardado.isEmpty())
                resultado = QStringLiteral("NO Controlado");
            else if (guardado != sello)
                resultado = QStringLiteral("Modificada");
        }
    };
    Transaccion tr(bd);
    if (!recibo) {
        auto lin = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ? ORDER BY [Linea]")
                                        .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
                                    TipoRecordset::Dinamico, {numero});
        for (; !lin->Eof(); lin->MoveNext()) {
            const QString s = sello_fila(*lin);
            sellos_lineas << s;
            revisa(*lin, s);
        }
    }
    auto cab = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                    .arg(cita_identificador(tabla), cita_identificador(clave)),
                                TipoRecordset::Dinamico, {numero});
    if (!cab->Eof()) revisa(*cab, sello_fila(*cab, sellos_lineas.join(QString())));
    tr.confirma();
    return resultado;
}

}  // namespace tarnex
