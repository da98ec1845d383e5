#include "fiscal/verifactu/RegistroVerifactu.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/SelloFila.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/FacturasVigentes.h"
#include "fiscal/agencia/FacturaFiscal.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "core/platform/LibroSalidas.h"
#include "fiscal/verifactu/CadenaVerifactu.h"
#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"
#include "fiscal/verifactu/HuellaVerifactu.h"
#include "fiscal/verifactu/IdentidadSistema.h"
#include "fiscal/verifactu/QrVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tarnex {

namespace {

const QString Tabla = QStringLiteral("Registros VeriFactu");
const QString Pendiente = QStringLiteral("Pendiente");
const QString Incorrecto = QStringLiteral("Incorrecto");
const QString Alta = QStringLiteral("Alta");
const QString Anulacion = QStringLiteral("Anulacion");
const QString Tickets = QStringLiteral("Tickets de Venta");
const QString Rectificativas = QStringLiteral("Facturas Rectificativas de Venta");

// Member states of the European Union, whose sales of goods with no VAT are intra-community.
bool en_la_union(const QString& pais) {
    static const QStringList ue = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL", "GR", "FI", "FR", "HR", "HU",
                                   "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};
    return ue.contains(pais);
}

QString tasa(double t) {
    const double r = std::round(t * 100.0) / 100.0;
    return QString::number(r, 'f', 2);
}

// Each surcharge goes with its VAT rate.
bool recargo_de(double iva, double re) {
    struct Par {
        double iva, re;
    };
    static const Par pares[] = {{21, 5.2}, {10, 1.4}, {5, 0.62}, {4, 0.5}, {2, 0.26}, {0, 0.26}, {7.5, 1}};
    for (const Par& p : pares)
        if (std::abs(p.iva - iva) < 0.001 && std::abs(p.re - re) < 0.001) return true;
    return false;
}

QString numero_impreso(const QString& serie, const QString& numero) { return serie + QStringLiteral(" - ") + numero; }

// The invoice as a substitution leaves it: the rectified invoice's breakdown with the rectifying
// invoice's (its amounts already with the sign of a credit) added rate by rate, in exact money.
struct Sustitucion {
    std::vector<TipoDesgloseFiscal> desglose;
    double no_sujeto = 0, total = 0;
};

Sustitucion sustituida(const FacturaFiscal& original, const FacturaFiscal& rectificativa) {
    Sustitucion r;
    auto suma = [](double a, double b) { return (a_importe(a, 2) + a_importe(b, 2)).a_doble(); };
    r.desglose = original.desglose;
    for (const TipoDesgloseFiscal& t : rectificativa.desglose) {
        auto igual = [&](const TipoDesgloseFiscal& o) {
            return std::abs(o.tipo_iva - t.tipo_iva) < 0.001 && std::abs(o.tipo_re - t.tipo_re) < 0.001;
        };
        auto it = std::find_if(r.desglose.begin(), r.desglose.end(), igual);
        if (it == r.desglose.end()) {
            r.desglose.push_back(t);
            continue;
        }
        it->base = suma(it->base, t.base);
        it->cuota = suma(it->cuota, t.cuota);
        it->cuota_re = suma(it->cuota_re, t.cuota_re);
    }
    r.no_sujeto = suma(original.no_sujeto, rectificativa.no_sujeto);
    r.total = suma(original.total, rectificativa.total);
    return r;
}

// A view's bases (its not-subject amounts too), quotas and surcharges, in exact money.
struct Importes {
    Importe base, cuota, recargo;
    bool con_recargo = false;
};
Importes importes_de(const FacturaFiscal& f) {
    Importes r{a_importe(f.no_sujeto, 2), {}, {}, false};
    for (const TipoDesgloseFiscal& t : f.desglose) {
        r.base += a_importe(t.base, 2);
        r.cuota += a_importe(t.cuota, 2);
        r.recargo += a_importe(t.cuota_re, 2);
        r.con_recargo = r.con_recargo || t.tipo_re != 0 || t.cuota_re != 0;
    }
    return r;
}

const QStringList& causas_rectificacion() {
    static const QStringList c = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R4")};
    return c;
}

QString fecha_aeat(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

QString nombre_documento(const QString& tipo, qint32 numero, const QString& impreso = {}) {
    const ClaseDocumento* c = clase_documento(tipo);
    QString s = c ? c->palabras.singular : tipo;
    if (!s.isEmpty()) s[0] = s[0].toLower();
    return QStringLiteral("%1 nº %2%3").arg(s).arg(numero).arg(impreso.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(impreso));
}

SistemaVerifactu sistema_de(const TurnoCadenaVerifactu& turno, BaseDatos& bd) {
    const IdentidadSistema& i = identidad_sistema();
    SistemaVerifactu s;
    s.nombre_razon = i.nombre_razon_productor;
    s.nif = i.nif_productor;
    s.nombre_sistema = i.nombre_sistema;
    s.id_sistema = i.id_sistema;
    s.version = i.version;
    s.solo_verifactu = i.solo_verifactu;
    s.multi_ot = i.multi_ot;
    s.numero_instalacion = turno.instalacion();
    s.multiples_ot = varios_nif_en_instalacion(bd);
    return s;
}

std::optional<IdFacturaVerifactu> enlace(const std::optional<CabezaVerifactu>& c, QString& huella) {
    huella.clear();
    if (!c) return std::nullopt;
    huella = c->huella;
    return IdFacturaVerifactu{c->nif, c->num_serie, c->fecha};
}

QString cabecera(const QString& tipo) { return cita_identificador(QStringLiteral("Cabecera ") + tipo); }

// A ticket that names a client with a tax number.
std::optional<DestinatarioFiscal> cliente_de_ticket(BaseDatos& bd, qint32 numero) {
    if (!bd.definicion_tabla(QStringLiteral("Cabecera ") + Tickets).campo(QStringLiteral("Cliente"))) return std::nullopt;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT c.NIF, c.[Razon Social], c.PaisAlfa2 FROM %1 t JOIN Clientes c ON "
                                              "c.Codigo = t.Cliente WHERE t.Numero = ?")
                                   .arg(cabecera(Tickets)),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof()) return std::nullopt;
    DestinatarioFiscal d;
    d.nif = rs->valor(0).toString().remove(QLatin1Char('-')).remove(QLatin1Char(' ')).trimmed();
    d.nombre = rs->valor(1).toString().trimmed();
    const QString pais = rs->valor(2).toString().trimmed().toUpper();
    d.pais = pais.isEmpty() ? QStringLiteral("ES") : pais;
    if (d.nif.isEmpty()) return std::nullopt;
    return d;
}

