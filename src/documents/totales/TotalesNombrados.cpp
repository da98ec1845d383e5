#include "documents/totales/TotalesNombrados.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <map>

namespace tarnex {

namespace {

// The plain number text of the named totals: "," decimals, no grouping, full precision.
QString texto_plano(double v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

bool mismo_simple(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
}

// texto_tasa of the few rates a company has, kept: the per-rate names are matched for every
// total of every document listed.
const QString& texto_tasa_conocida(double tasa) {
    thread_local QHash<quint64, QString> textos;
    quint64 bits = 0;
    std::memcpy(&bits, &tasa, sizeof bits);
    auto it = textos.constFind(bits);
    if (it != textos.constEnd()) return *it;
    if (textos.size() > 64) textos.clear();
    return *textos.insert(bits, texto_tasa(tasa));
}

struct ValorNombrado {
    double valor = 0;
    int tipo = formato::CincoDecimales;
    bool porcentaje = false;
};

ValorNombrado valor_por_nombre(const TotalesDocumento& t, const QString& nombre) {
    const EstadoPrograma& e = estado();
    const int dtd = e.DecTotalDocumento;
    const int eur = e.DecEuros;
    const bool sigaus = t.Sigaus;
    // Worked out only for the names that use them: most names are plain fields.
    auto porcentaje_retencion = [&t] { return por_formato(t.RetencionCabecera, formato::Descuento); };
    // With SIGAUS the header holds the levy, never a withholding.
    auto retenido = [&] {
        return sigaus ? 0 : por_formato(porcentaje_retencion() * t.SumaNeto / 100, e.MonedaPrincipal);
    };
    const double bruto_dto = t.SumaBruto - t.DtosLineales;
    constexpr int k7 = formato::CincoDecimales;
    constexpr int k6 = formato::SumasDocumento;

    if (nombre == QLatin1String("Suma Trabajos")) return {t.SumaTrabajos, k7};
    if (nombre == QLatin1String("Suma Materiales")) return {t.SumaMateriales, k7};
    if (nombre == QLatin1String("Importe Comision")) return {t.ImporteComision, k7};
    if (nombre == QLatin1String("Suma Bruto")) return {t.SumaBruto, k7};
    if (nombre == QLatin1String("Dtos. Lineales")) return {t.DtosLineales, k6};
    if (nombre == QLatin1String("Bruto menos Dto.Lin.")) return {bruto_dto, k7};
    if (nombre == QLatin1String("Dto. PP. Calculado"))
        return {bruto_dto != 0 ? t.ImporteDtoPP * 100 / bruto_dto : 0, k7, true};
    if (nombre == QLatin1String("Importe Dto. PP")) return {t.ImporteDtoPP, k6};
    if (nombre == QLatin1String("Suma Neto")) return {t.SumaNeto, k7};
    if (nombre == QLatin1String("Base Imponible")) return {t.BaseImponible, k7};
    if (nombre == QLatin1String("Importe IVA")) {
        double s = 0;
        for (int i = 1; i <= 5; ++i) s += redondea(t.CuotasIVA[i], eur);
        return {s, k6};
    }
    if (nombre == QLatin1String("Importe RE")) return {t.ImporteRE, k6};
    if (nombre == QLatin1String("Gastos")) return {t.ImporteGastos, k6};
    if (nombre == QLatin1String("Portes")) return {t.ImportePortes, k6};
    if (nombre == QLatin1String("% IRPF") || nombre == QLatin1String("Retencion") ||
        nombre == QLatin1String("% Retencion"))
        return {porcentaje_retencion(), k7, true};
    if (nombre == QLatin1String("Importe IRPF") || nombre == QLatin1String("Importe Retencion"))
        return {retenido(), k7};
    // Names built from the company's rates: the five bases, the five taxes, the five surcharges.
    auto primer_tramo = [](const double tipos[], double tasa) {
        for (int i = 1; i <= 5; ++i)
            if (mismo_simple(tipos[i], tasa)) return i;
        return 0;
    };
    // The first slot s whose "<prefijo><rate>%" is the name, or -1.
    auto tasa_nombrada = [&nombre](QLatin1String prefijo, const std::array<double, 5>& tasas) {
        if (!nombre.startsWith(prefijo) || !nombre.endsWith(QLatin1Char('%'))) return -1;
        const QStringView tasa = QStringView(nombre).mid(prefijo.size(), nombre.size() - prefijo.size() - 1);
        for (int s = 0; s < 5; ++s)
            if (tasa == texto_tasa_conocida(tasas[s])) return s;
        return -1;
    };
    if (const int s = tasa_nombrada(QLatin1String("Base "), e.TiposIVA); s >= 0) {
        const int i = primer_tramo(t.TiposIVA, e.TiposIVA[s]);
        return {i ? t.BasesIVA[i] : 0, k7};
    }
    if (const int s = tasa_nombrada(QLatin1String("IVA "), e.TiposIVA); s >= 0) {
        const int i = primer_tramo(t.TiposIVA, e.TiposIVA[s]);
        return {i ? t.CuotasIVA[i] : 0, k7};
    }
    if (const int s = tasa_nombrada(QLatin1String("RE "), e.TiposRE); s >= 0) {
        const int i = primer_tramo(t.TiposRE, e.TiposRE[s]);
        return {i ? t.CuotasRE[i] : 0, k7};
    }
    if (nombre == QLatin1String("Total")) {
        double s = 0;
        // Each base rounded, as printed: the total is then the sum of what the invoice shows.
        for (int i = 1; i <= 5; ++i) s += redondea(t.BasesIVA[i], dtd) + t.CuotasIVA[i] + t.CuotasRE[i];
        s += redondea(t.ImportePortes, dtd) + redondea(t.ImporteGastos, dtd);
        s += sigaus ? redondea(t.RetencionCabecera, dtd) : -redondea(retenido(), dtd);
        return {redondea(s, dtd), formato::TotalDocumento};
    }
    return {t.Total, k7};
}

const QStringList& tablas_importe() {
    static const QStringList t = {
        QStringLiteral("Recibos de Clientes"),    QStringLiteral("Cobros de Notas de Venta"),
        QStringLiteral("Pagos a Proveedores"),    QStringLiteral("Pagos de Notas de Compra"),
        QStringLiteral("Pagos a Representantes"), QStringLiteral("Pagos a Empleados"),
        QStringLiteral("Ingresos"),               QStringLiteral("Gastos"),
        QStringLiteral("Partes de Trabajo")};
    return t;
}

}  // namespace

QString texto_tasa(double tasa) {
    return formatea(QVariant(tasa));
}

// The first field of the table's first index in the open company, looked up once per file (and
// per thread: a long run's worker keeps its own).
QString campo_clave_tabla(const QString& tabla) {
    thread_local std::map<QString, QString> cache;
    BaseDatos& bd = base_datos_empresa();
    const QString clave = bd.Name() + QLatin1Char('|') + tabla;
    auto it = cache.find(clave);
    if (it != cache.end()) return it->second;
    const DefTabla def = bd.definicion_tabla(tabla);
    QString campo;
    if (!def.Indices.empty() && !def.Indices.front().Campos.isEmpty())
        campo = def.Indices.front().Campos.front();
    else if (!def.Campos.empty())
        campo = def.Campos.front().Nombre;
    cache[clave] = campo;
    return campo;
}

namespace {

double numero(const QVariant& v) {
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return a_doble(v.toString());
    const double d = v.toDouble();
    return std::isfinite(d) ? d : 0;
}

// Reads the row's amount (x) and currency (D) for the two amount readers.
bool lee_importe(qint32 clave, const QString& tabla, const AmbitoEmpresa& ambito, bool trabajo,
                 double& x, qint16& d) {
    x = 0;
    d = 0;
    if (!tablas_importe().contains(tabla)) return false;
    try {
        const QString campo = campo_clave_tabla(tabla);
        if (campo.isEmpty()) return true;
        auto rs = ambito.bd().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                                .arg(ambito.tabla(tabla), cita_identificador(campo)),
                                            TipoRecordset::Dinamico, {clave});
        if (rs->Eof()) return true;
        d = static_cast<qint16>(numero(rs->valor(QStringLiteral("Moneda"))));
        if (trabajo)
            x = por_formato(numero(rs->valor(QStringLiteral("Precio"))), d) *
                numero(rs->valor(QStringLiteral("Horas")));
        else
            x = por_formato(numero(rs->valor(QStringLiteral("Importe"))), d);
    } catch (const std::exception&) {
        // What was read stands.
    }
    return true;
}

QString en_moneda_principal(double x, qint16 d) {
    double v = 0;
    if (!a_moneda_principal(x, d, v)) return {};
    return formatea(v, estado().MonedaPrincipal);
}

}  // namespace

bool a_moneda_principal(double importe, qint16 moneda, double& convertido) {
    const EstadoPrograma& e = estado();
    switch (e.MonedaPrincipal) {
        case 1:
            convertido = moneda == 1 ? importe : importe * e.RelacionMonedas;
            return true;
        case 2:
            if (moneda != 1)
                convertido = importe;
            else
                convertido = e.RelacionMonedas != 0 ? importe / e.RelacionMonedas : 0;
            return true;
        default:
            return false;
    }
}

QString total_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito,
                        const QString& nombre, bool formateado) {
    return total_nombrado(calcula_totales_documento(numero, tipo, false, ambito), nombre, formateado);
}

