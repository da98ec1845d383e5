/*
 * Drives the labels window as the bank disk generator and reads back the file CSB19_80 it writes.
 * A test stores receipts, queues the answers to the four account questions and then runs
 * procesa_disco, which fills the window and presses its button. The answers have to be queued
 * before the run, because the questions come up during it. Results are read from three places: the
 * records in the file, the messages kept by msg and the stored settings. The clock, the company's
 * name and tax number and the charge date are fixed, so the records can be compared whole.
 */
#include "PruebaTesoreria.h"
#include "RespuestaInterfaz.h"

#include "PlantillaPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "printing/etiquetas/frmEtiquetas.h"
#include "treasury/recibos/frmRecibosPagos.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include "treasury/remesas/frmEmisionRecibos.h"

#include <QPushButton>
#include <QTest>

namespace tarnex::pruebas {
namespace {

// Pads a record with blanks to 162 characters, the length of the short format, so that the
// expected texts can leave out their trailing blanks.
QString linea(const QString& t, int n = 162) { return t.leftJustified(n, QLatin1Char(' ')); }

class DiscoCsb19 : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        fija_datos_empresa(base_datos_empresa(), {{"Nombre", "TARNEX PRUEBAS SL"}, {"NIF", "B12345678"}});
        reloj(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
        inserta_cliente(15, "CLIENTE UNO SA");
        QDir(carpeta()).mkpath("banco");
        destino = ruta("banco");
    }
    // Every receipt has the same customer, account, invoice and due date; tests vary the number,
    // amount, status and currency. Currency 2 is the euro and 1 the peseta.
    void recibo(qint32 numero, double importe, const QString& estado = "Pendiente", int moneda = 2) {
        inserta("Recibos de Clientes", {{"Numero", numero}, {"Cliente", 15}, {"Entidad", "0182"},
                                        {"Sucursal", "1234"}, {"DC", "81"}, {"Cuenta", "0123456789"},
                                        {"Importe", importe}, {"Factura", 2400015}, {"Estado", estado},
                                        {"Vencimiento", QDate(2024, 3, 10)}, {"Moneda", moneda}});
    }
    // The window as "&Remesa" opens it, filled and run.
    void procesa_disco(const QString& desde, const QString& hasta, bool corto = true,
                       const QString& carpeta_destino = QString::fromLatin1("*")) {
        // Each run makes a new window, and the previous one is deleted by the reset. The short
        // format ticks opt163 and gives records of 162 characters without their line end; opt164
        // gives 163.
        QWidget* w = crea_ventana("frmEtiquetas");
        etiquetas.reset(static_cast<frmEtiquetas*>(w));
        fija_propiedad(w, "Tabla", "Recibos de Clientes");
        etiquetas->campo(1)->setText(desde);
        etiquetas->campo(2)->setText(hasta);
        // The default "*" stands for the test's own folder, which leaves the empty string free to
        // be tested as an empty field.
        etiquetas->campo(5)->setText(carpeta_destino == "*" ? destino : carpeta_destino);
        etiquetas->TxtFecha->setText("10-03-2024");
        (corto ? etiquetas->opt163 : etiquetas->opt164)->setChecked(true);
        etiquetas->btnImprimir_Click();
    }
    // Entity, branch, check digits and account, in the order in which the window asks for them.
    void responde_cuenta() {
        for (const char* r : {"2100", "0418", "45", "0200051332"}) msg.responde_texto(QString::fromLatin1(r));
    }
    // Latin-1 turns each byte into one character, so positions in the strings are positions in the
    // record. The last record also ends in a line break, and the split leaves an empty piece after
    // it that is removed. A missing file gives an empty list.
    QStringList lineas() const {
        QFile f(QDir(destino).filePath("CSB19_80"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray b = f.readAll();
        EXPECT_TRUE(b.endsWith("\r\n"));
        QStringList r = QString::fromLatin1(b).split("\r\n");
        r.removeLast();
        return r;
    }
    bool hay_fichero() const { return QFile::exists(QDir(destino).filePath("CSB19_80")); }

    QString destino;
    std::unique_ptr<frmEtiquetas> etiquetas;
};

TEST_F(DiscoCsb19, ResumenDelReciboJuntoASuNumero) {
    inserta_cliente(12, "García SL");
    inserta("Recibos de Clientes", {{"Numero", 100}, {"Cliente", 12}, {"Importe", 1234.5},
                                    {"Vencimiento", QDate(2024, 3, 10)}, {"Moneda", 2}});
    estado().MonedaPrincipal = 2;
    QWidget* w = crea_ventana("frmEtiquetas");
    etiquetas.reset(static_cast<frmEtiquetas*>(w));
    fija_propiedad(w, "Tabla", "Recibos de Clientes");
    etiquetas->campo(1)->setText("100");
    etiquetas->campo(2)->setText("7");
    // The index joins a range field to the label of the same number. Receipt 7 is not stored, so
    // its summary has no date, zero amount and customer, and says that it does not exist.
    etiquetas->resume_recibo(1);
    etiquetas->resume_recibo(2);
    EXPECT_EQ(etiquetas->etiNombre(1)->text(),
              "Vcto: 10-03-2024 Importe: 1.234,50 Cliente: 12 - García SL");
    EXPECT_EQ(etiquetas->etiNombre(2)->text(), "Vcto:  Importe: 0,00 Cliente: 0 -  ¡¡ NO EXISTE !! ");
}

// "&Selección:" is the one choice of receipts, chosen, above the range; a click on it opens the
// range and goes to its first field.
TEST_F(DiscoCsb19, LaSeleccionEncabezaElRangoYLoAbre) {
    QWidget* w = crea_ventana("frmEtiquetas");
    etiquetas.reset(static_cast<frmEtiquetas*>(w));
    fija_propiedad(w, "Tabla", "Recibos de Clientes");
    QRadioButton* sel = etiquetas->optSeleccion;
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->text(), "&Selección:");
    EXPECT_TRUE(sel->isChecked());
    w->show();
    QApplication::setActiveWindow(w);
    // The focus check at the end needs an active window, as focusWidget gives nothing while the
    // application has none.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 60000));
    EXPECT_LT(sel->mapTo(w, QPoint()).y(), etiquetas->campo(1)->mapTo(w, QPoint()).y());
    const QStringList rango = {"bdCampo(1)", "bdCampo(2)", "etiNombre(1)", "etiNombre(2)", "btnBuscar(1)",
                               "btnBuscar(2)"};
    // Disabled by hand so that the click has something to open; the range would otherwise pass the
    // check without any reaction.
    for (const QString& n : rango) w->findChild<QWidget*>(n)->setEnabled(false);
    etiquetas->TxtFecha->setFocus();
    // The option is already chosen, so this click does not toggle it. The window has to react to
    // the click itself and not to a change of state.
    QTest::mouseClick(sel, Qt::LeftButton, {}, QPoint(8, sel->height() / 2));
    EXPECT_TRUE(sel->isChecked());
    for (const QString& n : rango) EXPECT_TRUE(w->findChild<QWidget*>(n)->isEnabled()) << n.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), etiquetas->campo(1));
}

