// The program's printer serves one print at a time, and a PDF named in the print dialog needs no
// printer nor print service.

#include "Herramientas.h"
#include "ListaPrueba.h"
#include "PruebaTarnex.h"

#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColaImpresion.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

struct OtraImpresion {
    const char* nombre;
    std::function<void(QTableWidget&)> imprime;
};

// The three routines the list windows print with, each of a grid titled "Segunda".
const std::vector<OtraImpresion>& rutinas_de_lista() {
    static const std::vector<OtraImpresion> r = {
        {"imprime_lista", [](QTableWidget& g) { imprime_lista(&g, "Segunda", false, {}, {}, {}, {}, true, true, false); }},
        {"imprime_rejilla", [](QTableWidget& g) { imprime_rejilla(&g, "Segunda", {}, {}, {}, {}, true, true); }},
        {"ImprimirFlexGrid",
         [](QTableWidget& g) {
             PrinterFlex p;
             p.TextEncabezado1 = "Segunda";
             p.FinDocumento = true;
             p.ImprimirFlexGrid(&g);
         }},
    };
    return r;
}

class UnaImpresionALaVez : public PruebaTarnex {
protected:
    void TearDown() override {
        fija_dialogo_impresora({});
        fija_lista_impresoras({});
        fija_lista_impresoras_sistema({});
        Printer().reinicia();
        PruebaTarnex::TearDown();
    }
    void otra_rejilla(QTableWidget& g) {
        llena_rejilla(g, {"Otra"}, 3);
        g.item(0, 0)->setText("Otra lista");
    }
};

// A long listing is printing when another list window prints: the second is refused with a
// message and the first comes out whole, alone in its job.
TEST_F(UnaImpresionALaVez, UnaSegundaImpresionMientrasOtraDibujaSeRechaza) {
    for (const OtraImpresion& otra : rutinas_de_lista()) {
        SCOPED_TRACE(otra.nombre);
        msg.limpia();
        const QString pdf = ruta(QStringLiteral("primera-%1.pdf").arg(otra.nombre));
        impresora_pdf(pdf);
        ListaConInterrupcion modelo;
        modelo.setHorizontalHeaderLabels({"Codigo", "Nombre"});
        for (int i = 1; i <= 300; ++i)
            modelo.appendRow({new QStandardItem(QString::number(i)), new QStandardItem(QStringLiteral("Cliente %1").arg(i))});
        QTreeView vista;
        vista.setModel(&modelo);
        QTableWidget segunda;
        otra_rejilla(segunda);
        modelo.al_leer = [&] { otra.imprime(segunda); };

        imprime_lista(&vista, "Primera", false, {}, {}, {}, {}, true, true, false);

        EXPECT_EQ(msg.textos_mostrados(), QStringList{texto_impresora_ocupada()});
        EXPECT_FALSE(Printer().ocupada());
        // Every page with its header, the first one too: no part of the job went elsewhere.
        const QStringList paginas = paginas_pdf(pdf);
        ASSERT_GE(paginas.size(), 2);
        for (const QString& pagina : paginas) EXPECT_TRUE(pagina.contains("Primera")) << pagina.toStdString();
        const QString texto = paginas.join(QString());
        EXPECT_FALSE(texto.contains("Segunda"));
        EXPECT_FALSE(texto.contains("Otra lista"));
        EXPECT_EQ(texto.count("Cliente "), 300);
    }
}

// Labels, documents and a picture of the screen take the same turn: held, nothing else gets it.
TEST_F(UnaImpresionALaVez, ElTurnoEsDeUnaSolaImpresion) {
    impresora_pdf(ruta("turno.pdf"));
    {
        const tarnex::TurnoImpresora primero;
        ASSERT_TRUE(primero);
        EXPECT_FALSE(tarnex::TurnoImpresora());
        EXPECT_TRUE(Printer().ocupada());
        QPixmap imagen(10, 10);
        imagen.fill(Qt::black);
        try {
            imprime_imagen(imagen, 96, "Pantalla");
            ADD_FAILURE() << "the picture was printed under another print";
        } catch (const ErrorImpresion& e) {
            EXPECT_EQ(e.descripcion(), texto_impresora_ocupada());
        }
    }
    EXPECT_FALSE(Printer().ocupada());
    EXPECT_TRUE(tarnex::TurnoImpresora());
    EXPECT_FALSE(QFile::exists(ruta("turno.pdf")));
}

// No print service on the desktop: Qt's own dialog, its file printer chosen and a file named,
// and the list comes out in that PDF.
TEST_F(UnaImpresionALaVez, SinServicioDeImpresionUnaListaSaleEnElPdfDelDialogo) {
    fija_lista_impresoras({});
    instala_impresoras_del_sistema();
    ASSERT_FALSE(hay_impresoras());
    for (const OtraImpresion& rutina : rutinas_de_lista()) {
        SCOPED_TRACE(rutina.nombre);
        msg.limpia();
        Printer().reinicia();
        const QString pdf = ruta(QStringLiteral("sin servicio %1.pdf").arg(rutina.nombre));
        QTableWidget rejilla;
        otra_rejilla(rejilla);
        bool visto = false;
        QTimer mira;
        QObject::connect(&mira, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QPrintDialog*>(w);
                auto* fichero = d && d->isVisible() ? d->findChild<QLineEdit*>("filename") : nullptr;
                if (!fichero) continue;
                visto = true;
                mira.stop();
                fichero->setText(pdf);
                d->accept();
            }
        });
        mira.start(10);
        if (dialogo_impresora(0)) rutina.imprime(rejilla);
        mira.stop();
        EXPECT_TRUE(visto);
        // The service's silence is told before the dialog, and nothing after it.
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"El servicio de impresión no responde."});
        ASSERT_TRUE(QFile::exists(pdf));
        const QString texto = paginas_pdf(pdf).join(QString());
        EXPECT_TRUE(texto.contains("Segunda")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Otra lista")) << texto.toStdString();
    }
}

}  // namespace
}  // namespace tarnex::pruebas
