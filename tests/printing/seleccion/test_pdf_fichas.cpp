#include "../fichas/FichasPrueba.h"
#include "CorreoPrueba.h"
#include "RespuestaInterfaz.h"

#include "core/base/EstadoPrograma.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/RegistroVentanas.h"
#include "printing/seleccion/frmImprimirFicheros.h"
#include "ui/dialogs/correo/frmCorreos.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using seleccion::frmImprimirFicheros;

class PdfFichas : public PruebaFichas {
protected:
    void SetUp() override {
        PruebaFichas::SetUp();
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toLocalFile();
            return true;
        });
        for (qint32 c : {42, 43})
            inserta("Clientes", {{"Codigo", c},
                                 {"Razon Social", QStringLiteral("Cliente%1").arg(c)},
                                 {"E-Mail", QStringLiteral("c%1@example.com").arg(c)}});
        formato_ficha(1, "Clientes");
        item_ficha(1, 1, "Razon Social", 2, 3);
    }
    void TearDown() override {
        fija_apertura_escritorio({});
        borra_registro_ventanas();
        PruebaFichas::TearDown();
    }
    // The window on every client (7, 42, 43), opened on `codigo`, with those rows checked.
    std::unique_ptr<frmImprimirFicheros> ventana(const QString& codigo, const QList<int>& marcadas) {
        return ventana_fichas("Clientes", codigo, marcadas);
    }
    static QString texto_pdf(const QString& pdf) { return ejecuta("pdftotext", {pdf, "-"}); }

    QStringList abiertos;
};

TEST_F(PdfFichas, ElPdfDeLasMarcadasSeAbreSoloSiSeEscribio) {
    auto w = ventana("7", {1, 2});
    // The cards are made on a worker.
    const auto r = mide_respuesta([&] { w->btnPDF->click(); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    ASSERT_EQ(abiertos, QStringList{ruta("cliente42.pdf")});
    const QString texto = texto_pdf(abiertos[0]);
    EXPECT_TRUE(texto.contains("Cliente42") && texto.contains("Cliente43")) << qPrintable(texto);

    // Stopped as it begins: the file made before stays as it was and nothing is opened.
    QFile f(abiertos[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    abiertos.clear();
    {
        EscapeEnEjecucion escape(w.get(), 1);
        w->btnPDF->click();
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado. No se ha generado el fichero PDF."});
    msg.limpia();
    EXPECT_TRUE(abiertos.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);

    // Nothing checked, or the format gone: no file, nothing opened, not even the older one.
    abiertos.clear();
    auto* m = w->lvRegistros->model();
    for (int r = 0; r < 3; ++r) m->setData(m->index(r, 0), Qt::Unchecked, Qt::CheckStateRole);
    w->btnPDF->click();
    m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    bd->Execute("DELETE FROM [Formatos Impresion Ficheros]");
    w->btnPDF->click();
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

// The composer, through the local SMTP server of tests/support.
TEST_F(PdfFichas, ElCorreoVaALaFichaMarcadaConSuPdf) {
    ServidorCorreoPrueba correo(carpeta());
    ASSERT_FALSE(correo.puerto.isEmpty());
    registra_ventana("frmCorreos", [] { return new frmCorreos; });

    // Opened on client 7, client 42 checked alone: the mail goes to 42.
    auto w = ventana("7", {1});
    const auto [para, adjunto] = correo.envia([&] { w->btnCorreo->click(); }, "Su ficha");
    const QStringList l = correo.primer_mensaje();

    EXPECT_EQ(para, "c42@example.com");
    EXPECT_EQ(adjunto, ruta("cliente42.pdf"));
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_EQ(l.value(1), "TO:c42@example.com");
    const QString adjuntado = l.filter("ADJUNTO:").value(0).mid(8);
    ASSERT_FALSE(adjuntado.isEmpty());
    EXPECT_TRUE(texto_pdf(correo.buzon(adjuntado)).contains("Cliente42"));

    // Several cards have no one address.
    registra_ventana("frmCorreos", [] { return new QDialog; });
    auto varias = ventana("42", {1, 2});
    QTimer cierra;
    QObject::connect(&cierra, &QTimer::timeout, [&] {
        // The composer only: the selection window stays while its PDF is made.
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != varias.get()) d->reject();
    });
    cierra.start(20);
    varias->btnCorreo->click();
    EXPECT_EQ(estado().CorreoDireccion, "");
    EXPECT_EQ(estado().CorreoAdjunto, ruta("cliente42.pdf"));
}

}  // namespace
}  // namespace tarnex::pruebas
