/*
 * Brings bank data up to date in steps 14 and 15, and registers the layout of four payment tables
 * that hold an account. Step 14 adds the IBAN field to the account tables and works out each
 * prefix from the stored parts of the account and a country. Step 15 creates [BIC] from the list
 * at the end, then adds the BIC to the clients and looks it up there by bank code, so the bank
 * table has to be filled first. In both steps a field that exists already means that its rows are
 * not filled again, which keeps later edits.
 */
#include "schema/PasosBancos.h"

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/text/CodigosBancarios.h"
#include "schema/CuentasBancarias.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"
#include "schema/TablasBase.h"

#include <QHash>
#include <optional>

namespace tarnex {

using namespace esquema;

namespace {

// The SQL texts below write these table names out again, so a name changed here has to be changed
// there too.
const QString TablaBic = QStringLiteral("BIC");
const QString TablaClientes = QStringLiteral("Clientes");
const QString TablaNumerosSerie = QStringLiteral("Articulos por Numeros de Serie");

// The country code for the IBANs of the stored accounts: "" (cancelled or left empty) or two
// letters. Anything else is asked again: a longer code would not fit the four characters of the
// column. The template company is written without a window, for Spain.
QString pide_pais(const ContextoPaso& ctx) {
    if (ctx.plantilla()) return QStringLiteral("ES");
    // There is no limit of tries: the loop ends with a valid code, an empty answer or a cancelled
    // window.
    for (;;) {
        const std::optional<QString> r =
            mensajes().pide_texto(QString::fromUtf8(PreguntaPaisIban),
                                  QString::fromUtf8(TituloPaisIban), QStringLiteral("ES"), false);
        if (!r) return {};
        // Trimmed and put in capitals before the test: " es " passes as "ES", while "ESP" and "E1"
        // are asked again. The range test takes plain A to Z alone, so "ÑA" is refused as well.
        const QString pais = r->trimmed().toUpper();
        if (pais.isEmpty()) return {};
        if (pais.size() == 2 && pais[0] >= u'A' && pais[0] <= u'Z' && pais[1] >= u'A' &&
            pais[1] <= u'Z')
            return pais;
    }
}

// Every row gets the IBAN prefix of its stored account (the four parts joined, a missing one
// counting as empty). A row that cannot be written keeps what it held and the pass goes on.
void rellena_iban(BaseDatos& bd, const QString& tabla, const QString& pais) {
    const DefTabla def = bd.definicion_tabla(tabla);
    QStringList partes;
    // The order of this list is the order of the digits in the account. Texts "0049", "1500", "05"
    // and "1234567892" join as "00491500051234567892". A part that the table has no column for is
    // dropped here, once, instead of being read by name in every row.
    for (const char* p : {"Entidad", "Sucursal", "DC", "Cuenta"})
        if (def.posicion_campo(QString::fromLatin1(p)) >= 0) partes << QString::fromLatin1(p);
    auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);
    for (; !rs->Eof(); rs->MoveNext()) {
        // The block covers one row, its reading included, so that an error in a row does not end
        // the loop over the table.
        try {
            QString cuenta;
            for (const QString& p : partes) {
                const QVariant v = rs->valor(p);
                if (!v.isNull()) cuenta += v.toString();
            }
            rs->Edit();
            rs->fija(QStringLiteral("IBAN"), CalcularIBAN(cuenta, pais));
            rs->Update();
        } catch (const std::exception&) {
            // The exception may come before Edit() or after it. Only an edit still open is
            // cancelled, so that the next row does not start with this one's pending.
            if (rs->Editando()) rs->CancelUpdate();
        }
    }
    rs->Close();
}

void trabajo_campos6(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    QString pais;
    // The field is the sign that a table was done. Its rows are filled in the run that adds it,
    // and a later run skips the table with whatever IBANs the users have entered since.
    for (const QString& tabla : tablas_con_cuenta_bancaria()) {
        // A missing table fails here and the step with it.
        if (tiene_campo(bd, tabla, QStringLiteral("IBAN"))) continue;
        // Four characters hold the start of an IBAN, the country's two letters and two check
        // digits, as in "ES91". The rest is the account, which the table has in its own fields.
        // The field has to be there before rellena_iban() writes to it.
        bd.agrega_campo(tabla, DefCampo(QStringLiteral("IBAN"), TipoCampo::Texto, 4));
        // Asked for only once a table is found without the field, so a company that has them all
        // sees no window. A country given for one table serves those after it.
        if (pais.isEmpty()) pais = pide_pais(ctx);
        rellena_iban(bd, tabla, pais);
    }
    if (!tiene_campo(bd, TablaNumerosSerie, QStringLiteral("vendido"))) {
        bd.agrega_campo(TablaNumerosSerie, simple(QStringLiteral("vendido")));
        // Rows that were there before the field start at 0. The update belongs inside the branch:
        // run again later, it would wipe the marks set in the meantime.
        bd.Execute(QStringLiteral("UPDATE [Articulos por Numeros de Serie] SET [vendido] = 0"));
    }
    deja_pasar_eventos();
}

// The unique index on NRBE allows one row for each bank code. Eleven characters take a BIC in its
// long form, such as "BSCHESMMXXX".
DefTabla def_bic() {
    return tabla(TablaBic,
                 {DefCampo(QStringLiteral("NRBE"), TipoCampo::Texto, 4),
                  DefCampo(QStringLiteral("Bic"), TipoCampo::Texto, 11),
                  DefCampo(QStringLiteral("Nombre"), TipoCampo::Texto, 40)},
                 {DefIndice(QStringLiteral("NRBE"), {QStringLiteral("NRBE")}, true, true)});
}

// The BIC of each bank code of the table, as the bank lookup finds it (codes compare without
// regard to letter case, the first row of a code wins). A row whose BIC is Null stays Null:
// the lookup of that code fails. A table that cannot be read gives nothing to look up.
std::optional<QHash<QString, QVariant>> bics_guardados(BaseDatos& bd) {
    QHash<QString, QVariant> r;
    try {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [NRBE], [Bic] FROM [BIC]"));
        for (; !rs->Eof(); rs->MoveNext()) {
            // Columns 0 and 1 follow the order of the SELECT. The code is put in capitals here and
            // again in rellena_bic_clientes(), and both must do it alike for a code to be found.
            const QString codigo = rs->valor(0).toString().toUpper();
            // insert() replaces the value of a key already there, so without this test the last
            // row of a code would win.
            if (!r.contains(codigo)) r.insert(codigo, rs->valor(1));
        }
    } catch (const std::exception&) {
        // Not the same as an empty map: with that, each client with a code would get an empty BIC,
        // while nullopt makes the caller leave the clients alone.
        return std::nullopt;
    }
    return r;
}

// Each client with a bank code gets its bank's BIC, or "" for a code the table lacks; a client
// without a code, or whose code cannot be looked up or whose row cannot be written, is left as
// it was.
void rellena_bic_clientes(BaseDatos& bd) {
    // Without the bank code field there is nothing to look up by, and the BIC field just added
    // stays unfilled.
    if (bd.definicion_tabla(TablaClientes).posicion_campo(QStringLiteral("Entidad")) < 0) return;
    // The bank table is read once into memory, so that a client costs a search in the map and not
    // a query of its own.
    const auto bics = bics_guardados(bd);
    if (!bics) return;
    auto rs = bd.OpenRecordset(TablaClientes, TipoRecordset::Tabla);
    for (; !rs->Eof(); rs->MoveNext()) {
        try {
            const QVariant entidad = rs->valor(QStringLiteral("Entidad"));
            if (entidad.isNull()) continue;
            // Three outcomes, taking the starting list as the table: "0049" gives "BSCHESMMXXX";
            // "7777", which is not in it, gives an empty text; a code whose row was left with a
            // Null BIC gives no write at all.
            const auto it = bics->constFind(entidad.toString().toUpper());
            QVariant bic = QString();
            if (it != bics->constEnd()) {
                // This leaves the row before Edit(), so nothing is open when the loop moves on.
                if (it->isNull()) continue;
                bic = it->toString();
            }
            rs->Edit();
            rs->fija(QStringLiteral("BIC"), bic);
            rs->Update();
        } catch (const std::exception&) {
            // As in rellena_iban(), an edit left open by the failure is dropped before the next
            // client.
            if (rs->Editando()) rs->CancelUpdate();
        }
    }
    rs->Close();
}

void trabajo_campos7(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // A table of that name that exists already is kept as it is, whatever rows it holds.
    if (!bd.existe_tabla(TablaBic)) {
        bd.crea_tabla(def_bic());
        deja_pasar_eventos();
        // The rows go in only with a table made in this run, and before the clients below, whose
        // codes are looked up in them.
        for (const FilaBic& f : bancos_iniciales())
            bd.Execute(QStringLiteral("INSERT INTO [BIC] ([NRBE], [Bic], [Nombre]) VALUES (?, ?, ?)"),
                       {QString::fromUtf16(f.nrbe), QString::fromUtf16(f.bic),
                        QString::fromUtf16(f.nombre)});
    }
    if (!tiene_campo(bd, TablaClientes, QStringLiteral("BIC"))) {
        // As wide as the `Bic` of def_bic(), so that any code found there fits. Filling depends on
        // adding the field, so a BIC typed in later is not overwritten by another run.
        bd.agrega_campo(TablaClientes, texto(QStringLiteral("BIC"), 11));
        rellena_bic_clientes(bd);
    }
    // Tested apart from the BIC: a company that has one of the two fields may still lack the
    // other.
    agrega_si_falta(bd, TablaClientes, fecha(QStringLiteral("FechaFirma")));
    deja_pasar_eventos();
}

// The payment tables that hold a bank account and that no step creates.
DefTabla tabla_pagos(const QString& nombre, const QString& clave, const QString& titular,
                     const QString& indice) {
    // One layout for the four tables. What varies comes in as arguments: the field that numbers
    // the payment, the field of the party who pays or is paid, and the name from which both
    // indexes are called.
    std::vector<DefCampo> c = {largo(clave),
                               largo(QStringLiteral("Factura")),
                               entero(QStringLiteral("Orden")),
                               largo(titular),
                               largo(QStringLiteral("Caja")),
                               fecha(QStringLiteral("Fecha Libramiento")),
                               fecha(QStringLiteral("Vencimiento")),
                               texto(QStringLiteral("Descripcion"), 40),
                               texto(QStringLiteral("Estado"), 20),
                               largo(QStringLiteral("Forma de Pago")),
                               simple(QStringLiteral("Importe")),
                               entero(QStringLiteral("Moneda"), 1),
                               texto(QStringLiteral("Banco"), 40),
                               texto(QStringLiteral("Domicilio Banco"), 40),
                               largo(QStringLiteral("Codigo Postal Banco")),
                               texto(QStringLiteral("Poblacion Banco"), 40),
                               texto(QStringLiteral("Provincia Banco"), 25)};
    // The account's fields are taken from the common list instead of being spelled out, and stand
    // after the others.
    for (const DefCampo& f : campos_cuenta_bancaria()) c.push_back(f);
    // The number is the unique key and the party has a plain index, since one party can have many
    // payments. For `indice` "CNV_COB" the two are CNV_COB on "Numero Cobro" and CNV_COB_T on
    // "Cliente".
    return tabla(nombre, std::move(c),
                 {DefIndice(indice, {clave}, true, true), DefIndice(indice + QStringLiteral("_T"), {titular})});
}

}  // namespace

