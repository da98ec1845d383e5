// The load and save of each category of the options window, without widgets.

#include "test_opciones_comun.h"

#include "core/base/ErrorTarnex.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/SecretoGuardado.h"
#include "ui/dialogs/options/ClavesOpciones.h"
#include "ui/dialogs/options/CuentaSms.h"
#include "ui/dialogs/options/FavoritosFormatos.h"
#include "ui/dialogs/options/OpcionesEmpresa.h"
#include "ui/dialogs/options/OpcionesEtiquetas.h"
#include "ui/dialogs/options/OpcionesGenerales.h"
#include "ui/dialogs/options/OpcionesRegion.h"

namespace tarnex {
namespace {

using namespace opciones;
using pruebas::PruebaOpciones;

// The pages share one pattern: a carga_ function fills plain values from the store or the company
// record, a guarda_ function writes them back, and a comprueba_ function, where there is one,
// returns a value when the input is refused and nothing when it is accepted.
class OpcionesCategorias : public PruebaOpciones {};

// Loading from an empty store supplies the defaults and saving writes them out, so afterwards each
// setting exists with an explicit value.
TEST_F(OpcionesCategorias, AFreshStoreSavedAtOnceWritesEveryDefault) {
    guarda_generales(carga_generales());
    // carga_region keeps the colours it is given when none are stored, so the defaults must be
    // passed in to be written.
    const auto& c = colores_region();
    guarda_region(carga_region({c[0].defecto, c[1].defecto, c[2].defecto}));

    // The switches that are on by default. The loop walks the whole table, so a new switch that
    // starts on must be added here or the test fails.
    const QStringList encendidas = {"StockComponentes", "MostrarObra", "CopiasSeguridadAutomaticas"};
    for (const Casilla& c : casillas_generales()) {
        const QString clave = QString::fromUtf8(c.clave);
        EXPECT_EQ(GetSetting(QString::fromUtf8(c.seccion), clave),
                  encendidas.contains(clave) ? "Si" : "No")
            << c.clave;
    }
    EXPECT_EQ(opcion("ModificarFacturas"), "No");
    EXPECT_EQ(opcion("GuardarMayusculas"), "No");
    EXPECT_EQ(opcion("chkUsasPd1"), "No");
    const std::pair<const char*, const char*> textos[] = {
        {"num_copias_automaticas", "5"}, {"SigausValor", "0,06"}, {"txtNFactura", "2"},
        {"txtNAlbaran", "2"}, {"txtNOtros", "1"}, {"ImprimirCaracteresLinea", "70"},
        {"ImprimirCaracteresArticulos", "70"}, {"ALTO_PIE", "3"},
        {"NoConfiguracionRegional", "No"}, {"TextoImpuesto1", "IVA"}, {"TextoImpuesto2", "RE"},
        {"TextoMonedaPrincipal", "Euros"}, {"TextoMonedaSecundaria", "Pesetas"},
        {"RelacionPrincipalSecundaria", "166,386"}, {"ColorFondoVentana", "13749688"},
        {"ColorFondoDatos", "14351097"}, {"ColorFondoActivo", "16756784"}, {"DirectorioNube", ""}};
    for (const auto& [clave, valor] : textos) EXPECT_EQ(opcion(clave), valor) << clave;
    // Saving also refreshes the running program's state, not just the store.
    EXPECT_EQ(estado().NumeroCopias, 5);
    EXPECT_FALSE(estado().PedirLote);
    EXPECT_EQ(estado().ColorVentana, 13749688);
}

// A switch leaves its default only for the exact opposite text. "si" does not turn on a switch
// that starts off, and "NO" does not turn off one that starts on, while "Si" and "No" do.
TEST_F(OpcionesCategorias, OnlyTheExactFlippingValueChangesASwitch) {
    SaveSetting("Opciones", "ComprobarNIF", "si");
    SaveSetting("Opciones", "ComprobarDC", "Si");
    SaveSetting("Opciones", "StockComponentes", "NO");
    SaveSetting("Opciones", "MostrarObra", "No");
    SaveSetting("OpcionesTPV", "MostrarAgendaInicio", "Si");
    SaveSetting("Opciones", "num_copias_automaticas", "07");
    const ValoresGenerales v = carga_generales();
    EXPECT_FALSE(v.casillas["ComprobarNIF"]);
    EXPECT_TRUE(v.casillas["ComprobarDC"]);
    EXPECT_TRUE(v.casillas["StockComponentes"]);
    EXPECT_FALSE(v.casillas["MostrarObra"]);
    EXPECT_TRUE(v.casillas["MostrarAgendaInicio"]);
    // The count is normalised on loading: a stored "07" is shown as "7".
    EXPECT_EQ(v.textos["num_copias_automaticas"], "7");
    // Later readers follow the same table.
    EXPECT_FALSE(casilla_activa("ComprobarNIF"));
    EXPECT_TRUE(casilla_activa("StockComponentes"));
    EXPECT_FALSE(casilla_activa("GuardarMayusculas"));
    // Nothing was stored for this key, so the reader answers with its default.
    EXPECT_EQ(texto_opcion("ALTO_PIE"), "3");
}

// Empty boxes follow two rules. SigausValor and ImprimirCaracteresLinea are replaced by their
// defaults when saved, whereas txtNFactura is stored empty and gets its default "2" only at the
// next load.
TEST_F(OpcionesCategorias, SavingTheGeneralPageKeepsItsOwnRulesForEmptyBoxes) {
    ValoresGenerales v = carga_generales();
    v.textos["SigausValor"] = "";
    v.textos["ImprimirCaracteresLinea"] = "";
    v.textos["txtNFactura"] = "";
    // Saving keeps the typed text "07" in the store but puts the number 7 in the program state.
    v.textos["num_copias_automaticas"] = "07";
    v.casillas["PreguntarLote"] = true;
    // This one switch is also written under a second key, ModificarFacturas, which is checked
    // below.
    v.casillas["ModificarFacturasAlbaranes"] = true;
    guarda_generales(v);
    EXPECT_EQ(opcion("SigausValor"), "0,06");
    EXPECT_EQ(opcion("ImprimirCaracteresLinea"), "70");
    EXPECT_EQ(opcion("txtNFactura"), "");
    EXPECT_EQ(opcion("num_copias_automaticas"), "07");
    EXPECT_EQ(opcion("ModificarFacturas"), "Si");
    EXPECT_EQ(estado().NumeroCopias, 7);
    EXPECT_TRUE(estado().PedirLote);
    EXPECT_EQ(carga_generales().textos["txtNFactura"], "2");
}

TEST_F(OpcionesCategorias, TheBackupCountTakesAWholeNumberFrom1To99) {
    // The values sit just outside both ends of the range or are not whole numbers. The last one is
    // an Arabic-Indic digit three, which must be refused although Unicode classes it as a digit.
    for (const char* malo : {"0", "100", "x", "-3", "1,5", "٣"}) {
        ValoresGenerales v = carga_generales();
        v.textos["num_copias_automaticas"] = QString::fromUtf8(malo);
        EXPECT_TRUE(comprueba_generales(v).has_value()) << malo;
    }
    // An empty box passes the check, and so does a leading zero.
    for (const char* bueno : {"", "1", "07", "99"}) {
        ValoresGenerales v = carga_generales();
        v.textos["num_copias_automaticas"] = QString::fromUtf8(bueno);
        EXPECT_FALSE(comprueba_generales(v).has_value()) << bueno;
    }
}

// lee_relacion returns no value for text that is not a number above 0. texto_relacion pads to two
// decimals, so "1,5" becomes "1,50", and keeps further ones, so "166,386" stays as it is.
TEST_F(OpcionesCategorias, TheRateMustBeANumberAbove0AndShowsTwoToSixDecimals) {
    EXPECT_EQ(texto_relacion(*lee_relacion("1,5")), "1,50");
    EXPECT_EQ(texto_relacion(*lee_relacion("166,386")), "166,386");
    ValoresRegion v = carga_region({});
    v.relacion = "2,5";
    guarda_region(v);
    EXPECT_EQ(opcion("RelacionPrincipalSecundaria"), "2,50");
    EXPECT_DOUBLE_EQ(estado().RelacionMonedas, 2.5);
    // Both the parser and the page check must refuse these; "0,00" shows that zero is caught by
    // its value and not by its spelling.
    for (const char* malo : {"abc", "0", "-2", "0,00"}) {
        v.relacion = QString::fromUtf8(malo);
        EXPECT_FALSE(lee_relacion(v.relacion)) << malo;
        EXPECT_TRUE(comprueba_region(v).has_value()) << malo;
    }
    // An empty field keeps the rate in use.
    v.relacion = "";
    EXPECT_FALSE(comprueba_region(v).has_value());
    // Saves with the field empty, after "2,50" was stored above, to show that the earlier rate is
    // not overwritten.
    guarda_region(v);
    EXPECT_EQ(opcion("RelacionPrincipalSecundaria"), "2,50");
}

TEST_F(OpcionesCategorias, RegionTextsFallBackToTheirDefaultsAndColoursKeepTheSwatch) {
    SaveSetting("Opciones", "TextoMonedaPrincipal", "Dólares");
    SaveSetting("Opciones", "ColorFondoDatos", "255");
    // The arguments stand for the colours now on the swatches. Only the middle one has a stored
    // value, so 7 and 9 are kept and 8 becomes 255.
    ValoresRegion v = carga_region({7, 8, 9});
    EXPECT_EQ(v.textos[2], "Dólares");
    EXPECT_EQ(v.textos[0], "IVA");
    EXPECT_EQ(v.colores, (std::array<qint32, 3>{7, 255, 9}));
    // Here the default replaces an emptied text during the save itself, so the store receives
    // "Euros" and not an empty value.
    v.textos[2] = "";
    guarda_region(v);
    EXPECT_EQ(opcion("TextoMonedaPrincipal"), "Euros");
}

// Company values are split between two places: some go to the company record, read with
// dato_empresa, and others to the settings, read with opcion. One call to guarda_empresa must
// write both and update the program state.
TEST_F(OpcionesCategorias, CompanyValuesRoundTripThroughTheRecord) {
    ValoresEmpresa v = carga_empresa();
    EXPECT_EQ(v.decimales, (std::array<QString, 4>{"0", "2", "3", "2"}));
    EXPECT_EQ(v.decimales_totales, "2");
    EXPECT_EQ(v.caja_recibos, "3");
    EXPECT_EQ(v.estado, "Pendiente");
    EXPECT_TRUE(v.riesgo);
    // An unset series stays empty, so that documents keep the year's series.
    EXPECT_EQ(v.serie_defecto, "");

    // The order of the four decimals matters: the second one is stored as Decimales Euros, hence
    // the 3 expected below.
    v.decimales = {"1", "3", "4", "0"};
    v.moneda_principal = 2;
    v.dual = true;
    v.estado = "Pagado";
    // The two emptied boxes end differently: the payments cash box is stored as 0 in the record,
    // while the decimals of the totals fall back to "2" in the settings.
    v.caja_pagos = "";
    v.decimales_totales = "";
    guarda_empresa(v);
    EXPECT_EQ(dato_empresa("Decimales Euros").toInt(), 3);
    EXPECT_EQ(dato_empresa("Moneda Principal").toInt(), 2);
    EXPECT_EQ(dato_empresa("Caja Pagos").toInt(), 0);
    EXPECT_EQ(dato_empresa("Estado").toString(), "Pagado");
    EXPECT_EQ(opcion("DecimalesTotalDocumento"), "2");
    EXPECT_EQ(opcion("SerieDefecto"), "");
    EXPECT_EQ(estado().DecEuros, 3);
    EXPECT_EQ(estado().MonedaPrincipal, 2);
    EXPECT_TRUE(estado().MonedaDual);
    // The main currency is named first: 2 puts Euros before Pesetas and 1 reverses them.
    EXPECT_EQ(texto_dual(2), "Información Dual (Euros y Pesetas)");
    EXPECT_EQ(texto_dual(1), "Información Dual (Pesetas y Euros)");
    // The series 99 is turned into 98, and a single 9 is left alone.
    EXPECT_EQ(corrige_serie("99"), "98");
    EXPECT_EQ(corrige_serie("9"), "9");
}

// A decimals field takes one digit or nothing, so "12" is refused just like a letter. Only the
// check is called here, and it reports the problem through its return value instead of throwing.
TEST_F(OpcionesCategorias, ALetterInADecimalsFieldIsRefusedBeforeAnythingIsWritten) {
    ValoresEmpresa v = carga_empresa();
    v.decimales[1] = "x";
    EXPECT_TRUE(comprueba_empresa(v).has_value());
    v.decimales[1] = "12";
    EXPECT_TRUE(comprueba_empresa(v).has_value());
    v.decimales[1] = "";
    EXPECT_FALSE(comprueba_empresa(v).has_value());
}

// The new decimals are valid and only the state text is too long. They must still not be stored,
// because the record is saved as a whole or not at all.
TEST_F(OpcionesCategorias, AFailingRecordSaveKeepsTheWholeRecord) {
    ValoresEmpresa v = carga_empresa();
    v.decimales = {"4", "4", "4", "4"};
    v.estado = QString(300, u'x');   // longer than the field
    EXPECT_THROW(guarda_empresa(v), ErrorTarnex);
    EXPECT_EQ(dato_empresa("Decimales Euros").toInt(), 2);
    EXPECT_EQ(dato_empresa("Estado").toString(), "Pendiente");
    // A level of 0 shows that the failed save left no transaction open, which would otherwise
    // swallow later writes.
    EXPECT_EQ(bd->nivel_transaccion(), 0);
}

TEST_F(OpcionesCategorias, TheCompanyPasswordIsStoredAsASaltedDigestAndKeptWhenUntouched) {
    struct Caso {
        const char* guardada;   // stored before
        bool con_contrasena;
        std::optional<QString> nueva;
    };
    // Untouched: byte-identical, a clear value stored earlier included.
    for (const char* antes : {"", "secreto", "$pbkdf2-sha256$1000$abc$def"}) {
        // Writes the column directly, since guarda_empresa would store a digest instead of the
        // given text.
        bd->Execute("UPDATE [Datos Empresa] SET [Contraseña] = ?", {QString::fromUtf8(antes)});
        // A freshly loaded struct carries no new password, and saving it must leave the column
        // alone whatever its form.
        guarda_empresa(carga_empresa());
        EXPECT_EQ(dato_empresa("Contraseña").toString(), QString::fromUtf8(antes));
    }
    ValoresEmpresa v = carga_empresa();
    v.con_contrasena = true;
    v.contrasena_nueva = QStringLiteral("ábaco 1");
    guarda_empresa(v);
    // The salt makes the digest differ from one save to the next, so it cannot be compared with a
    // fixed text; clave_coincide has to do the checking. A shortened password must fail.
    const QString guardada = dato_empresa("Contraseña").toString();
    EXPECT_TRUE(es_clave_cifrada(guardada));
    EXPECT_TRUE(clave_coincide(guardada, "ábaco 1"));
    EXPECT_FALSE(clave_coincide(guardada, "ábaco"));
    // An empty new password, or the box cleared, removes it.
    v = carga_empresa();
    // The box is ticked after loading because a password is now stored.
    EXPECT_TRUE(v.con_contrasena);
    v.con_contrasena = false;
    guarda_empresa(v);
    EXPECT_EQ(dato_empresa("Contraseña").toString(), "");
}

TEST_F(OpcionesCategorias, FavouritesListFormatsInCodeOrderAndStoreTheChoicePerCompany) {
    // Code 10 is added before code 2 on purpose: the list must be sorted by number, where neither
    // insertion order nor text order would put 2 first.
    formato(10, "Factura con logo", "Facturas de Venta");
    formato(2, "Factura simple", "Facturas de Venta");
    formato(3, "Albarán - sin precios", "Albaranes de Venta");
    formato(5, "Ficha", "Clientes", false);
    // The leading digit of each key is the company, so the entry starting with 2 belongs to
    // another one and must survive the save untouched.
    SaveSetting("Opciones", "1FavoritoFormatoAlbaranVenta", "03");
    SaveSetting("Opciones", "1FavoritoFormatoPagos", "7");   // a kind without formats
    SaveSetting("Opciones", "2FavoritoFormatoFacturaVenta", "10");

    const auto listas = carga_favoritos();
    ASSERT_EQ(listas.size(), 20u);
    // Positions follow the order of filas_favoritos, spelled out in the next test: 5 is
    // AlbaranVenta, 6 FacturaVenta, 13 Pagos and 15 Clientes.
    EXPECT_EQ(listas[6].textos, (QStringList{"2 - Factura simple", "10 - Factura con logo"}));
    // Without a stored choice the first format is selected.
    EXPECT_EQ(listas[6].seleccion, 0);
    EXPECT_EQ(listas[5].seleccion, 0);
    // The stored "03" is matched as the number 3. Codes are kept in a list parallel to the texts,
    // so a dash inside a description cannot disturb them.
    EXPECT_EQ(listas[5].codigos.value(listas[5].seleccion), 3);
    EXPECT_EQ(listas[5].textos.value(0), "3 - Albarán - sin precios");
    EXPECT_EQ(listas[13].seleccion, -1);
    EXPECT_EQ(listas[15].codigos, (QVector<qint32>{5}));

    // A list without formats has selection -1 and hands over no value. guarda_favoritos then
    // leaves the stored setting as it was, which is why Pagos still holds "7".
    std::vector<std::optional<qint32>> elegidos;
    for (const auto& l : listas)
        elegidos.push_back(l.seleccion >= 0 ? std::optional<qint32>(l.codigos[l.seleccion])
                                            : std::nullopt);
    guarda_favoritos(elegidos);
    EXPECT_EQ(opcion("1FavoritoFormatoFacturaVenta"), "2");
    EXPECT_EQ(opcion("1FavoritoFormatoAlbaranVenta"), "3");
    EXPECT_EQ(opcion("1FavoritoFormatoPagos"), "7");
    EXPECT_EQ(opcion("2FavoritoFormatoFacturaVenta"), "10");
    EXPECT_EQ(formato_favorito("Facturas de Venta"), 2);
    EXPECT_FALSE(formato_favorito("Facturas Rectificativas"));

    // "010" is read as 10, the second format in the list; a text that is not a number falls back
    // to the first one.
    SaveSetting("Opciones", "1FavoritoFormatoFacturaVenta", "010");
    EXPECT_EQ(carga_favoritos()[6].seleccion, 1);
    SaveSetting("Opciones", "1FavoritoFormatoFacturaVenta", "diez");
    EXPECT_EQ(carga_favoritos()[6].seleccion, 0);
}

// The favourites are stored under these names after the company's description; a document
// kind's name comes from its catalogue row, so a change there would lose what users chose.
TEST_F(OpcionesCategorias, EachFavouriteKeepsItsSettingName) {
    // The order is part of the test: each name is compared with the row at the same position, so a
    // new kind must be inserted here at the place it takes in the table.
    const QStringList nombres = {
        "PAsistencia", "PTrabajo", "Presupuesto", "FProForma", "PCliente", "AlbaranVenta",
        "FacturaVenta", "NotaVenta", "PProveedor", "AlbaranCompra", "FacturaCompra", "NotaCompra",
        "Recibos", "Pagos", "Articulos", "Clientes", "Proveedores", "Representantes", "Obras",
        "Empleados"};
    const auto& filas = filas_favoritos();
    // Stops the test if the sizes differ, because the loop below uses the row index to read
    // nombres.
    ASSERT_EQ(filas.size(), static_cast<std::size_t>(nombres.size()));
    for (std::size_t i = 0; i < filas.size(); ++i)
        EXPECT_EQ(clave_favorito(filas[i]), estado().DescripcionEmpresa + "FavoritoFormato" +
                                                nombres[static_cast<qsizetype>(i)])
            << filas[i].fichero;
}

// The password must be readable again, so it is encrypted, unlike the company password, which is
// kept as a digest. It is read back through both lee_secreto and carga_sms.
TEST_F(OpcionesCategorias, TheSmsPasswordIsStoredEncryptedAndReadBack) {
    ValoresSms v;
    v.usuario = "tienda";
    v.contrasena = QStringLiteral("pañuelo-9");
    v.remitente = "Tienda";
    v.destino = "600111222";
    guarda_sms(v);
    const QString guardada = opcion("ContraseñaSMS");
    EXPECT_NE(guardada, "pañuelo-9");
    EXPECT_TRUE(es_secreto_cifrado(guardada));
    EXPECT_EQ(lee_secreto("Opciones", "ContraseñaSMS"), "pañuelo-9");
    const ValoresSms l = carga_sms();
    EXPECT_EQ(l.usuario, "tienda");
    EXPECT_EQ(l.contrasena, "pañuelo-9");
    EXPECT_EQ(l.destino, "600111222");

    // A clear value stored earlier is used, and goes back encrypted at the next save.
    SaveSetting("Opciones", "ContraseñaSMS", "antigua");
    EXPECT_EQ(contrasena_sms(), "antigua");
    // Loading and saving with no change in between is enough to convert the clear value.
    guarda_sms(carga_sms());
    EXPECT_TRUE(es_secreto_cifrado(opcion("ContraseñaSMS")));
    EXPECT_EQ(contrasena_sms(), "antigua");

    // One that cannot be decrypted here is left as it is.
    SaveSetting("Opciones", "ContraseñaSMS", "$aes256gcm$AAAA$BBBB");
    const ValoresSms roto = carga_sms();
    // The missing value tells guarda_sms to skip the setting. An empty string here would look like
    // a password the user had cleared and could overwrite the stored one.
    EXPECT_FALSE(roto.contrasena.has_value());
    guarda_sms(roto);
    EXPECT_EQ(opcion("ContraseñaSMS"), "$aes256gcm$AAAA$BBBB");
}

TEST_F(OpcionesCategorias, LabelLayoutDefaultsAndTheLengthsRewrittenOnLeaving) {
    guarda_etiquetas(carga_etiquetas());
    // Matched by position with medidas_etiquetas, so the order of that table matters.
    const char* esperados[] = {"210", "297", "9", "0", "0", "8", "70", "35",
                               "1",   "1",   "1", "1", "0", "0"};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(GetSetting("Etiquetas", QString::fromUtf8(medidas_etiquetas()[i].clave)),
                  esperados[i])
            << i;
    EXPECT_EQ(GetSetting("Etiquetas", "EtiNombreFuente"), "Arial");
    EXPECT_EQ(GetSetting("Etiquetas", "EtiTamañoFuente"), "10");
    for (const char* e : estilos_etiquetas()) EXPECT_EQ(GetSetting("Etiquetas", e), "No");

    // Lengths are rewritten with a dot for thousands and a comma for decimals, and a trailing zero
    // is dropped. An empty text stays empty.
    EXPECT_EQ(reescribe_medida("1000"), "1.000");
    EXPECT_EQ(reescribe_medida("9,5"), "9,5");
    EXPECT_EQ(reescribe_medida("9,50"), "9,5");
    EXPECT_EQ(reescribe_medida(""), "");
    // Arial is put at the front only when the given fonts lack it; otherwise the list keeps its
    // order.
    EXPECT_EQ(fuentes_etiquetas({"Sans", "Serif"}).first(), "Arial");
    EXPECT_EQ(fuentes_etiquetas({"Sans", "Arial"}), (QStringList{"Sans", "Arial"}));

    // An emptied box stores the empty text and shows its default again.
    ValoresEtiquetas v = carga_etiquetas();
    // Index 2 is EtiMargenPagSuperior, whose default is "9". Unlike the region texts, the default
    // is supplied on loading and not on saving.
    v.medidas[2] = "";
    v.negrita = true;
    guarda_etiquetas(v);
    EXPECT_EQ(GetSetting("Etiquetas", "EtiMargenPagSuperior"), "");
    EXPECT_EQ(carga_etiquetas().medidas[2], "9");
    EXPECT_TRUE(carga_etiquetas().negrita);
}

}  // namespace
}  // namespace tarnex