QString total_nombrado(const TotalesDocumento& t, const QString& nombre, bool formateado) {
    const ValorNombrado v = valor_por_nombre(t, nombre);
    double valor = v.valor;
    if (!v.porcentaje) {
        if (!a_moneda_principal(v.valor, t.MonedaDocumento, valor)) return {};
        if (formateado && estado().MonedaPrincipal == 2 && t.MonedaDocumento != 1)
            valor = redondea(valor, estado().DecTotalDocumento);
    }
    return formateado ? formatea(valor, v.tipo) : texto_plano(valor);
}

QString comision_documento(qint32 numero, const QString& tipo, const AmbitoEmpresa& ambito) {
    const TotalesDocumento t = calcula_totales_documento(numero, tipo, false, ambito);
    return en_moneda_principal(t.ImporteComision, t.MonedaDocumento);
}

QString comision_documento(qint32 numero, const QString& tipo) {
    const AmbitoEmpresa ambito;
    return comision_documento(numero, tipo, ambito);
}

QString importe_en_moneda(qint32 clave, const QString& tabla, const AmbitoEmpresa& ambito) {
    double x = 0;
    qint16 d = 0;
    if (tabla == QLatin1String("Partes de Trabajo") ||
        !lee_importe(clave, tabla, ambito, false, x, d))
        return {};
    return en_moneda_principal(x, d);
}

