#include "fiscal/facturae/Facturae.h"

#include "fiscal/esquemas/EsquemasXml.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoDecimal.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/LineasAlbaran.h"
#include "fiscal/firma/FirmaXades.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>

static void inicia_recursos_facturae() { Q_INIT_RESOURCE(facturae); }

namespace tarnex {

namespace {

const long ErrorFacturae = 31101;
const QString FacturasVenta = QStringLiteral("Facturas de Venta");
const char* const EspacioFacturae = "http://www.facturae.gob.es/formato/Versiones/Facturaev3_2_2.xml";
const char* const EspacioFirma = "http://www.w3.org/2000/09/xmldsig#";

[[noreturn]] void rechaza(const QString& motivo) { throw ErrorTarnex(ErrorFacturae, motivo); }

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A child with its text (escaped by libxml2); a null text gives an empty element.
xmlNodePtr hijo(xmlNodePtr padre, const char* nombre, const QString& valor = {}) {
    const QByteArray t = valor.toUtf8();
    return xmlNewTextChild(padre, nullptr, BAD_CAST nombre, valor.isEmpty() ? nullptr : BAD_CAST t.constData());
}
void opcional(xmlNodePtr padre, const char* nombre, const QString& valor) {
    if (!valor.isEmpty()) hijo(padre, nombre, valor);
}

// A numeric post code with at least five digits; any other text as it stands.
QString codigo_postal(const QVariant& v) {
    const QString t = texto(v).trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0) return t;
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

// A rate as the plain text of the number ("21", "10.5").
QString tasa(double v) { return QString::number(redondea(v, 8), 'g', 15); }

// An amount as the format takes it: "." before the decimals, at least `minimo` of them and at
// most eight, every one the amount has up to there (1.125 stays 1.125, 27 is 27.00). The file's
// sums are made on these same values, so that they hold as written.
Importe escrito(const Importe& v) { return v.redondeado(8); }
QString cifra(const Importe& v, int minimo = 2) {
    QString t = texto_decimal(escrito(v), 8);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    while (t.size() - punto - 1 > minimo && t.endsWith(QLatin1Char('0'))) t.chop(1);
    return t;
}
xmlNodePtr importe(xmlNodePtr padre, const char* nombre, const Importe& v) { return hijo(padre, nombre, cifra(v)); }
void total_en(xmlNodePtr padre, const char* nombre, const Importe& v) { importe(hijo(padre, nombre), "TotalAmount", v); }

// An item: a line of the invoice, or of a delivery note that one of its lines names, with its
// amounts as the totals engine adds them.
struct Linea {
    QString descripcion;
    double cantidad = 0, precio = 0, descuento = 0, iva = 0;
    ImportesLinea importes;
    bool convertida = false;  // kept in the other currency: its euros at the file's decimals
};

Linea linea(const Recordset& rs, qint16 moneda) {
    Linea l;
    l.descripcion = texto(rs.valor(QStringLiteral("Descripcion")));
    l.cantidad = rs.valor(QStringLiteral("Cantidad")).toDouble();
    // The waste levy goes into a sales line's price, as the engine takes it.
    l.precio = rs.valor(QStringLiteral("Precio")).toDouble() +
               (rs.posicion_campo(QStringLiteral("pResiduos")) >= 0 ? rs.valor(QStringLiteral("pResiduos")).toDouble() : 0.0);
    l.descuento = rs.valor(QStringLiteral("Descuento")).toDouble();
    l.iva = rs.valor(QStringLiteral("IVA")).toDouble();
    l.importes = importes_linea(l.cantidad, l.precio, l.descuento, moneda);
    // A line without a description that carries an amount is still part of the invoice: it
    // goes under its article's code.
    if (l.descripcion.isEmpty() && !(l.importes.bruto.es_cero() && l.importes.neto.es_cero())) {
        l.descripcion = texto(rs.valor(QStringLiteral("Articulo"))).trimmed();
        if (l.descripcion.isEmpty()) l.descripcion = QStringLiteral("-");
    }
    return l;
}

qint16 moneda_de(BaseDatos& bd, const QString& cabecera, qint32 numero) {
    return static_cast<qint16>(bd.valor_consulta(QStringLiteral("SELECT [Moneda] FROM %1 WHERE [Numero] = ?")
                                                      .arg(cita_identificador(cabecera)),
                                                  {numero})
                                   .toInt());
}

// A line of an invoice in currency 1 in euros, by the conversion of the breakdown: its price and
// amounts at the eight decimals the file writes, the net their difference.
void a_euros(Linea& l, qint16 moneda) {
    if (moneda != formato::Pesetas) return;
    l.convertida = true;
    const auto euros = [moneda](const Importe& v) { return importe_en_euros(v, moneda).redondeado(8); };
    l.precio = euros(a_importe(l.precio)).a_doble();
    l.importes.bruto = euros(l.importes.bruto);
    l.importes.descuento = euros(l.importes.descuento);
    l.importes.neto = l.importes.bruto - l.importes.descuento;
}

// The items: invoice lines, and for a delivery-note reference line the rows of that note, each
// rounded in its own document's currency and stated, as the breakdown adds them, in the
// invoice's; a row without description and without amount is left out.
QList<Linea> lineas_factura(BaseDatos& bd, qint32 numero, qint16 moneda) {
    QList<Linea> r;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [Lineas Facturas de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
        TipoRecordset::Dinamico, {numero});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant articulo = rs->valor(QStringLiteral("Articulo"));
        if (es_linea_albaran(articulo)) {
            const qint32 albaran = numero_de_linea_albaran(articulo.toString());
            const qint16 moneda_nota = moneda_de(bd, QStringLiteral("Cabecera Albaranes de Venta"), albaran);
            auto nota = bd.OpenRecordset(
                QStringLiteral("SELECT * FROM [Lineas Albaranes de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
                TipoRecordset::Dinamico, {albaran});
            // Each row in euros from its own note's currency, which need not be the invoice's.
            for (; !nota->Eof(); nota->MoveNext())
                if (Linea l = linea(*nota, moneda_nota); !l.descripcion.isEmpty()) {
                    a_euros(l, moneda_nota);
                    r << l;
                }
            continue;
        }
        if (Linea l = linea(*rs, moneda); !l.descripcion.isEmpty()) {
            a_euros(l, moneda);
            r << l;
        }
    }
    return r;
}

void escribe_item(xmlNodePtr items, const Linea& l, const QString& impuesto) {
    const ImportesLinea& a = l.importes;
    xmlNodePtr n = hijo(items, "InvoiceLine");
    hijo(n, "ItemDescription", l.descripcion);
    hijo(n, "Quantity", cifra(a_importe(l.cantidad, 8)));
    hijo(n, "UnitOfMeasure", QStringLiteral("01"));
    hijo(n, "UnitPriceWithoutTax", cifra(a_importe(l.precio, 8), 4));
    importe(n, "TotalCost", a.bruto);
    if (!a.descuento.es_cero()) {
        xmlNodePtr d = hijo(hijo(n, "DiscountsAndRebates"), "Discount");
        hijo(d, "DiscountReason", QStringLiteral("Descuento Lineal"));
        hijo(d, "DiscountRate", FormatoDecimal2(por_formato(l.descuento, formato::Descuento)));
        importe(d, "DiscountAmount", a.descuento);
    }
    importe(n, "GrossAmount", a.neto);
    // A line outside VAT is written at 0 %; the line's tax is the format's informative figure.
    const bool sin_iva = l.iva == MarcaTipoVacio;
    xmlNodePtr t = hijo(hijo(n, "TaxesOutputs"), "Tax");
    hijo(t, "TaxTypeCode", impuesto);
    hijo(t, "TaxRate", FormatoDecimal2(sin_iva ? 0.0 : l.iva));
    total_en(t, "TaxableBase", a.neto);
    total_en(t, "TaxAmount", sin_iva ? Importe() : a.neto.porcentaje(a_tasa(l.iva), 2));
    // Outside VAT as TicketBAI declares it: not subject.
    if (sin_iva) {
        xmlNodePtr e = hijo(n, "SpecialTaxableEvent");
        hijo(e, "SpecialTaxableEventCode", QStringLiteral("02"));
        hijo(e, "SpecialTaxableEventReason", impuesto + QStringLiteral(" Operación no sujeta"));
    }
}

void escribe_direccion(xmlNodePtr padre, const QString& domicilio, const QString& cp, const QString& poblacion,
                       const QString& provincia, const QString& pais) {
    xmlNodePtr d = hijo(padre, "AddressInSpain");
    hijo(d, "Address", domicilio);
    hijo(d, "PostCode", cp);
    hijo(d, "Town", poblacion);
    hijo(d, "Province", provincia);
    hijo(d, "CountryCode", pais);
}

void escribe_centros(xmlNodePtr comprador, const Recordset& cab) {
    static const std::pair<const char*, const char*> centros[] = {
        {"OficinaContable", "01"}, {"OrganoGestor", "02"}, {"UnidadTramitadora", "03"}, {"Organoproponente", "07"}};
    xmlNodePtr lista = nullptr;
    for (const auto& [campo, rol] : centros) {
        const QString codigo = texto(cab.valor(QString::fromLatin1(campo))).trimmed();
        if (codigo.isEmpty()) continue;
        if (!lista) lista = hijo(comprador, "AdministrativeCentres");
        xmlNodePtr c = hijo(lista, "AdministrativeCentre");
        hijo(c, "CentreCode", codigo);
        hijo(c, "RoleTypeCode", QString::fromLatin1(rol));
        const QString nombre = DatoOrganismo(codigo, QStringLiteral("Name"));
        hijo(c, "Name", nombre);
        escribe_direccion(c, DatoOrganismo(codigo, QStringLiteral("Address")),
                          DatoOrganismo(codigo, QStringLiteral("PostCode")), DatoOrganismo(codigo, QStringLiteral("Town")),
                          DatoOrganismo(codigo, QStringLiteral("Province")),
                          DatoOrganismo(codigo, QStringLiteral("CountryCode")));
        hijo(c, "CentreDescription", nombre);
    }
    // A public body's invoice names at least one centre: FACe refuses it otherwise.
    if (!lista) rechaza(QStringLiteral("La factura es para una entidad pública y no tiene ningún centro administrativo."));
}

struct Documento {
    xmlDocPtr doc = nullptr;
    ~Documento() { xmlFreeDoc(doc); }
};

QByteArray volcado(xmlDocPtr doc) {
    xmlChar* t = nullptr;
    int n = 0;
    xmlDocDumpMemoryEnc(doc, &t, &n, "UTF-8");
    QByteArray r(reinterpret_cast<const char*>(t), n);
    xmlFree(t);
    return r;
}

// The compiled schema, made once from the copies compiled into the program.
xmlSchemaPtr esquema() {
    static std::once_flag hecho;
    static xmlSchemaPtr compilado = nullptr;
    std::call_once(hecho, [] {
        inicia_recursos_facturae();
        compilado = compila_esquema_recursos(QStringLiteral(":/facturae/"),
                                             {QStringLiteral("facturae/offline-3.2.2.xsd"),
                                              QStringLiteral("facturae/Facturaev3_2_2.xsd"),
                                              QStringLiteral("xmldsig/xmldsig-core-schema.xsd")});
    });
    return compilado;
}

}  // namespace

QString carpeta_face() {
    const QString c = ruta_programa(QStringLiteral("Face"));
    QDir().mkpath(c);
    return c;
}

PoliticaFirma politica_firma_facturae() {
    PoliticaFirma p{QStringLiteral("http://www.facturae.es/politica_de_firma_formato_facturae/"
                                   "politica_de_firma_formato_facturae_v3_1.pdf"),
                    QStringLiteral("Ohixl6upD6av8N7pEvDABhEL6hM="), AlgoritmoSha1};
    const QString id = LeerConfiguracion(QStringLiteral("face"), QStringLiteral("PoliticaFirma"), {}).trimmed();
    const QString hash = LeerConfiguracion(QStringLiteral("face"), QStringLiteral("PoliticaFirmaHash"), {}).trimmed();
    if (!id.isEmpty()) p.identificador = id;
    // A replaced hash is the SHA-256 of the new document, as the other policies give theirs.
    if (!hash.isEmpty()) {
        p.hash = hash;
        p.algoritmo_hash = hash.size() > 28 ? PoliticaFirma{}.algoritmo_hash : AlgoritmoSha1;
    }
    return p;
}

QString DatoOrganismo(const QString& codigo, const QString& campo) {
    try {
        auto bd = BaseDatos::abre(estado().FicheroEmpresa);
        if (!bd->existe_tabla(QStringLiteral("ORGANISMOS"))) return {};
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT * FROM [ORGANISMOS] WHERE [CentreCode] = ?"),
                                    TipoRecordset::Dinamico, {codigo});
        if (rs->Eof() || rs->posicion_campo(campo) < 0) return {};
        return texto(rs->valor(campo)).toUpper();
    } catch (const std::exception&) {
        return {};
    }
}