// Inserts the record and seals its row, in the caller's transaction.
void guarda_registro(BaseDatos& bd, const QVariantList& valores) {
    bd.Execute(QStringLiteral("INSERT INTO [Registros VeriFactu] (Orden, Cadena, TipoDocumento, Numero, Operacion, "
                              "IDEmisorFactura, NumSerieFactura, FechaExpedicionFactura, TipoFactura, CuotaTotal, "
                              "ImporteTotal, Huella, HuellaAnterior, FechaHoraHusoGenRegistro, Subsanacion, "
                              "RechazoPrevio, Xml, Estado, Intentos, Incidencia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, 0, 0)"),
               valores);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Registros VeriFactu] WHERE Cadena = ? AND Orden = ?"),
                               TipoRecordset::Dinamico, {valores[1], valores[0]});
    if (rs->Eof()) throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("No se ha podido guardar el registro de VERI*FACTU"));
    const QString sello = sello_fila(*rs);
    const QVariant id = rs->valor(QStringLiteral("ID"));
    rs.reset();
    bd.Execute(QStringLiteral("UPDATE [Registros VeriFactu] SET hash = ? WHERE ID = ?"), {sello, id});
}

struct UltimoRegistro {
    QString operacion, estado;
};

std::optional<UltimoRegistro> ultimo_registro(BaseDatos& bd, const QString& tipo, qint32 numero,
                                              const QString& operacion = {}) {
    if (!bd.existe_tabla(Tabla)) return std::nullopt;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Operacion, Estado FROM [Registros VeriFactu] WHERE TipoDocumento = ? "
                                              "AND Numero = ?%1 ORDER BY Orden DESC, ID DESC LIMIT 1")
                                   .arg(operacion.isEmpty() ? QString() : QStringLiteral(" AND Operacion = ?")),
                               TipoRecordset::Dinamico,
                               operacion.isEmpty() ? QVariantList{tipo, numero} : QVariantList{tipo, numero, operacion});
    if (rs->Eof()) return std::nullopt;
    return UltimoRegistro{rs->valor(0).toString(), rs->valor(1).toString()};
}

}  // namespace