// Only describes the step. The work in trabajo_campos6() starts when the step is executed, from
// the chain or through comprueba_campos6().
PasoEsquema paso_comprueba_campos6() {
    PasoEsquema p;
    p.numero = 14;
    p.nombre = QStringLiteral("comprueba_campos6");
    p.clave = QStringLiteral("comprueba_campos6");
    p.politica = PoliticaError::Silenciosa;
    p.trabajo = trabajo_campos6;
    return p;
}

// Numbered just after the IBAN step, but it uses nothing that step adds: the lookup reads
// `Entidad`, not the prefix.
PasoEsquema paso_comprueba_campos7() {
    PasoEsquema p;
    p.numero = 15;
    p.nombre = QStringLiteral("comprueba_campos7");
    p.clave = QStringLiteral("comprueba_campos7");
    p.politica = PoliticaError::Silenciosa;
    p.trabajo = trabajo_campos7;
    return p;
}

// Hands over the four payment layouts and then the two steps. [Pagos a Empleados], for one, is
// numbered by "Numero Pago" and indexed by "Empleado", under PEM_PAG and PEM_PAG_T.
void registra_pasos_bancos() {
    registra_tabla_base(tabla_pagos(QStringLiteral("Cobros de Notas de Venta"),
                                    QStringLiteral("Numero Cobro"), QStringLiteral("Cliente"),
                                    QStringLiteral("CNV_COB")));
    registra_tabla_base(tabla_pagos(QStringLiteral("Pagos a Empleados"),
                                    QStringLiteral("Numero Pago"), QStringLiteral("Empleado"),
                                    QStringLiteral("PEM_PAG")));
    registra_tabla_base(tabla_pagos(QStringLiteral("Pagos a Representantes"),
                                    QStringLiteral("Numero Pago"), QStringLiteral("Representante"),
                                    QStringLiteral("PRE_PAG")));
    registra_tabla_base(tabla_pagos(QStringLiteral("Pagos de Notas de Compra"),
                                    QStringLiteral("Numero Pago"), QStringLiteral("Proveedor"),
                                    QStringLiteral("PNC_PAG")));
    registra_paso(paso_comprueba_campos6());
    registra_paso(paso_comprueba_campos7());
}