QString errores_esquema_facturae(const QByteArray& xml) {
    xmlSchemaPtr s = esquema();
    if (!s) return QStringLiteral("No se puede cargar el esquema Facturae");
    const std::optional<QStringList> errores = incumplimientos_esquema(s, xml);
    if (!errores) return QStringLiteral("El documento no es XML válido");
    if (errores->isEmpty()) return {};
    const QString texto = errores->join(QLatin1Char('\n')).trimmed();
    return texto.isEmpty() ? QStringLiteral("El documento no cumple el esquema Facturae") : texto;
}

QByteArray xml_facturae(qint32 numero) {
    BaseDatos& bd = base_datos_empresa();
    auto cab = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
                                TipoRecordset::Dinamico, {numero});
    if (cab->Eof()) rechaza(QStringLiteral("La factura %1 no existe.").arg(numero));
    // A cancelled invoice should never have existed: no e-invoice of it goes to the client or FACe.
    if (const QString motivo = motivo_no_vigente(bd, *clase_documento(documentos::FacturasVenta), numero,
                                                 QStringLiteral("la factura electrónica"));
        !motivo.isEmpty())
        rechaza(motivo);
    const QString serie = texto(cab->valor(QStringLiteral("SerieE")));
    const QString numero_e = texto(cab->valor(QStringLiteral("NumeroE")));
    if (serie.isEmpty() || numero_e.isEmpty())
        rechaza(QStringLiteral("La factura %1 no está emitida: no tiene serie y número de factura.").arg(numero));
    auto cliente = bd.OpenRecordset(QStringLiteral("SELECT [NIF] FROM [Clientes] WHERE [Codigo] = ?"),
                                    TipoRecordset::Dinamico, {cab->valor(QStringLiteral("Cliente"))});
    if (cliente->Eof())
        rechaza(QStringLiteral("El cliente %1 de la factura no existe.").arg(texto(cab->valor(QStringLiteral("Cliente")))));
    auto empresa = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Datos Empresa]"), TipoRecordset::Dinamico);
    if (empresa->Eof()) rechaza(QStringLiteral("Faltan los datos de la empresa."));
    const QString impuesto = [] {
        const QString i = LeerConfiguracion(QStringLiteral("face"), QStringLiteral("Impuesto"), {}).trimmed();
        return i.isEmpty() ? QStringLiteral("01") : i;
    }();
    const bool juridica = [] {
        const QString p = LeerConfiguracion(QStringLiteral("face"), QStringLiteral("Persona"), {}).trimmed();
        return !p.isEmpty() && p != QLatin1String("Fisica");
    }();
    // Every figure is the printed invoice's, from the totals engine's breakdown, in euros: an
    // invoice in the other currency by the breakdown's one conversion. A breakdown that cannot
    // be made refuses the file with the engine's reason.
    const TotalesDocumento propio = calcula_totales_documento(numero, FacturasVenta);
    const TotalesDocumento t = totales_en_euros(propio);
    const qint16 moneda = propio.MonedaDocumento;
    const QList<Linea> items = lineas_factura(bd, numero, moneda);
    if (items.isEmpty()) rechaza(QStringLiteral("La factura no tiene líneas con descripción que enviar."));
    const Importe total = escrito(t.total);
    const Importe impuestos = escrito(t.iva + t.re);
    const Importe retenido = escrito(t.retencion);
    // Before taxes is what the total adds besides the taxes (the rounded bases, what is outside
    // VAT, expenses, carriage and the levy), so that the file's total is the paper's.
    const Importe antes = total - impuestos + retenido;

    // The lines are the engine's own: together they are its sum of the lines after their discounts
    // (converted lines each at the file's eight decimals).
    Importe bruto;
    for (const Linea& l : items) bruto += escrito(l.importes.neto);
    const auto convertidas = std::count_if(items.begin(), items.end(), [](const Linea& l) { return l.convertida; });
    const Importe holgura = Importe::de_unidades(convertidas, 8);
    if ((bruto - (t.bruto - t.dtos_lineales)).abs() > holgura)
        rechaza(QStringLiteral("Las líneas de la factura no suman lo que sus totales: %1 no es %2.")
                    .arg(cifra(bruto), cifra(t.bruto - t.dtos_lineales)));

    struct Ajuste {
        QString motivo;
        Importe importe;
        std::optional<Importe> tasa;
    };
    // The prompt-payment discount as printed, its rate rounded once to the two decimals it is
    // written with; expenses, carriage and the levy as charges, outside VAT.
    QList<Ajuste> descuentos, cargos;
    if (!t.dto_pp.es_cero())
        descuentos << Ajuste{QStringLiteral("Descuento PP"),
                             escrito(t.dto_pp.redondeado(decimales_formato(formato::SumasDocumento))),
                             (propio.bruto - propio.dtos_lineales).es_cero()
                                 ? std::nullopt
                                 : std::optional<Importe>(porcentaje_dto_pp(propio, 2))};
    for (const Ajuste& c : {Ajuste{QStringLiteral("Gastos"), escrito(t.gastos)},
                            Ajuste{QStringLiteral("Portes"), escrito(t.portes)},
                            Ajuste{QStringLiteral("Sigaus"), escrito(t.canon)}})
        if (!c.importe.es_cero()) cargos << c;
    auto suma = [](const QList<Ajuste>& l) {
        Importe r;
        for (const Ajuste& a : l) r += a.importe;
        return r;
    };
    // Each base is rounded as the invoice prints it, and the lines outside VAT count whole: what
    // that rounding leaves between the lines and the bases goes as its own discount or charge.
    const Importe redondeo = antes - (bruto - suma(descuentos) + suma(cargos));
    const Importe margen = Importe::de_unidades(static_cast<qint64>(t.tramos.size()) + 2, 2);
    // The guard: beyond the rounding, the lines and the totals do not say the same.
    if (redondeo.abs() > margen)
        rechaza(QStringLiteral("Los importes de la factura no cuadran: %1 + %2 - %3 no es %4.")
                    .arg(cifra(bruto - suma(descuentos) + suma(cargos)), cifra(impuestos), cifra(retenido), cifra(total)));
    const QString motivo_redondeo = QStringLiteral("Redondeo de las bases imponibles");
    if (redondeo.signo() < 0) descuentos << Ajuste{motivo_redondeo, -redondeo};
    if (redondeo.signo() > 0) cargos << Ajuste{motivo_redondeo, redondeo};

    Documento d;
    d.doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr raiz = xmlNewDocNode(d.doc, nullptr, BAD_CAST "Facturae", nullptr);
    xmlDocSetRootElement(d.doc, raiz);
    xmlNewNs(raiz, BAD_CAST EspacioFirma, BAD_CAST "ds");
    xmlNsPtr fe = xmlNewNs(raiz, BAD_CAST EspacioFacturae, BAD_CAST "fe");

    xmlNodePtr cabecera = hijo(raiz, "FileHeader");
    hijo(cabecera, "SchemaVersion", QStringLiteral("3.2.2"));
    hijo(cabecera, "Modality", QStringLiteral("I"));
    hijo(cabecera, "InvoiceIssuerType", QStringLiteral("EM"));
    xmlNodePtr lote = hijo(cabecera, "Batch");
    hijo(lote, "BatchIdentifier", serie + QStringLiteral(" - ") + numero_e);
    hijo(lote, "InvoicesCount", QStringLiteral("1"));
    total_en(lote, "TotalInvoicesAmount", total);
    total_en(lote, "TotalOutstandingAmount", total);
    total_en(lote, "TotalExecutableAmount", total);
    hijo(lote, "InvoiceCurrencyCode", QStringLiteral("EUR"));

    xmlNodePtr partes = hijo(raiz, "Parties");
    xmlNodePtr vendedor = hijo(partes, "SellerParty");
    xmlNodePtr id = hijo(vendedor, "TaxIdentification");
    hijo(id, "PersonTypeCode", juridica ? QStringLiteral("J") : QStringLiteral("F"));
    hijo(id, "ResidenceTypeCode", QStringLiteral("R"));
    hijo(id, "TaxIdentificationNumber", texto(empresa->valor(QStringLiteral("NIF"))));
    xmlNodePtr persona = hijo(vendedor, juridica ? "LegalEntity" : "Individual");
    if (juridica) {
        hijo(persona, "CorporateName", texto(empresa->valor(QStringLiteral("Razon Social"))));
    } else {
        opcional(persona, "Name", texto(empresa->valor(QStringLiteral("NombreF"))));
        opcional(persona, "FirstSurname", texto(empresa->valor(QStringLiteral("1apellido"))));
        opcional(persona, "SecondSurname", texto(empresa->valor(QStringLiteral("2apellido"))));
    }
    escribe_direccion(persona, texto(empresa->valor(QStringLiteral("Domicilio"))),
                      codigo_postal(empresa->valor(QStringLiteral("Codigo Postal"))),
                      texto(empresa->valor(QStringLiteral("Poblacion"))), texto(empresa->valor(QStringLiteral("Provincia"))),
                      QStringLiteral("ESP"));

    xmlNodePtr comprador = hijo(partes, "BuyerParty");
    id = hijo(comprador, "TaxIdentification");
    hijo(id, "PersonTypeCode", QStringLiteral("J"));
    hijo(id, "ResidenceTypeCode", QStringLiteral("R"));
    hijo(id, "TaxIdentificationNumber", texto(cliente->valor(0)));
    if (texto(cab->valor(QStringLiteral("EntidadPublica"))).trimmed() == QLatin1String("1")) escribe_centros(comprador, *cab);
    xmlNodePtr entidad = hijo(comprador, "LegalEntity");
    hijo(entidad, "CorporateName", texto(cab->valor(QStringLiteral("Razon Social"))));
    escribe_direccion(entidad, texto(cab->valor(QStringLiteral("Domicilio"))),
                      codigo_postal(cab->valor(QStringLiteral("Codigo Postal"))), texto(cab->valor(QStringLiteral("Poblacion"))),
                      texto(cab->valor(QStringLiteral("Provincia"))), QStringLiteral("ESP"));

    xmlNodePtr factura = hijo(hijo(raiz, "Invoices"), "Invoice");
    xmlNodePtr ch = hijo(factura, "InvoiceHeader");
    hijo(ch, "InvoiceNumber", numero_e);
    hijo(ch, "InvoiceSeriesCode", serie);
    hijo(ch, "InvoiceDocumentType", QStringLiteral("FC"));
    hijo(ch, "InvoiceClass", QStringLiteral("OO"));
    xmlNodePtr emision = hijo(factura, "InvoiceIssueData");
    hijo(emision, "IssueDate", cab->valor(QStringLiteral("Fecha")).toDate().toString(QStringLiteral("yyyy-MM-dd")));
    const QDate inicio = cab->valor(QStringLiteral("facePeriodIni")).toDate();
    const QDate fin = cab->valor(QStringLiteral("facePeriodFin")).toDate();
    if (cab->valor(QStringLiteral("faceActPeriod")).toBool() && inicio.isValid() && fin.isValid()) {
        xmlNodePtr periodo = hijo(emision, "InvoicingPeriod");
        hijo(periodo, "StartDate", inicio.toString(QStringLiteral("yyyy-MM-dd")));
        hijo(periodo, "EndDate", fin.toString(QStringLiteral("yyyy-MM-dd")));
    }
    hijo(emision, "InvoiceCurrencyCode", QStringLiteral("EUR"));
    hijo(emision, "TaxCurrencyCode", QStringLiteral("EUR"));
    hijo(emision, "LanguageName", QStringLiteral("es"));
    opcional(emision, "ReceiverTransactionReference", texto(cab->valor(QStringLiteral("OperacionFace"))));
    opcional(emision, "FileReference", texto(cab->valor(QStringLiteral("ExpedienteFace"))));

    // One tax per rate, with the surcharge of its lines, each as the invoice prints it.
    xmlNodePtr salida = hijo(factura, "TaxesOutputs");
    for (const TramoImpuesto& r : t.tramos) {
        xmlNodePtr tax = hijo(salida, "Tax");
        hijo(tax, "TaxTypeCode", impuesto);
        hijo(tax, "TaxRate", tasa(r.tipo_iva));
        total_en(tax, "TaxableBase", r.base_impresa);
        total_en(tax, "TaxAmount", r.cuota_iva);
        if (r.tipo_re != 0) {
            hijo(tax, "EquivalenceSurcharge", FormatoDecimal2(r.tipo_re));
            total_en(tax, "EquivalenceSurchargeAmount", r.cuota_re);
        }
    }
    // What is outside VAT, at 0 % as its lines are.
    if (!t.no_sujeto.es_cero()) {
        xmlNodePtr tax = hijo(salida, "Tax");
        hijo(tax, "TaxTypeCode", impuesto);
        hijo(tax, "TaxRate", QStringLiteral("0"));
        total_en(tax, "TaxableBase", t.no_sujeto);
        total_en(tax, "TaxAmount", Importe());
    }
    if (t.tramos.empty() && t.no_sujeto.es_cero()) {
        // Nothing under VAT: the format still wants one tax, at 0 %.
        xmlNodePtr tax = hijo(salida, "Tax");
        hijo(tax, "TaxTypeCode", impuesto);
        hijo(tax, "TaxRate", QStringLiteral("0"));
        total_en(tax, "TaxableBase", antes);
        total_en(tax, "TaxAmount", Importe());
    }
    if (!retenido.es_cero()) {
        xmlNodePtr tax = hijo(hijo(factura, "TaxesWithheld"), "Tax");
        hijo(tax, "TaxTypeCode", QStringLiteral("04"));
        hijo(tax, "TaxRate", FormatoDecimal2(t.tasa_retencion.a_doble()));
        total_en(tax, "TaxableBase", t.neto);
        total_en(tax, "TaxAmount", retenido);
    }

    const QString cero = QStringLiteral("0.0");
    xmlNodePtr totales = hijo(factura, "InvoiceTotals");
    importe(totales, "TotalGrossAmount", bruto);
    if (!descuentos.isEmpty()) {
        xmlNodePtr lista = hijo(totales, "GeneralDiscounts");
        for (const Ajuste& a : descuentos) {
            xmlNodePtr dto = hijo(lista, "Discount");
            hijo(dto, "DiscountReason", a.motivo);
            if (a.tasa) hijo(dto, "DiscountRate", texto_decimal(*a.tasa, 2));
            importe(dto, "DiscountAmount", a.importe);
        }
    }
    if (!cargos.isEmpty()) {
        xmlNodePtr lista = hijo(totales, "GeneralSurcharges");
        for (const Ajuste& c : cargos) {
            xmlNodePtr n = hijo(lista, "Charge");
            hijo(n, "ChargeReason", c.motivo);
            importe(n, "ChargeAmount", c.importe);
        }
    }
    if (!descuentos.isEmpty()) importe(totales, "TotalGeneralDiscounts", suma(descuentos));
    else hijo(totales, "TotalGeneralDiscounts", cero);
    if (!cargos.isEmpty()) importe(totales, "TotalGeneralSurcharges", suma(cargos));
    else hijo(totales, "TotalGeneralSurcharges", cero);
    importe(totales, "TotalGrossAmountBeforeTaxes", antes);
    importe(totales, "TotalTaxOutputs", impuestos);
    if (!retenido.es_cero()) importe(totales, "TotalTaxesWithheld", retenido);
    else hijo(totales, "TotalTaxesWithheld", cero);
    importe(totales, "InvoiceTotal", total);
    importe(totales, "TotalOutstandingAmount", total);
    importe(totales, "TotalExecutableAmount", total);
    hijo(totales, "TotalReimbursableExpenses", cero);

    xmlNodePtr lista = hijo(factura, "Items");
    for (const Linea& l : items) escribe_item(lista, l, impuesto);

    // The additional text, in the pieces that the format takes.
    const QString adicional = texto(cab->valor(QStringLiteral("faceAdditionalInformation"))).trimmed();
    if (!adicional.isEmpty()) {
        xmlNodePtr literales = hijo(factura, "LegalLiterals");
        for (qsizetype i = 0; i < adicional.size(); i += 250) hijo(literales, "LegalReference", adicional.mid(i, 250));
    }

    // Only the root is in the namespace: a child made under a root that already had it would
    // inherit it.
    xmlSetNs(raiz, fe);
    const QByteArray xml = volcado(d.doc);
    const QString errores = errores_esquema_facturae(xml);
    if (!errores.isEmpty()) rechaza(QStringLiteral("El fichero no cumple el formato Facturae 3.2.2:\n") + errores);
    return xml;
}