RegistroAltaVerifactu alta_de_factura(const FacturaFiscal& f, const QString& descripcion_empresa, QString* rechazo,
                                      const FacturaFiscal* factura_rectificada,
                                      const std::vector<CorreccionAnterior>& anteriores) {
    RegistroAltaVerifactu r;
    auto no = [&](const QString& m) {
        if (rechazo && rechazo->isEmpty()) *rechazo = m;
    };
    r.id = {f.emisor_nif.toUpper(), numero_impreso(f.serie, f.numero_emitido), fecha_aeat(f.fecha)};
    r.nombre_emisor = f.emisor_nombre;
    // The invoice's own text, else the company's, never empty.
    r.descripcion = f.descripcion.trimmed();
    const bool texto_propio = !r.descripcion.isEmpty() && !r.descripcion.startsWith(QStringLiteral("Factura ")) &&
                              !r.descripcion.startsWith(QStringLiteral("Ticket "));
    if (!texto_propio) r.descripcion = descripcion_empresa.isEmpty() ? descripcion_operacion_predeterminada() : descripcion_empresa;

    const bool ticket = f.tipo == Tickets;
    // The amounts the breakdown declares: the invoice's own, or under a substitution the rectified
    // invoice as corrected by this one.
    const std::vector<TipoDesgloseFiscal>* tramos = &f.desglose;
    double no_sujeto = f.no_sujeto, total = f.total;
    Sustitucion corregida;
    if (f.rectificada) {
        if (f.simplificada) {
            r.tipo_factura = QStringLiteral("R5");
        } else if (causas_rectificacion().contains(f.causa_rectificacion)) {
            r.tipo_factura = f.causa_rectificacion;
        } else {
            r.tipo_factura = QStringLiteral("R1");
            no(QStringLiteral("TipoFactura: la causa de la rectificación guardada («%1») no es ninguna de R1, R2, R3 o R4.")
                   .arg(f.causa_rectificacion));
        }
        r.rectificadas << IdFacturaVerifactu{r.id.nif, numero_impreso(f.rectificada->serie, f.rectificada->numero),
                                             fecha_aeat(f.rectificada->fecha)};
        if (f.tipo_rectificacion == QLatin1String("S")) {
            r.tipo_rectificativa = QStringLiteral("S");
            if (!factura_rectificada) {
                no(QStringLiteral("ImporteRectificacion: una rectificación por sustitución declara los importes de la "
                                  "factura rectificada (%1), y no se conocen.")
                       .arg(r.rectificadas.first().num_serie));
            } else {
                // What the rectified invoice stood at before this one: its bases (not-subject
                // amounts too, as its breakdown lines carry them), quotas and surcharges as the
                // corrections issued before left them.
                const Importes propios = importes_de(*factura_rectificada);
                bool con_recargo = propios.con_recargo;
                std::vector<CorreccionImporte> bases, cuotas, recargos;
                for (const CorreccionAnterior& a : anteriores) {
                    // A correction's view carries a credit's sign; the arithmetic takes it as stored.
                    const Importes x = importes_de(a.vista);
                    bases.push_back({-x.base, a.sustitucion});
                    cuotas.push_back({-x.cuota, a.sustitucion});
                    recargos.push_back({-x.recargo, a.sustitucion});
                    con_recargo = con_recargo || x.con_recargo;
                }
                r.base_rectificada = texto_decimal(importe_corregido(propios.base, bases), 2, QLatin1Char('.'));
                r.cuota_rectificada = texto_decimal(importe_corregido(propios.cuota, cuotas), 2, QLatin1Char('.'));
                if (con_recargo)
                    r.cuota_recargo_rectificado =
                        texto_decimal(importe_corregido(propios.recargo, recargos), 2, QLatin1Char('.'));
                corregida = sustituida(*factura_rectificada, f);
                tramos = &corregida.desglose;
                no_sujeto = corregida.no_sujeto;
                total = corregida.total;
            }
        } else if (f.tipo_rectificacion == QLatin1String("I")) {
            r.tipo_rectificativa = QStringLiteral("I");
        } else {
            r.tipo_rectificativa = QStringLiteral("I");
            no(QStringLiteral("TipoRectificativa: el tipo de rectificación guardado («%1») no es ni por diferencias ni "
                              "por sustitución.")
                   .arg(f.tipo_rectificacion));
        }
    } else if (ticket) {
        r.tipo_factura = f.destinatario ? QStringLiteral("F1") : QStringLiteral("F2");
        r.simplificada_7273 = f.destinatario.has_value();
    } else {
        r.tipo_factura = QStringLiteral("F1");
    }
    const bool sin_destinatario = r.tipo_factura == QLatin1String("F2") || r.tipo_factura == QLatin1String("R5");
    if (!sin_destinatario) {
        if (!f.destinatario) {
            no(QStringLiteral("Destinatarios: una factura completa (%1) debe identificar a su cliente con su NIF, y no lo "
                              "tiene.")
                   .arg(r.tipo_factura));
        } else {
            DestinatarioVerifactu d;
            d.nombre = f.destinatario->nombre;
            if (f.destinatario->es_espanol()) {
                d.nif = f.destinatario->nif.toUpper();
            } else {
                d.pais = f.destinatario->pais;
                d.tipo_id = f.destinatario->tipo_id.isEmpty() ? QStringLiteral("02") : f.destinatario->tipo_id;
                d.id = f.destinatario->nif;
                // With a VAT number the country goes in the number itself.
                if (d.tipo_id == QLatin1String("02")) d.pais.clear();
                if (d.tipo_id == QLatin1String("02") && !d.id.startsWith(f.destinatario->pais))
                    d.id = f.destinatario->pais + d.id;
            }
            r.destinatario = d;
        }
    }

    const bool extranjero = f.destinatario && !f.destinatario->es_espanol();
    const QString pais = f.destinatario ? f.destinatario->pais : QString();
    // Added up in exact money, each quota as the record writes it.
    Importe cuota_total;
    for (const TipoDesgloseFiscal& t : *tramos) {
        DetalleVerifactu d;
        d.clave_regimen = f.clave_regimen.isEmpty() ? QStringLiteral("01") : f.clave_regimen;
        d.base = importe_verifactu(t.base);
        if (f.inversion_sujeto_pasivo) {
            // The recipient pays the tax: an invoice that charges it too cannot be qualified.
            if (t.tipo_iva != 0 || t.cuota != 0 || t.cuota_re != 0) {
                no(QStringLiteral("CalificacionOperacion: la factura es de inversión del sujeto pasivo pero lleva IVA del "
                                  "%1 %; no tiene calificación posible.")
                       .arg(tasa(t.tipo_iva)));
            }
            if (sin_destinatario) no(QStringLiteral("CalificacionOperacion: un ticket no puede ser de inversión del sujeto pasivo."));
            d.calificacion = QStringLiteral("S2");
            d.tipo = tasa(0);
            d.cuota = importe_verifactu(0);
        } else if (extranjero && t.tipo_iva == 0 && t.cuota == 0) {
            // A sale abroad with no VAT: to the Union, an exempt delivery; elsewhere, an export.
            d.exenta = en_la_union(pais) ? QStringLiteral("E5") : QStringLiteral("E2");
            if (!en_la_union(pais)) d.clave_regimen = QStringLiteral("02");
        } else {
            d.calificacion = QStringLiteral("S1");
            d.tipo = tasa(t.tipo_iva);
            d.cuota = importe_verifactu(t.cuota);
            if (t.tipo_re != 0 || t.cuota_re != 0) {
                if (!recargo_de(t.tipo_iva, t.tipo_re))
                    no(QStringLiteral("TipoRecargoEquivalencia: un recargo del %1 % no corresponde al IVA del %2 %.")
                           .arg(tasa(t.tipo_re), tasa(t.tipo_iva)));
                d.tipo_re = tasa(t.tipo_re);
                d.cuota_re = importe_verifactu(t.cuota_re);
                cuota_total += a_importe(t.cuota_re, 2);
            }
            cuota_total += a_importe(t.cuota, 2);
        }
        r.desglose << d;
    }
    if (std::round(no_sujeto * 100) != 0 || r.desglose.isEmpty()) {
        DetalleVerifactu d;
        if (r.desglose.isEmpty() && std::round(no_sujeto * 100) == 0) {
            // Nothing to declare but the invoice itself: a subject line at nought.
            d.clave_regimen = QStringLiteral("01");
            d.calificacion = QStringLiteral("S1");
            d.tipo = tasa(0);
            d.base = importe_verifactu(0);
            d.cuota = importe_verifactu(0);
        } else {
            d.clave_regimen = f.clave_regimen.isEmpty() ? QStringLiteral("01") : f.clave_regimen;
            d.calificacion = QStringLiteral("N1");
            d.base = importe_verifactu(no_sujeto);
        }
        r.desglose << d;
    }
    // The breakdown's own figures: quotas and surcharges, and the total before withholding.
    r.cuota_total = texto_decimal(cuota_total, 2, QLatin1Char('.'));
    r.importe_total = importe_verifactu(total);
    if (r.tipo_factura == QLatin1String("F2") && std::abs(f.total) > 3000.0 + 1e-9)
        no(QStringLiteral("ImporteTotal: un ticket (factura simplificada) no puede pasar de 3.000,00 €, y este suma %1 €. "
                          "Haga una factura completa a nombre del cliente.")
               .arg(r.importe_total));
    return r;
}