// Runs this one step on the file named, built by the same function that the chain gets it from, so
// both ways do the same work.
void comprueba_campos6(const QString& fichero) { ejecuta_paso(paso_comprueba_campos6(), fichero); }

void comprueba_campos7(const QString& fichero) { ejecuta_paso(paso_comprueba_campos7(), fichero); }

// The banks that a new [BIC] table starts with. Codes are texts because their leading zeros count:
// "0049" as a number would no longer match a client's `Entidad`. A row added here needs a code
// that no other row has, or its INSERT breaks the unique index, and a BIC and name within the 11
// and 40 characters of def_bic().
const std::vector<FilaBic>& bancos_iniciales() {
    // Static, so the list is built at the first call and the reference returned stays good for
    // later ones.
    static const std::vector<FilaBic> filas = {
    {u"0156", u"ABNAESMMXXX", u" THE ROYAL BANK OF SCOTLAND PLC, SUCURSA"},
    {u"3524", u"AHCFESMMXXX", u" AHORRO CORPORACIÓN FINANCIERA, S.A., SO"},
    {u"0188", u"ALCLESMMXXX", u"BANCO ALCALA, S.A. "},
    {u"0136", u"AREBESMMXXX", u"ARESBANK, S.A. "},
    {u"0078", u"BAPUES22XXX", u"BANCA PUEYO, S.A. "},
    {u"0065", u"BARCESMMXXX", u"BARCLAYS BANK, S.A. "},
    {u"2095", u"BASKES2BXXX", u"KUTXABANK, S.A. "},
    {u"0190", u"BBPIESMMXXX", u"BANCO BPI, S.A., SUCURSAL EN ESPAÑA "},
    {u"0168", u"BBRUESMXXXX", u" ING BELGIUM, S.A., SUCURSAL EN ESPAÑA "},
    {u"0182", u"BBVAESMMXXX", u"BANCO BILBAO VIZCAYA ARGENTARIA, S.A. "},
    {u"3081", u"BCOEESMM081", u"CAJA RURAL DE CASTILLA-LA MANCHA, S.C.C."},
    {u"0198", u"BCOEESMMXXX", u"BANCO COOPERATIVO ESPAÑOL, S.A. "},
    {u"0131", u"BESMESMMXXX", u"BANCO ESPÍRITO SANTO, S.A., SUCURSAL EN "},
    {u"0488", u"BFASESMMXXX", u"BANCO FINANCIERO Y DE AHORROS, S.A. "},
    {u"0186", u"BFIVESBBXXX", u"BANCO MEDIOLANUM, S.A. "},
    {u"0128", u"BKBKESMMXXX", u" BANKINTER, S.A. "},
    {u"0138", u"BKOAES22XXX", u"BANKOA, S.A. "},
    {u"0061", u"BMARES2MXXX", u"BANCA MARCH, S.A. "},
    {u"0219", u"BMCEESMMXXX", u"BANQUE MAROCAINE COMMERCE EXTERIEUR INTE"},
    {u"0149", u"BNPAESMHXXX", u"BNP PARIBAS, SUCURSAL EN ESPAÑA "},
    {u"0058", u"BNPAESMZXXX", u"BNP PARIBAS ESPAÑA, S.A. "},
    {u"0160", u"BOTKESMXXXX", u"THE BANK OF TOKYO-MITSUBISHI UFJ, LTD, S"},
    {u"0152", u"BPLCESMMXXX", u"BARCLAYS BANK PLC, SUCURSAL EN ESPAÑA "},
    {u"0155", u"BRASESMMXXX", u"BANCO DO BRASIL, S.A., SUCURSAL EN ESPAÑ"},
    {u"0081", u"BSABESBBXXX", u"BANCO DE SABADELL, S.A. "},
    {u"0049", u"BSCHESMMXXX", u"BANCO SANTANDER, S.A. "},
    {u"0154", u"BSUIESMMXXX", u"CREDIT AGRICOLE CORPORATE AND INVESTMENT"},
    {u"0094", u"BVALESMMXXX", u"RBC INVESTOR SERVICES ESPAÑA, S.A. "},
    {u"2080", u"CAGLESMMVIG", u"NCG BANCO, S.A. "},
    {u"2038", u"CAHMESMMXXX", u"BANKIA, S.A. "},
    {u"2100", u"CAIXESBBXXX", u"CAIXABANK, S.A. "},
    {u"3604", u"CAPIESMMXXX", u"CM CAPITAL MARKETS BOLSA, SOCIEDAD DE VA"},
    {u"3183", u"CASDESBBXXX", u"CAJA DE ARQUITECTOS, S.C.C. "},
    {u"2085", u"CAZRES2ZXXX", u"IBERCAJA BANCO, S.A. "},
    {u"0234", u"CCOCESMMXXX", u"BANCO CAMINOS, S.A. "},
    {u"3058", u"CCRIES2AXXX", u"CAJAS RURALES UNIDAS, S.C.C. "},
    {u"3025", u"CDENESBBXXX", u"CAIXA DE CREDIT DELS ENGINYERS - CAJA DE"},
    {u"2045", u"CECAESMM045", u"CAJA DE AHORROS Y M.P. DE ONTINYENT "},
    {u"2048", u"CECAESMM048", u"LIBERBANK, S.A. "},
    {u"2056", u"CECAESMM056", u"COLONYA - CAIXA D'ESTALVIS DE POLLENSA "},
    {u"2086", u"CECAESMM086", u"BANCO GRUPO CAJATRES, S.A. "},
    {u"2000", u"CECAESMMXXX", u"CECABANK, S.A. "},
    {u"2013", u"CESCESBBXXX", u"CATALUNYA BANC, S.A. "},
    {u"0130", u"CGDIESMMXXX", u"BANCO CAIXA GERAL, S.A. "},
    {u"0122", u"CITIES2XXXX", u"CITIBANK ESPAÑA, S.A. "},
    {u"1474", u"CITIESMXSEC", u"CITIBANK INTERNATIONAL PLC, SUCURSAL EN "},
    {u"3035", u"CLPEES2MXXX", u"CAJA LABORAL POPULAR, C.C. "},
    {u"0159", u"COBAESMXTMA", u"COMMERZBANK AKTIENGESELLSCHAFT, SUCURSAL"},
    {u"1460", u"CRESESMMXXX", u"CREDIT SUISSE AG, SUCURSAL EN ESPAÑA "},
    {u"2108", u"CSPAES2L108", u"BANCO DE CAJA ESPAÑA DE INVERSIONES, SAL"},
    {u"3656", u"CSSOES2SFIN", u"FINANDUERO, SOCIEDAD DE VALORES, S.A. "},
    {u"0237", u"CSURES2CXXX", u"CAJASUR BANCO, S.A. "},
    {u"0019", u"DEUTESBBASS", u"DEUTSCHE BANK, S.A.E. "},
    {u"0231", u"DSBLESMMXXX", u"DEXIA SABADELL, S.A. "},
    {u"1467", u"EHYPESMXXXX", u"HYPOTHEKENBANK FRANKFURT AG., SUCURSAL E"},
    {u"9000", u"ESPBESMMXXX", u"BANCO DE ESPAÑA "},
    {u"1497", u"ESSIESMMXXX", u"BANCO ESPÍRITO SANTO DE INVESTIMENTO, S."},
    {u"0031", u"ETCHES2GXXX", u"BANCO ETCHEVERRÍA, S.A. "},
    {u"0046", u"GALEES2GXXX", u"BANCO GALLEGO, S.A. "},
    {u"0487", u"GBMNESMMXXX", u"BANCO MARE NOSTRUM, S.A. "},
    {u"0167", u"GEBAESMMBIL", u"BNP PARIBAS FORTIS, S.A., N.V., SUCURSAL"},
    {u"3682", u"GVCBESBBETB", u"GVC GAESCO VALORES, SOCIEDAD DE VALORES,"},
    {u"9096", u"IBRCESMMXXX", u"SOCIEDAD DE GESTIÓN DE LOS SISTEMAS DE R"},
    {u"1000", u"ICROESMMXXX", u"INSTITUTO DE CRÉDITO OFICIAL "},
    {u"1465", u"INGDESMMXXX", u"ING DIRECT, N.V., SUCURSAL EN ESPAÑA "},
    {u"3575", u"INSGESMMXXX", u"INVERSEGUROS, SOCIEDAD DE VALORES, S.A. "},
    {u"0232", u"INVLESMMXXX", u"BANCO INVERSIS, S.A. "},
    {u"9020", u"IPAYESMMXXX", u"SOCIEDAD ESPAÑOLA DE SISTEMAS DE PAGO, S"},
    {u"3669", u"IVALESMMXXX", u"INTERMONEY VALORES, SOCIEDAD DE VALORES,"},
    {u"3641", u"LISEESMMXXX", u"LINK SECURITIES, SOCIEDAD DE VALORES, S."},
    {u"0236", u"LOYIESMMXXX", u"SABADELL SOLBANK, S.A. "},
    {u"0059", u"MADRESMMXXX", u"BANCO DE MADRID, S.A. "},
    {u"9094", u"MEFFESBBXXX", u"BME CLEARING, S.A. "},
    {u"0162", u"MIDLESMXXXX", u"HSBC BANK PLC, SUCURSAL EN ESPAÑA "},
    {u"3563", u"MISVESMMXXX", u"MAPFRE INVERSIÓN, SOCIEDAD DE VALORES, S"},
    {u"3661", u"MLCEESMMXXX", u"MERRILL LYNCH CAPITAL MARKETS ESPAÑA, S."},
    {u"0169", u"NACNESMMXXX", u"BANCO DE LA NACIÓN ARGENTINA, SUCURSAL E"},
    {u"1479", u"NATXESMMXXX", u"NATIXIS, S.A., SUCURSAL EN ESPAÑA "},
    {u"0144", u"PARBESMHXXX", u"BNP PARIBAS SECURITIES SERVICES, SUCURSA"},
    {u"0216", u"POHIESMMXXX", u"TARGOBANK, S.A. "},
    {u"0233", u"POPIESMMXXX", u"POPULAR BANCA PRIVADA, S.A. "},
    {u"0229", u"POPLESMMXXX", u"BANCO POPULAR-E, S.A. "},
    {u"0075", u"POPUESMMXXX", u"BANCO POPULAR ESPAÑOL, S.A. "},
    {u"1459", u"PRABESMMXXX", u"COOPERATIEVE CENTRALE RAIFFEISEN- BOEREN"},
    {u"0211", u"PROAESMMXXX", u"EBN BANCO DE NEGOCIOS, S.A. "},
    {u"0238", u"PSTRESMMXXX", u"BANCO PASTOR, S.A. "},
    {u"0083", u"RENBESMMXXX", u"RENTA 4 BANCO, S.A. "},
    {u"3501", u"RENTESMMXXX", u"RENTA 4 SOCIEDAD DE VALORES, S.A. "},
    {u"0108", u"SOGEESMMAGM", u"SOCIETE GENERALE, SUCURSAL EN ESPAÑA "},
    {u"1524", u"UBIBESMMXXX", u"UBI BANCA INTERNATIONAL, S.A., SUCURSAL "},
    {u"0226", u"UBSWESMMNPB", u"UBS BANK, S.A. "},
    {u"2103", u"UCJAES2MXXX", u"UNICAJA BANCO, S.A. "},
    {u"0196", u"WELAESMMFUN", u"PORTIGÓN AG, SUCURSAL EN ESPAÑA "},
    {u"9091", u"XBCNESBBXXX", u"SOCIEDAD RECTORA BOLSA VALORES DE BARCEL"},
    {u"9092", u"XRBVES2BXXX", u"SOCIEDAD RECTORA BOLSA DE VALORES DE BIL"},
    {u"9093", u"XRVVESVVXXX", u"SOCIEDAD RECTORA BOLSA VALORES DE VALENC"},
    {u"3056", u"BCOEESMM056", u"CAJA RURAL DE ALBACETE, SOCIEDAD COO"},
    };
    return filas;
}

}  // namespace tarnex
