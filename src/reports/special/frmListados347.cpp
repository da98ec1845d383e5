/*
 * Fills a grid with one row per client or supplier, holding the year's total and its quarters, and
 * prints or exports that grid. The side comes from the tipo and CompraVenta properties, the year
 * and the minimum from boxes of the window. muestra_listado copies those inputs, has the rows
 * computed and turned into text on a worker, and adds them to the grid once the run is complete.
 * Printing and exporting start from the grid itself, so they give what the last listing left in
 * it.
 */
#include "reports/special/frmListados347.h"

#include "core/base/Avance.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/widgets/EjecucionFondo.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/comun/SalidaRejilla.h"
#include "reports/special/Listado347.h"
#include "ui_frmListados347.h"

#include <QProgressBar>

namespace tarnex::informes {

frmListados347::frmListados347(QWidget* parent) : VentanaInforme(parent), ui(new Ui::frmListados347) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmListados347"));
    setMinimumSize(800, 450);
    // Copied by value into each ribbon action, so it outlives this constructor; it holds nothing
    // but the window pointer.
    auto exporta = [this](FormatoSalida f) {
        ejecuta([this, f] { exporta_rejilla_informe(ui->gridListados, windowTitle(), f); });
    };
    // The text that opens each entry is the number of its group in the list of headings: "1" goes
    // under Mostrar, "4" under Último.
    construye_ribbon({QStringLiteral("Mostrar"), QStringLiteral("Exportar"), QStringLiteral("Otros"), QStringLiteral("Último")},
                     {{"1", "&Mostrar en Pantalla", 43, "Mostrar en Pantalla (F5)", [this] { muestra_listado(); }},
                      {"1", "&Impresora", 31, "Impresora", [this] { imprime_listado(); }},
                      {"2", "&Excel", 47, "Hoja de cálculo Excel", [exporta] { exporta(FormatoSalida::Excel); }},
                      {"2", "&Word", 49, "Documento Word", [exporta] { exporta(FormatoSalida::Word); }},
                      {"2", "&Texto", 51, "Documento de Texto", [exporta] { exporta(FormatoSalida::Texto); }},
                      {"2", "We&b", 53, "Explorador de Internet", [exporta] { exporta(FormatoSalida::Web); }},
                      {"3", "&Fuente", 55, "Tipo de letra", [this] { cambia_fuente_rejilla(ui->gridListados, this); }},
                      {"4", "Sa&lir", 29, "Salir (F8, Ctrl+S)", [this] { close(); }}});
}

// Defined here, where ui_frmListados347.h is included: the unique_ptr of the header sees only a
// forward declaration and could not delete it there.
frmListados347::~frmListados347() {
}

RejillaInforme* frmListados347::rejilla() const {
    return ui->gridListados;
}

bool frmListados347::prepara() {
    // The listing starts on the current year; the headings are laid out before any data is asked
    // for.
    ui->txtAnyo->setText(QString::number(hoy().year()));
    cabeceras();
    return true;
}

// Adds the columns anew on each call, so the grid is emptied first. muestra_listado calls it again
// because the first heading carries tipo_, which may have changed through its property since the
// window was prepared.
void frmListados347::cabeceras() {
    RejillaInforme* g = ui->gridListados;
    g->vacia();
    // A grid 800 pixels wide gives 12000: 750 for the code, about 4286 for the name, 1000 each for
    // the tax number and the total, 1200 for each quarter. That adds up to about 11836, just under
    // the width, so a wider column must take its room from another.
    const double w = g->width() * 15.0;  // twips
    g->agrega_columna(QStringLiteral("ID ") + tipo_, w / 16, 0, false);
    g->agrega_columna(QStringLiteral("Razón Social"), w / 2.8, 0, false);
    g->agrega_columna(QStringLiteral("NIF/CIF"), w / 12, 0, false);
    g->agrega_columna(QStringLiteral("Total"), w / 12, 7, false);
    g->agrega_columna(QStringLiteral("1er Trimestre"), w / 10, 7, false);
    g->agrega_columna(QStringLiteral("2º Trimestre"), w / 10, 7, false);
    g->agrega_columna(QStringLiteral("3er Trimestre"), w / 10, 7, false);
    g->agrega_columna(QStringLiteral("4º Trimestre"), w / 10, 7, false);
}

void frmListados347::muestra_listado() {
    // Returns without a message when the window did not load properly or a run is already going.
    if (!carga_correcta() || ocupado()) return;
    ejecuta([this] {
        cabeceras();
        mensajes().puntero(Puntero::Normal);
        // Read here, on the window's thread: the worker must not touch widgets, and a property
        // changed during the run must not mix two sides in one listing.
        const QString tipo = tipo_, compra_venta = compra_venta_, minimo = ui->txtBaseImponible->text();
        const int anyo = a_largo(ui->txtAnyo->text());
        // The invoices are added up and the parties named on a worker, the bar following the
        // invoices; a stop (the panel's «Cancelar» or Escape) ends it at once with nothing shown.
        std::vector<QStringList> textos;
        OpcionesEjecucion o;
        o.barra = ui->pbListados;
        o.lectura = true;
        // The worker captures the locals by reference, textos among them, so the call has to last
        // as long as the work does. False means the run was stopped.
        const bool completo = ejecuta_en_fondo(this, [&](Avance& a) {
            const auto filas = listado_347(base_datos_empresa(), tipo, compra_venta, anyo, minimo, progreso_porcentaje(a));
            // Any value of tipo other than "Cliente" looks the parties up among the suppliers.
            const QString maestro = tipo == QLatin1String("Cliente") ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
            const int moneda = estado().MonedaPrincipal;
            textos.reserve(filas.size());
            for (const Fila347& f : filas) {
                // Naming a party takes two lookups, so the stop is asked again at each row after
                // the invoices have been added up.
                if (a.para()) throw ProcesoCancelado{};
                QStringList t{f.codigo, descripcion_codigo(maestro, f.codigo, QStringLiteral("Razon Social"), false, true),
                              descripcion_codigo(maestro, f.codigo, QStringLiteral("NIF"), false, true),
                              formatea(f.total, moneda)};
                // The cells follow the column order of cabeceras: code, name, tax number, total,
                // then the quarters. A column added there needs its cell at the same place here.
                for (double q : f.trimestres) t << formatea(q, moneda);
                textos.push_back(t);
            }
        }, o);
        // The grid was already emptied above, so a stopped run leaves only the headings.
        if (!completo) return;
        ui->gridListados->agrega_filas(textos, ui->gridListados->palette().base().color(),
                                       ui->gridListados->palette().base().color());
    });
}

void frmListados347::imprime_listado() {
    ejecuta([this] {
        const QString anyo = ui->txtAnyo->text();
        ImpresionRejilla i;
        i.titulo = QStringLiteral("LIBRO REGISTRO FACTURAS EMITIDAS DESDE EL 01/01/") + anyo + QStringLiteral(" AL 31/12/") + anyo;
        i.subtitulo = QStringLiteral("IVA REPERCUTIDO POR COMPRAS COMUNITARIAS");
        i.tamano_subtitulo = 12;
        i.centrar_subtitulo = true;
        i.pie = QStringLiteral("         Fecha: ") + hoy().toString(QStringLiteral("dd/MM/yy"));
        i.ajustar_columnas = true;
        imprime_rejilla_informe(ui->gridListados, i);
    });
}

}  // namespace tarnex::informes