QString rechazo_alta_verifactu(const RegistroAltaVerifactu& r, const QString& documento) {
    static const QRegularExpression prohibidos(QStringLiteral("[<>\"'=]"));
    static const QRegularExpression importe(QStringLiteral("^[+-]?\\d{1,12}(\\.\\d{0,2})?$"));
    auto motivo = [&](const QString& m) {
        return QStringLiteral("No se puede emitir la %1 con VERI*FACTU: %2\nNo se ha emitido.").arg(documento, m);
    };
    struct Texto {
        const char* campo;
        QString valor;
        int largo;
    };
    QList<Texto> textos = {{"NumSerieFactura", r.id.num_serie, 60},
                           {"NombreRazonEmisor", r.nombre_emisor, 120},
                           {"DescripcionOperacion", r.descripcion, 500}};
    if (r.destinatario) {
        textos << Texto{"NombreRazon (destinatario)", r.destinatario->nombre, 120};
        if (!r.destinatario->id.isEmpty()) textos << Texto{"ID (destinatario)", r.destinatario->id, 20};
    }
    for (const Texto& t : textos) {
        const QString campo = QString::fromLatin1(t.campo);
        if (t.valor.trimmed().isEmpty()) return motivo(QStringLiteral("%1 está vacío.").arg(campo));
        if (t.valor.size() > t.largo)
            return motivo(QStringLiteral("%1 tiene %2 caracteres y no puede pasar de %3 («%4»).")
                              .arg(campo)
                              .arg(t.valor.size())
                              .arg(t.largo)
                              .arg(t.valor.left(40)));
        const QRegularExpressionMatch m = prohibidos.match(t.valor);
        if (m.hasMatch())
            return motivo(QStringLiteral("%1 lleva el carácter %2, que Hacienda no admite (< > \" ' =): «%3».")
                              .arg(campo, m.captured(0), t.valor.left(60)));
    }
    if (!nif_correcto(r.id.nif))
        return motivo(QStringLiteral("IDEmisorFactura: el NIF de la empresa (%1) no es correcto.").arg(r.id.nif));
    if (r.destinatario && !r.destinatario->nif.isEmpty()) {
        if (r.destinatario->nif.size() != 9)
            return motivo(QStringLiteral("NIF (destinatario): el NIF del cliente (%1) debe tener 9 caracteres.").arg(r.destinatario->nif));
        if (r.destinatario->nif == r.id.nif)
            return motivo(QStringLiteral("NIF (destinatario): el NIF del cliente es el de la propia empresa."));
    }
    if (r.desglose.size() > 12)
        return motivo(QStringLiteral("Desglose: tiene %1 líneas de impuestos y Hacienda admite 12 como mucho.").arg(r.desglose.size()));
    const QDate fecha = QDate::fromString(r.id.fecha, QStringLiteral("dd-MM-yyyy"));
    if (!fecha.isValid()) return motivo(QStringLiteral("FechaExpedicionFactura: la factura no tiene fecha."));
    if (fecha > hoy())
        return motivo(QStringLiteral("FechaExpedicionFactura: la fecha de la factura (%1) es posterior a hoy.")
                          .arg(fecha.toString(QStringLiteral("dd/MM/yyyy"))));
    if (fecha < QDate(2024, 10, 28))
        return motivo(QStringLiteral("FechaExpedicionFactura: Hacienda no admite facturas anteriores al 28/10/2024 (%1).")
                          .arg(fecha.toString(QStringLiteral("dd/MM/yyyy"))));
    QList<std::pair<QString, QString>> importes = {{QStringLiteral("CuotaTotal"), r.cuota_total},
                                                   {QStringLiteral("ImporteTotal"), r.importe_total}};
    if (r.tipo_rectificativa == QLatin1String("S")) {
        importes << std::pair{QStringLiteral("BaseRectificada"), r.base_rectificada}
                 << std::pair{QStringLiteral("CuotaRectificada"), r.cuota_rectificada};
        if (!r.cuota_recargo_rectificado.isEmpty())
            importes << std::pair{QStringLiteral("CuotaRecargoRectificado"), r.cuota_recargo_rectificado};
    }
    for (const DetalleVerifactu& d : r.desglose) {
        importes << std::pair{QStringLiteral("BaseImponibleOimporteNoSujeto"), d.base};
        if (!d.cuota.isEmpty()) importes << std::pair{QStringLiteral("CuotaRepercutida"), d.cuota};
        if (!d.cuota_re.isEmpty()) importes << std::pair{QStringLiteral("CuotaRecargoEquivalencia"), d.cuota_re};
    }
    for (const auto& [campo, valor] : importes)
        if (!importe.match(valor).hasMatch())
            return motivo(QStringLiteral("%1: el importe %2 pasa de las 12 cifras enteras que admite Hacienda.").arg(campo, valor));
    return {};
}

