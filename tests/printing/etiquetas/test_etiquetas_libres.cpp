/*
 * Checks labels typed by hand: how many fit on a sheet, where their lines fall, how copies run
 * across pages and what the window asks before printing. The measures come from stored settings,
 * which each test changes through ajusta and TearDown deletes. Most tests draw on a recording
 * canvas and turn the recorded positions back into rows and columns; one prints a PDF to see where
 * the text is cut. The window tests replace its canvas with one that counts jobs.
 */
#include "EtiquetasPrueba.h"

#include "core/config/Configuracion.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "printing/etiquetas/EtiquetasLibres.h"
#include "printing/etiquetas/frmEtiquetas.h"
#include "printing/lienzo/LienzoPintor.h"
#include "ui/dialogs/options/ClavesOpciones.h"

#include <QComboBox>
#include <QPrinter>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using namespace impresion;

class EtiquetasLibres : public PruebaEtiquetas {
protected:
    // Both the settings and the window's canvas maker outlive a test. The maker holds `this`, so
    // it has to be cleared while the fixture still exists.
    void TearDown() override {
        DeleteSetting(opciones::SeccionEtiquetas);
        frmEtiquetas::fija_lienzo({});
        PruebaEtiquetas::TearDown();
    }
    // The window's labels drawn on recordings, each job counted in `trabajos`.
    void cuenta_trabajos() {
        frmEtiquetas::fija_lienzo([this] {
            ++trabajos;
            return std::make_unique<LienzoGrabacion>();
        });
    }
    int trabajos = 0;
    static void ajusta(const QString& clave, const QString& valor) {
        SaveSetting(opciones::SeccionEtiquetas, clave, valor);
    }
    // The pointers lead into l.trazos, so they hold only while `l` lives and nothing more is drawn
    // on it.
    static std::vector<const Trazo*> textos(const LienzoGrabacion& l) {
        std::vector<const Trazo*> r;
        for (const Trazo& t : l.trazos)
            if (t.tipo == Trazo::Tipo::Texto) r.push_back(&t);
        return r;
    }
    // Page, row and column of a label's first line, with nothing stored (70 x 35 mm labels,
    // page top margin 9 mm, label margins 1 mm).
    static QString lugar(const Trazo& t) {
        // Positions are in centimetres and 567 units make one: 3969 is a 7 cm label and 56.7 its 1
        // mm margin. A line at x = 7.1, y = 8.0 gives (4025.7 - 56.7) / 3969 = 1 and (4536 - 510.3
        // - 56.7) / 1984.5 = 2, so row 3, column 2. Rounding absorbs the floating-point error.
        const int columna = static_cast<int>(std::lround((t.x * 567 - 56.7) / 3969)) + 1;
        const int fila = static_cast<int>(std::lround((t.y * 567 - 510.3 - 56.7) / 1984.5)) + 1;
        return QStringLiteral("%1:%2,%3").arg(t.pagina).arg(fila).arg(columna);
    }
};

TEST_F(EtiquetasLibres, SheetCountsFromTheSettings) {
    // A size that is empty, zero or not a number counts as the default. A label of 211 mm is wider
    // than the 210 mm page, so no column fits, and a height of 28 gives 280 / 28 = 10 rows.
    const struct {
        const char *clave, *valor;
        int columnas, filas;
    } casos[] = {
        {"EtiTamañoEtiAncho", "", 3, 8},      // 210 / 70, (297 - 9 - 8) / 35
        {"EtiTamañoEtiAncho", "105", 2, 8},
        {"EtiTamañoEtiAncho", "211", 0, 8},
        {"EtiTamañoEtiAncho", "abc", 3, 8},   // not a number: the default
        {"EtiTamañoEtiAlto", "0", 3, 8},
        {"EtiTamañoEtiAlto", "28", 3, 10},
    };
    for (const auto& c : casos) {
        // The whole section is cleared, so a case does not inherit the size set by the one before.
        DeleteSetting(opciones::SeccionEtiquetas);
        ajusta(QString::fromUtf8(c.clave), c.valor);
        EXPECT_EQ(columnas_etiquetas_libres(), c.columnas) << c.clave << "=" << c.valor;
        EXPECT_EQ(filas_etiquetas_libres(), c.filas) << c.clave << "=" << c.valor;
    }
}