ResultadoFacturae GenerarFacturae(qint32 numero) {
    ResultadoFacturae r;
    QByteArray xml;
    try {
        xml = xml_facturae(numero);
    } catch (const ErrorTarnex& e) {
        r.motivo = e.descripcion();
        return r;
    } catch (const std::exception& e) {
        r.motivo = QString::fromUtf8(e.what());
        return r;
    }
    const QString carpeta = carpeta_face();
    r.fichero = carpeta + QLatin1Char('/') + QString::number(numero) + QStringLiteral(".xml");
    r.fichero_firmado = r.fichero + QStringLiteral("_signed.xsig");
    auto guarda = [](const QString& ruta, const QByteArray& datos) {
        QSaveFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.commit();
    };
    if (!guarda(r.fichero, xml)) {
        r.motivo = QStringLiteral("No se puede escribir el fichero ") + r.fichero;
        return r;
    }
    r.generada = true;
    // An older signed copy would not match the new file.
    QFile::remove(r.fichero_firmado);
    try {
        const QString certificado = LeerConfiguracion(QStringLiteral("firma"), QStringLiteral("FicheroFirma"), {}).trimmed();
        if (certificado.isEmpty()) return r;
        const QString clave = LeerConfiguracion(QStringLiteral("firma"), QStringLiteral("FicheroPass"), {});
        const CertificadoFirma c = CertificadoFirma::carga(certificado, clave);
        const QByteArray firmado = firma_xades_epes(xml, c, politica_firma_facturae(), ahora());
        if (const QString errores = errores_esquema_facturae(firmado); !errores.isEmpty())
            throw ErrorTarnex(ErrorFacturae, errores);
        if (!guarda(r.fichero_firmado, firmado))
            throw ErrorTarnex(ErrorFacturae, QStringLiteral("No se puede escribir el fichero ") + r.fichero_firmado);
        r.firmada = true;
    } catch (const ErrorTarnex& e) {
        r.aviso_firma = e.descripcion();
    } catch (const std::exception& e) {
        r.aviso_firma = QString::fromUtf8(e.what());
    }
    return r;
}

}  // namespace tarnex