namespace {

// What the user can do when the chain holds the number for another invoice of company
// file `dada_en`: issued again, the document takes the series' next free number.
QString que_hacer_numero_dado(const QString& dada_en, BaseDatos& bd) {
    const QString nombre = QFileInfo(dada_en).fileName();
    const bool propia = QFileInfo(dada_en).absoluteFilePath() == QFileInfo(bd.Name()).absoluteFilePath();
    return (propia ? QStringLiteral("Esta empresa (%1) no guarda ya esa factura, pero su registro sigue en la cadena. ")
                   : QStringLiteral("La dio la empresa %1 mientras se emitía esta. "))
               .arg(nombre) +
           QStringLiteral("Vuelva a emitir la factura: tomará el número siguiente libre de la serie.");
}

// A rectifying invoice whose rectified invoice is not issued: its record cannot name it.
QString rectificada_sin_emitir(BaseDatos& bd, const QString& tipo, qint32 numero) {
    if (tipo != Rectificativas) return {};
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT o.Numero, o.SerieE FROM %1 r LEFT JOIN [Cabecera Facturas de Venta] o "
                                              "ON o.Numero = r.facOriginal WHERE r.Numero = ?")
                                   .arg(cabecera(Rectificativas)),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof() || !rs->valor(1).toString().trimmed().isEmpty()) return {};
    const QVariant original = rs->valor(0);
    return QStringLiteral("No se puede emitir la %1 con VERI*FACTU: FacturasRectificadas: la factura rectificada%2 no "
                          "está emitida, y el registro debe identificarla con su serie y número.\nNo se ha emitido.")
        .arg(nombre_documento(tipo, numero),
             original.isNull() ? QString() : QStringLiteral(" nº %1").arg(original.toInt()));
}

// The corrections of the invoice `factura` that count and were issued before the rectifying invoice
// `numero` in their order (the documents' one routine), each as its record declared it: what the
// invoice stood at before `numero` is its own amounts as they left them.
std::vector<CorreccionAnterior> correcciones_anteriores(BaseDatos& bd, qint32 factura, qint32 numero) {
    std::vector<CorreccionAnterior> r;
    for (const AbonoDeFactura& a :
         correcciones_vigentes(bd, ServicioDocumentos::clase(QStringLiteral("Facturas de Venta")), factura)) {
        if (a.numero == numero) break;
        const QVariant serie =
            bd.valor_consulta(QStringLiteral("SELECT SerieE FROM %1 WHERE Numero = ?").arg(cabecera(Rectificativas)), {a.numero});
        if (serie.toString().trimmed().isEmpty()) continue;  // a draft was never declared
        r.push_back({carga_factura_fiscal(bd, Rectificativas, a.numero), a.sustitucion});
    }
    return r;
}

// The alta the document `tipo` `numero` declares, from its fiscal view: a ticket's client, and for
// a substitution the rectified invoice's amounts, from its own breakdown, as the corrections of it
// issued before this one left them.
RegistroAltaVerifactu alta_de_documento(BaseDatos& bd, const QString& tipo, qint32 numero, const QString& descripcion,
                                        QString* rechazo) {
    const FacturaFiscal f = carga_factura_fiscal(bd, tipo, numero);
    FacturaFiscal vista = f;
    if (tipo == Tickets) vista.destinatario = cliente_de_ticket(bd, numero);
    std::optional<FacturaFiscal> original;
    std::vector<CorreccionAnterior> anteriores;
    if (f.rectificada && f.tipo_rectificacion == QLatin1String("S") && f.rectificada->documento != 0) {
        original = carga_factura_fiscal(bd, QStringLiteral("Facturas de Venta"), f.rectificada->documento);
        anteriores = correcciones_anteriores(bd, f.rectificada->documento, numero);
    }
    return alta_de_factura(vista, descripcion, rechazo, original ? &*original : nullptr, anteriores);
}