QString importe_trabajo_en_moneda(qint32 clave, const QString& tabla,
                                  const AmbitoEmpresa& ambito) {
    double x = 0;
    qint16 d = 0;
    if (tabla != QLatin1String("Partes de Trabajo") || !lee_importe(clave, tabla, ambito, true, x, d))
        return {};
    return en_moneda_principal(x, d);
}

QString total_documento_por_clausula(qint32 numero, const QString& tipo, const QString& clausula,
                                     const QString& nombre, bool formateado) {
    try {
        const AmbitoEmpresa ambito(clausula);
        return total_documento(numero, tipo, ambito, nombre, formateado);
    } catch (const std::exception&) {
        return {};
    }
}

QString importe_en_moneda_por_clausula(qint32 clave, const QString& tabla,
                                       const QString& clausula) {
    try {
        const AmbitoEmpresa ambito(clausula);
        return importe_en_moneda(clave, tabla, ambito);
    } catch (const std::exception&) {
        return {};
    }
}

QString comision_documento_por_clausula(qint32 numero, const QString& tipo, const QString& clausula) {
    try {
        const AmbitoEmpresa ambito(clausula);
        return comision_documento(numero, tipo, ambito);
    } catch (const std::exception&) {
        return {};
    }
}

QString importe_trabajo_en_moneda_por_clausula(qint32 clave, const QString& tabla,
                                               const QString& clausula) {
    try {
        const AmbitoEmpresa ambito(clausula);
        return importe_trabajo_en_moneda(clave, tabla, ambito);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace tarnex