TEST_F(DiscoCsb19, UnReciboEnEurosByteAByte) {
    recibo(7, 1234.5);
    responde_cuenta();
    procesa_disco("1", "999999");
    // The disk marks nothing, and says so.
    EXPECT_TRUE(msg.ultimo().texto.startsWith("La generación del fichero fue completada correctamente.\nEl recibo "
                                              "del disco sigue en su estado: el disco no lo marca."))
        << msg.ultimo().texto.toStdString();
    // 050324 is the day of the clock and 100324 the charge date typed in the window. 1234,50 is
    // written in cents as 0000123450. The 5880 record counts one receipt and three records (5380,
    // 5680 and itself); the 5980 record counts all five.
    const QStringList esperado = {
        linea("5180B12345678000050324      TARNEX PRUEBAS SL                                           21000418"),
        linea("5380B12345678000050324100324TARNEX PRUEBAS SL                       21000418450200051332        02"),
        linea("5680B12345678000000000000015CLIENTE UNO SA                          018212348101234567890000123450"
              "                FACTURA N. 2400015"),
        linea("5880B12345678000                                                                        0000123450"
              "      00000000010000000003"),
        linea("5980B12345678000                                                    0001                0000123450"
              "      00000000010000000005")};
    EXPECT_EQ(lineas(), esperado);
    // The answers are kept for the next run.
    EXPECT_EQ(GetSetting("Opciones", "CuentaRemesaRecibos"), "0200051332");
}

