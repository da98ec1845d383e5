#include "fiscal/facturae/LogicaFace.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "documents/servicio/ServicioDocumentos.h"

namespace tarnex {

QStringList campos_face() {
    return {QStringLiteral("EntidadPublica"),    QStringLiteral("OficinaContable"),
            QStringLiteral("OrganoGestor"),      QStringLiteral("UnidadTramitadora"),
            QStringLiteral("Organoproponente"),  QStringLiteral("ExpedienteFace"),
            QStringLiteral("OperacionFace"),     QStringLiteral("faceActPeriod"),
            QStringLiteral("facePeriodIni"),     QStringLiteral("facePeriodFin"),
            QStringLiteral("faceAdditionalInformation")};
}

void guarda_campo_face(qint32 numero, const QString& campo, const QVariant& valor) {
    // The field name comes from the list, never from what was typed.
    if (!campos_face().contains(campo))
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Campo no válido: ") + campo);
    ServicioDocumentos::marca(base_datos_empresa(), ServicioDocumentos::clase(documentos::FacturasVenta), numero,
                              {{campo, valor}});
}

QStringList columnas_organismos() {
    return {QStringLiteral("CentreCode"), QStringLiteral("Name"), QStringLiteral("Address"),
            QStringLiteral("PostCode"), QStringLiteral("Town"), QStringLiteral("Province"),
            QStringLiteral("CountryCode")};
}

std::optional<QStringList> busca_organismo(const QString& codigo) {
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT * FROM [ORGANISMOS] WHERE [CentreCode] = ?"), TipoRecordset::Dinamico, {codigo});
    if (rs->Eof()) return std::nullopt;
    QStringList r;
    for (const QString& c : columnas_organismos()) {
        const QVariant v = rs->valor(c);
        r << (v.isNull() ? QString() : v.toString());
    }
    return r;
}

void guarda_organismo(const QStringList& valores) {
    const QStringList c = columnas_organismos();
    if (valores.size() != c.size()) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Faltan datos del organismo"));
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    QVariantList v;
    for (const QString& s : valores) v << s;
    if (busca_organismo(valores[0])) {
        QVariantList p = v.mid(1);
        p << valores[0];
        bd.Execute(QStringLiteral("UPDATE [ORGANISMOS] SET [Name] = ?, [Address] = ?, [PostCode] = ?, [Town] = ?, "
                                  "[Province] = ?, [CountryCode] = ? WHERE [CentreCode] = ?"),
                   p);
    } else {
        bd.Execute(QStringLiteral("INSERT INTO [ORGANISMOS] ([CentreCode], [Name], [Address], [PostCode], [Town], "
                                  "[Province], [CountryCode]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   v);
    }
    tr.confirma();
}

QList<std::pair<QString, QString>> lista_organismos() {
    QList<std::pair<QString, QString>> r;
    auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT [CentreCode], [Name] FROM [ORGANISMOS]"),
                                                 TipoRecordset::Dinamico);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString codigo = rs->valor(0).toString();
        if (codigo.isEmpty() || codigo == QLatin1String("0")) continue;
        r.push_back({codigo, rs->valor(1).toString()});
    }
    return r;
}

}  // namespace tarnex