// The alta of `tipo` `numero` at the chain's head, with the marks of a correction when given,
// stored in the caller's transaction; why it cannot be made, or empty.
QString alta_en_cabeza(BaseDatos& bd, const QString& tipo, qint32 numero, const QString& subsanacion,
                       const QString& rechazo_previo) {
    const bool pre = LeerConfiguracion(QStringLiteral("VeriFactu"), QStringLiteral("Pre"), {}).trimmed() == QLatin1String("1");
    const QString descripcion = LeerConfiguracion(QStringLiteral("VeriFactu"), QStringLiteral("DescripcionOperacion"), {}).trimmed();
    Transaccion t(bd);
    if (const QString m = rectificada_sin_emitir(bd, tipo, numero); !m.isEmpty()) return m;
    QString rechazo;
    RegistroAltaVerifactu r = alta_de_documento(bd, tipo, numero, descripcion, &rechazo);
    r.subsanacion = subsanacion;
    r.rechazo_previo = rechazo_previo;
    const QString documento = nombre_documento(tipo, numero, r.id.num_serie);
    if (!rechazo.isEmpty())
        return QStringLiteral("No se puede emitir la %1 con VERI*FACTU: %2\nNo se ha emitido.").arg(documento, rechazo);
    if (const QString m = rechazo_alta_verifactu(r, documento); !m.isEmpty()) return m;

    // The issuer's chain is held from its head's read to the commit.
    pausa_verifactu("turno");
    auto turno = std::make_shared<TurnoCadenaVerifactu>(r.id.nif, bd);
    pausa_verifactu("cabeza");
    // Read with the chain held: a number another file (or this one before a restore) gave is
    // never declared for a second invoice.
    QString dada_en;
    if (const QString otra = turno->numero_ya_dado(r.id.num_serie, r.id.fecha, tipo, numero, bd, &dada_en); !otra.isEmpty())
        return QStringLiteral("No se puede emitir la %1 con VERI*FACTU: el número %2 ya se dio a otra factura (%3), "
                              "cuyo registro guarda el encadenamiento de la instalación. Darlo de nuevo declararía a "
                              "Hacienda dos facturas con el mismo número.\n%4\nNo se ha emitido.")
            .arg(documento, r.id.num_serie, otra, que_hacer_numero_dado(dada_en, bd));
    r.anterior = enlace(turno->cabeza(), r.huella_anterior);
    r.sistema = sistema_de(*turno, bd);
    r.fecha_hora_huso = fecha_hora_huso_verifactu(ahora());
    r.huella = huella_alta_verifactu(r.id.nif, r.id.num_serie, r.id.fecha, r.tipo_factura, r.cuota_total, r.importe_total,
                                     r.huella_anterior, r.fecha_hora_huso);
    const QByteArray xml = xml_registro_alta(r);
    if (const QString e = errores_esquema_verifactu(xml, r.id.nif, r.nombre_emisor); !e.isEmpty())
        return QStringLiteral("No se puede emitir la %1 con VERI*FACTU: su registro no cumple el esquema de Hacienda.\n%2\n"
                              "No se ha emitido.")
            .arg(documento, e);
    const qint64 orden = turno->cabeza() ? turno->cabeza()->orden + 1 : 1;
    const QString cadena = clave_cadena_verifactu(r.id.nif, turno->instalacion());
    guarda_registro(bd, {orden, cadena, tipo, numero, Alta, r.id.nif, r.id.num_serie, r.id.fecha, r.tipo_factura,
                         r.cuota_total, r.importe_total, r.huella, r.huella_anterior, r.fecha_hora_huso, subsanacion,
                         rechazo_previo, QString::fromUtf8(xml), Pendiente});
    ServicioDocumentos::marca(bd, ServicioDocumentos::clase(tipo), numero,
                              {{QStringLiteral("QrVerifactu"),
                                url_qr_verifactu(r.id.nif, r.id.num_serie, r.id.fecha, r.importe_total, pre)},
                               {QStringLiteral("EstadoVerifactu"), Pendiente}});
    turno->propone({orden, r.id.nif, r.id.num_serie, r.id.fecha, r.huella});
    pausa_verifactu("registro");
    // Known where a restore of the company file does not reach, with its invoice whole, in the
    // issue's own commit: both files land together or neither does.
    {
        Libro libro(bd);
        anota_registro_salido(libro, cadena, orden);
    }
    pausa_verifactu("salidas");
    bd.tras_confirmar([] { pausa_verifactu("confirmado"); });
    t.confirma();
    return {};
}

}  // namespace

bool importes_alta_verifactu(BaseDatos& bd, const QString& tipo, qint32 numero, QString* cuota, QString* importe,
                             QString* tipo_factura, QString* rechazo) {
    QString no;
    try {
        const RegistroAltaVerifactu r = alta_de_documento(bd, tipo, numero, {}, &no);
        if (no.isEmpty()) {
            if (cuota) *cuota = r.cuota_total;
            if (importe) *importe = r.importe_total;
            if (tipo_factura) *tipo_factura = r.tipo_factura;
            return true;
        }
    } catch (const std::exception& e) {
        no = QString::fromUtf8(e.what());
    }
    if (rechazo) *rechazo = no;
    return false;
}

QString registra_alta_verifactu(BaseDatos& bd, const QString& tipo, qint32 numero) {
    // Only what the record needs: the certificate's secret is the sender's to read.
    if (!verifactu_activo()) return {};
    if (ultimo_registro(bd, tipo, numero, Alta)) return {};
    // A file nothing vouches for gives no number the AEAT may hold for another invoice.
    const QString serie = bd.valor_consulta(QStringLiteral("SELECT SerieE FROM %1 WHERE Numero = ?").arg(cabecera(tipo)), {numero})
                              .toString()
                              .trimmed();
    if (const QString espera = espera_consulta_salidas(bd, serie); !espera.isEmpty()) return espera;
    return alta_en_cabeza(bd, tipo, numero, {}, {});
}

qint64 registra_correccion_verifactu(const QString& tipo, qint32 numero, const QString& operacion,
                                     const QString& subsanacion, const QString& rechazo_previo) {
    if (!verifactu_activo())
        throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("La empresa no declara sus facturas a VERI*FACTU."));
    if (operacion == Anulacion) {
        (void)anula_verifactu(tipo, numero);
    } else {
        BaseDatos& bd = base_datos_empresa();
        Transaccion t(bd);
        if (const QString m = alta_en_cabeza(bd, tipo, numero, subsanacion, rechazo_previo); !m.isEmpty())
            throw ErrorTarnex(ErrorRegistroVerifactu, m);
        t.confirma();
    }
    return base_datos_empresa()
        .valor_consulta(QStringLiteral("SELECT MAX(ID) FROM [Registros VeriFactu] WHERE TipoDocumento = ? AND Numero = ?"),
                        {tipo, numero})
        .toLongLong();
}