// A peseta company's disk is in euros, as banks take them: a receipt kept in pesetas at the rate,
// one kept in euros as it stands, under the euro record codes; the window says so.
TEST_F(DiscoCsb19, RegistrosLargosEnEurosDeUnaEmpresaEnPesetasYRangoVacio) {
    recibo(7, 1234, "Pendiente", 1);
    recibo(8, 10, "Pendiente", 2);
    estado().MonedaPrincipal = 1;
    // Pesetas per euro: 1234 / 166,386 = 7,4165, rounded to 7,42 and written as 742. With the
    // 10,00 euro receipt, written as 1000, the total is 1742.
    estado().RelacionMonedas = 166.386;
    responde_cuenta();
    procesa_disco("7", "8", false);
    QStringList l = lineas();
    ASSERT_EQ(l.size(), 6);
    for (const QString& x : l) EXPECT_EQ(x.size(), 163);
    QStringList codigos;
    for (const QString& x : l) codigos << x.left(4);
    EXPECT_EQ(codigos, QStringList({"5180", "5380", "5680", "5680", "5880", "5980"}));
    EXPECT_EQ(l[2].mid(88, 10), "0000000742");
    EXPECT_EQ(l[3].mid(88, 10), "0000001000");
    EXPECT_EQ(l[4].mid(88, 10), "0000001742");
    // The label has to say euros even though the company's main currency is the peseta.
    const QLabel* moneda = etiquetas->findChild<QLabel*>("etiNombre(0)");
    ASSERT_NE(moneda, nullptr);
    EXPECT_EQ(moneda->text(), "Euros");

    estado().MonedaPrincipal = 2;
    responde_cuenta();
    // No receipt falls in this range, yet a file is still written with its two headers and two
    // totals: amount and receipts at zero, two records counted in the 5880 and four in the 5980.
    procesa_disco("100", "200");
    l = lineas();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[2].mid(88, 10) + l[2].mid(104, 20), "0000000000" "00000000000000000002");
    EXPECT_EQ(l[3].mid(104, 20), "00000000000000000004");
}

// A stored receipt of 0,00 has nothing to collect: the disk leaves it out and says so, carries
// the others and tells the count it wrote; with nothing else in the range, no disk.
TEST_F(DiscoCsb19, UnReciboDeCeroSeDejaFueraYSeDicePorQue) {
    recibo(7, 0);
    recibo(8, 10);
    responde_cuenta();
    procesa_disco("7", "8");
    const QStringList l = lineas();
    // Two headers, the single receipt of 10,00 and two totals. The next check makes sure that the
    // one written is receipt 8.
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[2].mid(88, 10), "0000001000");
    const QString dicho = msg.textos_mostrados().join(" / ");
    EXPECT_TRUE(dicho.contains("Estos recibos son de 0,00: no hay nada que cobrar y se han dejado fuera del fichero:\n"
                               "- Recibo 7 (0,00): «Pendiente»"))
        << dicho.toStdString();
    EXPECT_TRUE(dicho.contains("El recibo del disco sigue en su estado")) << dicho.toStdString();

    // Removed so that the check below speaks of the second run and not of the file left by the
    // first.
    QFile::remove(QDir(destino).filePath("CSB19_80"));
    msg.limpia();
    responde_cuenta();
    procesa_disco("7", "7");
    EXPECT_FALSE(QFile::exists(QDir(destino).filePath("CSB19_80")));
    EXPECT_TRUE(msg.textos_mostrados().join(" / ").contains("No queda ningún recibo para el fichero"))
        << msg.textos_mostrados().join(" / ").toStdString();
}