TEST_F(EtiquetasLibres, LinesStepDownTheLabelUntilItsBottomMargin) {
    LienzoGrabacion l;
    imprime_etiqueta_libre(l, {"a", "b", "c", "d"}, 2, 3);
    auto t = textos(l);
    ASSERT_EQ(t.size(), 4u);
    // Row 2 starts at 9 + 35 + 1 = 45 mm, which is 4.5 x 567 = 2551.5, and each line adds 240.
    // Column 3 puts x at 14.1 cm, or 7994.7.
    const double ys[] = {2551.5, 2791.5, 3031.5, 3271.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(t[i]->x * 567, 7994.7, 0.01);
        EXPECT_NEAR(t[i]->y * 567, ys[i], 0.01);
    }
    EXPECT_EQ(t[0]->fuente.nombre, "Arial");
    EXPECT_EQ(t[0]->fuente.tamano, 10);
    EXPECT_FALSE(t[0]->fuente.negrita);

    // A line that would end below the label's bottom margin is left out and told, the first one
    // too under a font taller than the label; an empty one is not told.
    const struct {
        const char *alto, *tamano;
        std::size_t lineas;
        // A line takes 240 / 567 = 0.42 cm. A 12 mm label leaves 10 mm between its margins, enough
        // for two lines (8.5 mm) but not three; an 8 mm label leaves 6 mm, enough for one.
        QStringList avisos;
    } altos[] = {{"12", "", 2, {"La línea 3 no cabe en la etiqueta."}},
                 {"8", "", 1, {"La línea 2 no cabe en la etiqueta.", "La línea 3 no cabe en la etiqueta."}},
                 {"8", "40", 0,
                  {"La línea 1 no cabe en la etiqueta.", "La línea 2 no cabe en la etiqueta.",
                   "La línea 3 no cabe en la etiqueta."}}};
    for (const auto& a : altos) {
        ajusta("EtiTamañoEtiAlto", a.alto);
        ajusta("EtiTamañoFuente", a.tamano);
        LienzoGrabacion m;
        imprime_etiqueta_libre(m, {"a", "b", "c", ""}, 1, 1);
        EXPECT_EQ(textos(m).size(), a.lineas) << a.alto << " " << a.tamano;
        EXPECT_EQ(avisos_etiquetas_libres({"a", "b", "c", ""}), a.avisos) << a.alto << " " << a.tamano;
    }
    // The label is still 8 mm high from the last case. With size 40 kept as well, "a" would be
    // left out and there would be no text to look at.
    ajusta("EtiTamañoFuente", "");

    // Only the exact word switches a style on.
    ajusta("EtiNegritaFuente", "si");
    ajusta("EtiCursivaFuente", "Si");
    ajusta("EtiNombreFuente", "Courier New");
    LienzoGrabacion n;
    imprime_etiqueta_libre(n, {"a"}, 1, 1);
    ASSERT_FALSE(textos(n).empty());
    EXPECT_FALSE(textos(n)[0]->fuente.negrita);
    EXPECT_TRUE(textos(n)[0]->fuente.cursiva);
    EXPECT_EQ(textos(n)[0]->fuente.nombre, "Courier New");
}

TEST_F(EtiquetasLibres, CopiesWalkTheSheetAndStartASheetOnlyForALabel) {
    const auto recorre = [&](int copias, int fila, int columna, int* paginas = nullptr) {
        LienzoGrabacion l;
        const int p = imprime_etiquetas_libres(l, {"L"}, copias, fila, columna);
        if (paginas) *paginas = p;
        QStringList r;
        for (const Trazo* t : textos(l)) r << lugar(*t);
        return r;
    };
    // Copies fill a row from left to right and then go down: from row 3, column 2, two labels
    // finish that row and three fill the next.
    EXPECT_EQ(recorre(5, 3, 2), QStringList({"1:3,2", "1:3,3", "1:4,1", "1:4,2", "1:4,3"}));
    int paginas = 0;
    // A sheet holds 3 x 8 = 24 labels, so 24 copies stay on one page and the 25th opens the second
    // at row 1, column 1.
    EXPECT_EQ(recorre(24, 1, 1, &paginas).size(), 24);
    EXPECT_EQ(paginas, 1);
    const QStringList v = recorre(25, 1, 1, &paginas);
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(v.back(), "2:1,1");
    EXPECT_TRUE(recorre(0, 1, 1, &paginas).isEmpty());
    EXPECT_EQ(paginas, 0);
}