namespace {

// What the file knows of the AEAT's record of the document's invoice, for its cancellation.
struct AltaAnulable {
    IdFacturaVerifactu id;
    // The AEAT holds an alta of it from this installation, or will before the cancellation: one it
    // took (a refused correction leaves the earlier one held), or one still to go or gone without
    // an answer, which goes first in chain order. Refused ones and those that never went for not
    // being the program's own leave nothing there.
    bool en_aeat = false;
    // The AEAT holds another invoice under its number and date (its alta was refused as such).
    bool otra_en_aeat = false;
    QStringList huellas;   // of the document's records
};

std::optional<AltaAnulable> alta_anulable(BaseDatos& bd, const QString& tipo, qint32 numero) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT IDEmisorFactura, NumSerieFactura, FechaExpedicionFactura, Estado, Codigo "
                                              "FROM [Registros VeriFactu] WHERE TipoDocumento = ? AND Numero = ? AND "
                                              "Operacion = 'Alta' ORDER BY Orden DESC LIMIT 1"),
                               TipoRecordset::Dinamico, {tipo, numero});
    if (rs->Eof()) return std::nullopt;
    AltaAnulable a;
    a.id = {rs->valor(0).toString(), rs->valor(1).toString(), rs->valor(2).toString()};
    a.otra_en_aeat = rs->valor(3).toString() == Incorrecto && rs->valor(4).toString().trimmed() == QLatin1String("3000");
    rs.reset();
    a.en_aeat = bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Registros VeriFactu] WHERE TipoDocumento = ? AND Numero = ? "
                                                 "AND Operacion = 'Alta' AND Estado IN (?, ?, ?, ?, ?)"),
                                  {tipo, numero, QStringLiteral("Correcto"), QStringLiteral("AceptadoConErrores"),
                                   QStringLiteral("Duplicado"), Pendiente, QStringLiteral("Enviando")})
                    .toInt() > 0;
    bd.recorre_consulta(QStringLiteral("SELECT Huella FROM [Registros VeriFactu] WHERE TipoDocumento = ? AND Numero = ?"),
                        {tipo, numero}, [&](std::vector<QVariant>& f) { a.huellas << f[0].toString().trimmed(); });
    return a;
}

QString texto_otra_en_aeat(const QString& documento, const IdFacturaVerifactu& id) {
    return QStringLiteral("No se puede anular la %1 en VERI*FACTU: la AEAT tiene otra factura con el número %2 y fecha %3 "
                          "(de otro equipo, de otra instalación del programa o de antes de la copia de este fichero), y "
                          "ningún registro de esta. Una anulación nombra la factura solo por su número y fecha: anularía "
                          "aquella.")
        .arg(documento, id.num_serie, id.fecha);
}

}  // namespace

QString anula_verifactu(const QString& tipo, qint32 numero) {
    if (!verifactu_activo())
        throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("La empresa no declara sus facturas a VERI*FACTU."));
    BaseDatos& bd = base_datos_empresa();
    // A file nothing vouches for cannot know whose invoice the AEAT holds under the number.
    if (const QString espera = espera_consulta_salidas(bd, {}); !espera.isEmpty())
        throw ErrorTarnex(ErrorRegistroVerifactu, espera);
    std::optional<AltaAnulable> antes = alta_anulable(bd, tipo, numero);
    if (!antes)
        throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("La %1 no tiene registro de VERI*FACTU: no hay nada que anular.")
                                                      .arg(nombre_documento(tipo, numero)));
    const QString documento = nombre_documento(tipo, numero, antes->id.num_serie);
    if (antes->otra_en_aeat) throw ErrorTarnex(ErrorAnulacionAjena, texto_otra_en_aeat(documento, antes->id));
    // No alta of it is held: the cancellation names it with SinRegistroPrevio, which the AEAT
    // would apply to any invoice it holds under that number. Asked first, with the file free.
    bool tenida = false;
    if (!antes->en_aeat && !ServicioDocumentos::anulada(bd, ServicioDocumentos::clase(tipo), numero)) {
        const TenidoAeat t = que_tiene_la_aeat({antes->id.nif, antes->id.num_serie, antes->id.fecha}, antes->huellas);
        if (t.que == TenidoAeat::Que::Otra) throw ErrorTarnex(ErrorAnulacionAjena, texto_otra_en_aeat(documento, antes->id));
        if (t.que == TenidoAeat::Que::NoSePudo)
            throw ErrorTarnex(ErrorRegistroVerifactu,
                              QStringLiteral("No se puede anular la %1 en VERI*FACTU ahora: la AEAT no tiene ningún registro "
                                             "suyo aceptado, y antes de anularla hay que preguntarle si tiene otra factura con "
                                             "el número %2 y fecha %3, que la anulación anularía. No se ha podido preguntar: "
                                             "%4. Inténtelo de nuevo más tarde.")
                                  .arg(documento, antes->id.num_serie, antes->id.fecha, t.motivo));
        tenida = t.que == TenidoAeat::Que::Esta;
    }
    Transaccion t(bd);
    // Read with the file held, before any record is made: a credited invoice is not cancelled.
    if (const QString no = ServicioDocumentos::motivo_no_anulable(bd, ServicioDocumentos::clase(tipo), numero); !no.isEmpty())
        throw ErrorRechazo(ErrorNoAnulable, no);
    const std::optional<AltaAnulable> a = alta_anulable(bd, tipo, numero);
    if (!a) throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("La %1 no tiene registro de VERI*FACTU: no hay nada que anular.")
                                                          .arg(nombre_documento(tipo, numero)));
    if (a->otra_en_aeat) throw ErrorRechazo(ErrorAnulacionAjena, texto_otra_en_aeat(documento, a->id));
    const IdFacturaVerifactu id = a->id;
    const std::optional<UltimoRegistro> anulacion = ultimo_registro(bd, tipo, numero, Anulacion);
    // A cancellation that never went (kept from going for naming no invoice of this
    // installation) cancelled nothing.
    const bool anulacion_viva = anulacion && anulacion->estado != Incorrecto && anulacion->estado != QLatin1String("Invalido");
    // Cancelled with no record of this file: the AEAT holds it cancelled (its question said so).
    if (anulacion_viva || (!anulacion && ServicioDocumentos::anulada(bd, ServicioDocumentos::clase(tipo), numero)))
        throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("La %1 ya está anulada en VERI*FACTU.").arg(documento));
    // Another workstation's record of it changed what the AEAT was asked about: asked again.
    if (!a->en_aeat && antes->en_aeat)
        throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("El registro de la %1 ha cambiado mientras se anulaba: "
                                                                 "inténtelo de nuevo.")
                                                      .arg(documento));
    RegistroAnulacionVerifactu r;
    r.id = id;
    // Hacienda holds nothing of it (asked just now): the AEAT's table asks SinRegistroPrevio.
    r.sin_registro_previo = !a->en_aeat && !tenida;
    // An earlier cancellation was refused.
    r.rechazo_previo = anulacion && anulacion->estado == Incorrecto;
    auto turno = std::make_shared<TurnoCadenaVerifactu>(id.nif, bd);
    r.anterior = enlace(turno->cabeza(), r.huella_anterior);
    r.sistema = sistema_de(*turno, bd);
    r.fecha_hora_huso = fecha_hora_huso_verifactu(ahora());
    r.huella = huella_anulacion_verifactu(id.nif, id.num_serie, id.fecha, r.huella_anterior, r.fecha_hora_huso);
    const QByteArray xml = xml_registro_anulacion(r);
    QString nombre;
    {
        auto e = bd.OpenRecordset(QStringLiteral("SELECT [Razon Social] FROM [Datos Empresa]"));
        if (!e->Eof()) nombre = e->valor(0).toString().trimmed();
    }
    if (const QString e = errores_esquema_verifactu(xml, id.nif, nombre.isEmpty() ? id.nif : nombre); !e.isEmpty())
        throw ErrorTarnex(ErrorRegistroVerifactu,
                          QStringLiteral("El registro de anulación no cumple el esquema de Hacienda:\n%1").arg(e));
    const qint64 orden = turno->cabeza() ? turno->cabeza()->orden + 1 : 1;
    const QString cadena = clave_cadena_verifactu(id.nif, turno->instalacion());
    guarda_registro(bd, {orden, cadena, tipo, numero, Anulacion, id.nif,
                         id.num_serie, id.fecha, QString(), QString(), QString(), r.huella, r.huella_anterior,
                         r.fecha_hora_huso, QString(), r.rechazo_previo ? QStringLiteral("S") : QString(),
                         QString::fromUtf8(xml), Pendiente});
    ServicioDocumentos::marca(bd, ServicioDocumentos::clase(tipo), numero, {{QStringLiteral("EstadoVerifactu"), Pendiente}});
    // The invoice reads as cancelled from the record's own transaction on: no book, bank file or
    // paper takes it as alive while the record waits to go.
    const QString recibos = ServicioDocumentos::anula(bd, ServicioDocumentos::clase(tipo), numero, AnuladaVerifactu);
    turno->propone({orden, id.nif, id.num_serie, id.fecha, r.huella});
    {
        Libro libro(bd);
        anota_registro_salido(libro, cadena, orden);
    }
    t.confirma();
    return recibos;
}