TEST_F(DiscoCsb19, PreguntasDeLaCuentaYCarpeta) {
    recibo(7, 10);
    // The empty folder is reported before any account question, so no answers are queued for this
    // run.
    procesa_disco("1", "9", true, "");
    EXPECT_EQ(msg.ultimo().texto, "Debe especificar una carpeta de destino.");
    EXPECT_EQ(msg.ultimo().titulo, "Disco para Bancos según norma 19");

    // "12a" is turned down for its letter and the entity is asked again; "12" is accepted and
    // filled with blanks to four places. That is why there are five answers to four questions.
    for (const char* r : {"12a", "12", "0418", "45", "0200051332"}) msg.responde_texto(QString::fromLatin1(r));
    // Called after queuing, and the answers are still used: it clears the messages recorded, not
    // the answers waiting.
    msg.limpia();
    procesa_disco("1", "9");
    EXPECT_TRUE(msg.textos_mostrados().contains("Introduzca solo valores numéricos."));
    int preguntas_entidad = 0;
    for (const auto& r : msg.registro())
        if (r.texto == "Introduzca los 4 dígitos de la entidad: ") ++preguntas_entidad;
    EXPECT_EQ(preguntas_entidad, 2);
    EXPECT_EQ(GetSetting("Opciones", "EntidadRemesaRecibos"), "12  ");
    // Places 88 to 95 of the first record hold entity and branch. The blanks keep the branch in
    // its columns.
    EXPECT_EQ(lineas().value(0).mid(88, 8), "12  0418");
}

// The first run offers the company's collection account the program keeps already, the charge
// date starts today and «Salir» closes the window.
TEST_F(DiscoCsb19, LaPrimeraVezOfreceLaCuentaDeLaEmpresaYHoy) {
    recibo(7, 10);
    const char* partes[][2] = {{"EntidadRemesaRecibos", "2100"}, {"SucursalRemesaRecibos", "0418"},
                               {"DCRemesaRecibos", "45"}, {"CuentaRemesaRecibos", "0200051332"}};
    // Stored under the company's own form of the key, which is where the first run has to find the
    // account.
    for (const auto& p : partes) SaveSetting("Opciones", clave_ajuste_empresa(p[0]), p[1]);
    for (const auto& p : partes) msg.responde_texto(QString::fromLatin1(p[1]));
    procesa_disco("1", "9");
    QStringList ofrecidas;
    // Compares the values offered as defaults, not the answers given; both are the same account
    // here, so the answers alone would prove nothing.
    for (const auto& r : msg.registro())
        if (r.texto.startsWith("Introduzca los")) ofrecidas << r.defecto;
    EXPECT_EQ(ofrecidas, QStringList({"2100", "0418", "45", "0200051332"}));
    EXPECT_TRUE(msg.ultimo().texto.startsWith("La generación del fichero fue completada correctamente.")) << msg.ultimo().texto.toStdString();

    etiquetas.reset(static_cast<frmEtiquetas*>(crea_ventana("frmEtiquetas")));
    fija_propiedad(etiquetas.get(), "Tabla", "Recibos de Clientes");
    EXPECT_EQ(etiquetas->TxtFecha->text(), "05-03-2024");
    etiquetas->show();
    auto* salir = etiquetas->findChild<QPushButton*>("btnSalir");
    ASSERT_NE(salir, nullptr);
    EXPECT_EQ(salir->text(), "&Salir");
    salir->click();
    // The window can still be asked after the click because the unique_ptr owns it: closing hides
    // it and does not delete it.
    EXPECT_FALSE(etiquetas->isVisible());
}