TEST_F(EtiquetasLibres, WindowPrintsTheCopiesOrNothing) {
    cuenta_trabajos();
    frmEtiquetas w;
    w.setTabla("Solo");
    EXPECT_EQ(w.windowTitle(), "Etiquetas");
    EXPECT_EQ(w.campo(6)->maxLength(), 40);
    EXPECT_EQ(w.campo(0)->text(), "1");
    ASSERT_EQ(w.comImpresora->count(), 1);
    EXPECT_TRUE(w.comImpresora->itemText(0).startsWith("Impresora de pruebas en "));
    // Choosing a printer makes it this program's printer.
    emit w.comImpresora->activated(0);
    EXPECT_EQ(Printer().DeviceName(), "Impresora de pruebas");
    w.campo(6)->setText("Hola");
    // Field 0 is the number of copies; neither an empty one nor zero may start a job.
    for (const char* copias : {"", "0"}) {
        w.campo(0)->setText(copias);
        w.btnImprimir_Click();
    }
    EXPECT_EQ(trabajos, 0);
    w.campo(0)->setText("3");
    w.btnImprimir_Click();
    EXPECT_EQ(trabajos, 1);

    // With no printer installed the user is told and no job starts.
    frmEtiquetas::fija_lienzo({});
    fija_lista_impresoras([] { return QStringList(); });
    w.campo(0)->setText("2");
    w.btnImprimir_Click();
    EXPECT_EQ(msg.ultimo().texto, "No existe ninguna impresora instalada en este equipo.");
}


// A typed line longer than its label is cut at the label's right margin, never printed onto the
// label beside it, and the window asks before it prints so.
TEST_F(EtiquetasLibres, ALineLongerThanItsLabelIsCutAtItsEdgeAndAskedFirst) {
    const QString larga(40, QLatin1Char('M'));
    EXPECT_EQ(avisos_etiquetas_libres({"Corta", larga}), QStringList{"La línea 2 no cabe en la etiqueta."});
    EXPECT_TRUE(avisos_etiquetas_libres({"Corta", "", "Otra corta"}).isEmpty());

    // On a PDF printer, row 1 column 1: 70 mm labels, 1 mm margins inside.
    const QString pdf = ruta("libres.pdf");
    {
        auto q = impresora_pdf(pdf);
        LienzoPintor l(*q);
        imprime_etiqueta_libre(l, {"Corta", larga}, 1, 1);
        ASSERT_TRUE(l.EndDoc());
    }
    bool vista = false;
    for (const Palabra& p : palabras(pdf)) {
        // A 7 cm label less its 1 mm right margin ends at 6.9 cm; 0.02 allows for rounding in the
        // positions read back.
        EXPECT_LE(p.x_fin, 6.9 + 0.02) << p.texto.toStdString();
        if (p.texto.startsWith('M')) {
            vista = true;
            EXPECT_LT(p.texto.size(), larga.size());
        }
    }
    // Without this, a PDF that lost the long line altogether would pass the loop above.
    EXPECT_TRUE(vista);

    cuenta_trabajos();
    frmEtiquetas w;
    w.setTabla("Solo");
    w.campo(7)->setText(larga);
    const QString pregunta = "La línea 2 no cabe en la etiqueta.\n\nEsos textos saldrán cortados en el borde de la "
                             "etiqueta.\n\n¿Desea imprimirlas de todos modos?";
    // The answer is set before the click, because the question is asked while the click is being
    // handled. "No" leaves the job count at 0, and "Si" then prints the same label.
    msg.responde(Respuesta::No);
    w.btnImprimir_Click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{pregunta});
    EXPECT_EQ(trabajos, 0);
    msg.responde(Respuesta::Si);
    w.btnImprimir_Click();
    EXPECT_EQ(trabajos, 1);
}

}  // namespace
}  // namespace tarnex::pruebas