QString anula_solo_en_fichero_verifactu(const QString& tipo, qint32 numero) {
    if (!verifactu_activo())
        throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("La empresa no declara sus facturas a VERI*FACTU."));
    BaseDatos& bd = base_datos_empresa();
    std::optional<AltaAnulable> a = alta_anulable(bd, tipo, numero);
    if (!a)
        throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("La %1 no tiene registro de VERI*FACTU: no hay nada que anular.")
                                                      .arg(nombre_documento(tipo, numero)));
    const QString documento = nombre_documento(tipo, numero, a->id.num_serie);
    const QString no_es = QStringLiteral("La %1 no puede anularse solo en este fichero: la AEAT %2. Anúlela con «Anular».")
                              .arg(documento);
    if (a->en_aeat) throw ErrorTarnex(ErrorRegistroVerifactu, no_es.arg(QStringLiteral("tiene o tendrá su registro")));
    // Only an invoice whose number and date the AEAT holds for another: nothing can be sent of it.
    if (!a->otra_en_aeat && que_tiene_la_aeat({a->id.nif, a->id.num_serie, a->id.fecha}, a->huellas).que != TenidoAeat::Que::Otra)
        throw ErrorTarnex(ErrorRegistroVerifactu, no_es.arg(QStringLiteral("no tiene otra factura con su número y fecha")));
    Transaccion t(bd);
    if (const QString no = ServicioDocumentos::motivo_no_anulable(bd, ServicioDocumentos::clase(tipo), numero); !no.isEmpty())
        throw ErrorTarnex(ErrorNoAnulable, no);
    a = alta_anulable(bd, tipo, numero);
    if (!a || a->en_aeat) throw ErrorTarnex(ErrorRegistroVerifactu, no_es.arg(QStringLiteral("tiene o tendrá su registro")));
    if (ServicioDocumentos::anulada(bd, ServicioDocumentos::clase(tipo), numero))
        throw ErrorTarnex(ErrorRegistroVerifactu, QStringLiteral("La %1 ya está anulada.").arg(documento));
    QString texto = ServicioDocumentos::anula(bd, ServicioDocumentos::clase(tipo), numero, AnuladaVerifactu);
    t.confirma();
    const QString hecho = QStringLiteral("La %1 queda anulada solo en este fichero: la AEAT no tiene ningún registro suyo, y no "
                                         "se le envía nada. Emítala de nuevo (por ejemplo, duplicándola): tomará el número "
                                         "siguiente libre de la serie. Entregue al cliente la factura nueva.")
                             .arg(documento);
    return texto.isEmpty() ? hecho : hecho + QStringLiteral("\n\n") + texto;
}

}  // namespace tarnex