TEST_F(DiscoCsb19, CancelarOUnImporteNegativoNoDejanFichero) {
    recibo(7, 10);
    SaveSetting("Opciones", "EntidadRemesaRecibos", "0049");
    msg.responde_texto(QString("2100"));
    // An empty optional answers the second question as cancelled. The first answer, 2100, must
    // then not replace the stored 0049.
    msg.responde_texto(std::nullopt);
    procesa_disco("1", "9");
    EXPECT_FALSE(hay_fichero());
    // Cancelling any question leaves the stored account as it was.
    EXPECT_EQ(GetSetting("Opciones", "EntidadRemesaRecibos"), "0049");
    // Both answers were used up, so the run did reach the second question before it was cancelled.
    EXPECT_EQ(msg.respuestas_pendientes(), 0u);

    recibo(8, -5);
    responde_cuenta();
    msg.limpia();
    // The range holds a valid receipt of 10,00 as well. One negative amount stops the whole file,
    // and the message names receipt 8.
    procesa_disco("1", "9");
    EXPECT_FALSE(hay_fichero());
    EXPECT_TRUE(msg.ultimo().texto.contains("8")) << msg.ultimo().texto.toStdString();
    EXPECT_FALSE(msg.ultimo().texto.startsWith("La generación del fichero fue completada correctamente."));
}

TEST_F(DiscoCsb19, EscapeAlEscribirDejaElFicheroAnteriorYLoDice) {
    recibo(1, 10);
    responde_cuenta();
    procesa_disco("1", "1");
    const QStringList antes = lineas();
    ASSERT_EQ(antes.size(), 5);
    // A second receipt makes a completed run differ from the first file, so finding the old
    // records proves that it was not replaced.
    recibo(2, 20);
    msg.limpia();
    responde_cuenta();
    {
        // The run's panel takes the key.
        EscapeEnEjecucion escape(nullptr, 1);
        procesa_disco("1", "2");
        // Confirms that the key reached a running process; otherwise the run could have ended for
        // some other reason.
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado. No se ha generado el fichero.");
    EXPECT_EQ(lineas(), antes);
    // Hidden files are listed too, so a temporary file left behind by the cancelled run would show
    // up here.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{"CSB19_80"});
}

TEST_F(DiscoCsb19, UnaCarpetaQueNoExisteSeNombraAntesDePreguntar) {
    recibo(7, 10);
    const QString falta = ruta("no_existe");
    procesa_disco("1", "9", true, falta);
    EXPECT_EQ(msg.ultimo().texto, "La carpeta de destino no existe: " + falta);
    EXPECT_EQ(msg.ultimo().titulo, "Disco para Bancos según norma 19");
    // No question may have been asked: the account would be typed for a disk that has nowhere to
    // go. The setting is still empty for the same reason.
    for (const auto& r : msg.registro()) EXPECT_NE(r.tipo, MensajesGuionizados::Tipo::Texto) << r.texto.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(falta).filePath("CSB19_80")));
    EXPECT_TRUE(GetSetting("Opciones", "EntidadRemesaRecibos").isEmpty());

    // The window proposes the last folder used only while it exists.
    for (const QString& guardada : {falta, destino}) {
        SaveSetting("Empresa", "CarpetaBanco", guardada);
        std::unique_ptr<QWidget> w(crea_ventana("frmEtiquetas"));
        fija_propiedad(w.get(), "Tabla", "Recibos de Clientes");
        const QString propuesta = w->findChild<QLineEdit*>("bdCampo(5)")->text();
        // With the missing folder stored, the window must propose some other folder that exists;
        // with the existing one, exactly that.
        EXPECT_TRUE(QFileInfo(propuesta).isDir()) << propuesta.toStdString();
        if (guardada == destino) EXPECT_EQ(propuesta, destino);
        else EXPECT_NE(propuesta, falta);
    }
}

TEST_F(DiscoCsb19, RemesaAbreLaVentanaDelDisco) {
    abre("Recibos de Clientes");
    ventana->remesa();
    QApplication::processEvents();
    // The disk window is opened by the receipts window and not held by the fixture's pointer, so
    // it is looked up here and deleted at the end of the test.
    QWidget* disco = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmEtiquetas" && w->isVisible()) disco = w;
    ASSERT_NE(disco, nullptr);
    EXPECT_EQ(disco->windowTitle(), "Disco para Bancos según norma 19");
    // Opened this way, the window starts with the long format and with receipts in any status.
    EXPECT_TRUE(disco->findChild<QRadioButton*>("opt164")->isChecked());
    EXPECT_EQ(disco->findChild<QComboBox*>("comEstado")->currentText(), "Todos");
    disco->close();
    delete disco;
}

}  // namespace
}  // namespace tarnex::pruebas
