/*
 * Shows count, total, bases, costs and profit of the kinds of sales document for the day, month
 * and year of a date. cmdMostrar_Click reads the summary on a worker, writes it into text boxes
 * found by name, and then copies those texts into a hidden grid. From then on the boxes are the
 * source: the workbook is built from their texts, and the printout from the hidden grid. The mail
 * command writes the same workbook and hands its path to the mail window through the shared
 * program state.
 */
#include "reports/special/frmParteDiario.h"

#include "core/base/Avance.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "reports/special/ParteDiarioLibro.h"
#include "reports/special/ResumenVentas.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui_frmParteDiario.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <atomic>

namespace tarnex::informes {

namespace {

// These words are part of the box names, and their order matches the day, month and year of the
// figures and the colours below.
const char* const kPeriodos[] = {"Dia", "Mes", "Anyo"};

// Windows colour values (red in the low byte) as the boxes' backgrounds.
QColor color_windows(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// With the low byte as red, 0xC00000 is red 0, green 0, blue 192: a dark blue for the day, a pure
// blue for the month, and 0xFF8080 (128, 128, 255) for the year.
constexpr qint32 kColorPeriodo[] = {0xC00000, 0xFF0000, 0xFF8080};
// Only the low byte is set, which gives pure red; it marks a negative percentage.
constexpr qint32 kRojo = 255;

void colorea(QLineEdit* e, qint32 fondo) {
    // White figures where they read on the period's colour.
    QPalette p = e->palette();
    p.setColor(QPalette::Text, Qt::white);
    e->setPalette(p);
    pon_fondo(e, QPalette::Base, color_windows(fondo));
}

}  // namespace

frmParteDiario::frmParteDiario(QWidget* parent) : QWidget(parent), ui(new Ui::frmParteDiario) {
    ui->setupUi(this);
    // Comes before any use of caja, which finds the boxes by names that carry an index in
    // brackets.
    restaura_nombres_indexados(this);
    // The window deletes itself when closed, so it has to be created with new, and a plain pointer
    // kept to it is dead afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    const QColor fondo = color_windows(estado().ColorVentana);
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(ui->chkOmitir)})
        pon_fondo(w, QPalette::Window, fondo, true);
    for (auto [i, l] : controles_indexados<QLabel>(this, QStringLiteral("Label2"))) pon_texto(l, color_windows(0x800000));
    for (auto [i, l] : controles_indexados<QLabel>(this, QStringLiteral("Label3"))) pon_texto(l, color_windows(0xC0));
    // Index 3 has no kind. The lookup is checked because a box that is not on the form is simply
    // passed over.
    for (int k : {0, 1, 2, 4})
        for (int p = 0; p < 3; ++p)
            for (const char* c : {"Cantidad", "Cantidades", "Bases", "Costes", "Beneficios", "Porcentaje"})
                if (QLineEdit* e = caja(QString::fromLatin1(c), QString::fromLatin1(kPeriodos[p]), k))
                    colorea(e, kColorPeriodo[p]);
    ui->TxtFecha->setDate(hoy());
    // The list is addressed by box index, so it grows until the index fits: after 0, 1 and 2 it
    // has three entries, and index 4 adds two, leaving entry 3 empty.
    for (const auto& t : tipos_resumen()) {
        while (TiposDocumento.size() <= t.indice) TiposDocumento << QString();
        TiposDocumento[t.indice] = t.tipo;
    }
    // The print grid: never shown, one fixed row (the header of the printed table).
    gridListados = new QTableWidget(this);
    gridListados->setObjectName(QStringLiteral("gridListados"));
    gridListados->hide();
    connect(ui->cmdMostrar, &QPushButton::clicked, this, &frmParteDiario::cmdMostrar_Click);
    connect(ui->btnExcel, &QPushButton::clicked, this, &frmParteDiario::btnExcel_Click);
    connect(ui->btnEnviarCorreo, &QPushButton::clicked, this, &frmParteDiario::btnEnviarCorreo_Click);
    connect(ui->btnImprimir, &QPushButton::clicked, this, &frmParteDiario::btnImprimir_Click);
    connect(ui->btnSalir, &QPushButton::clicked, this, &QWidget::close);
}

frmParteDiario::~frmParteDiario() = default;

// caja("Bases", "Mes", 2) looks for "txtBasesMes(2)". Gives null when no such box exists, so
// renaming a box on the form breaks the lookup without a compile error.
QLineEdit* frmParteDiario::caja(const QString& columna, const QString& periodo, int indice) const {
    return findChild<QLineEdit*>(QStringLiteral("txt%1%2(%3)").arg(columna, periodo).arg(indice));
}

QString frmParteDiario::Formato(double valor, bool porcentaje) const { return formato_resumen(valor, porcentaje); }

// Takes the sign from the text shown, so it has to run after the percentages are written: "-3,20%"
// turns red, "3,20%" gets its period's colour back.
void frmParteDiario::pinta_porcentajes(int indice) {
    for (int p = 0; p < 3; ++p)
        if (QLineEdit* e = caja(QStringLiteral("Porcentaje"), QString::fromLatin1(kPeriodos[p]), indice))
            colorea(e, e->text().contains(QLatin1Char('-')) ? kRojo : kColorPeriodo[p]);
}

void frmParteDiario::cmdMostrar_Click() {
    // The window goes on handling events during the run, so a second click could come in here; it
    // is dropped.
    if (ocupado_) return;
    ocupado_ = true;
    // The date and the box are read before the worker starts, since widgets belong to the window's
    // thread.
    const QDate fecha = ui->TxtFecha->date();
    const bool omitir = ui->chkOmitir->isChecked();
    // The four kinds are read on a worker, the general bar following the kinds and the other the
    // rows of the kind being read; the boxes are written only when the whole summary is in, so a
    // stop (the panel's «Cancelar» or Escape) leaves the last figures as they were.
    std::array<ResumenTipo, 4> resumen;
    // The worker publishes its progress object here and the timer reads it on the window's thread.
    // It is null until the worker begins, and ticks before that do nothing.
    std::atomic<Avance*> en_curso{nullptr};
    QTimer filas;
    filas.setInterval(50);
    // Each kind is worth 100 steps, so the remainder is the share of the current kind: 250 steps
    // done means two kinds finished and the third at 50. The slot captures locals by reference;
    // the connection ends with the local timer, which is destroyed before en_curso.
    connect(&filas, &QTimer::timeout, this, [&] {
        if (const Avance* a = en_curso.load()) ui->pbListados->setValue(static_cast<int>(a->hecho() % PasosPorTipoResumen));
    });
    ui->pbListados->setRange(0, 100);
    ui->pbListados->setValue(0);
    ui->pbListados->show();
    filas.start();
    bool completo = false;
    try {
        OpcionesEjecucion o;
        o.barra = ui->pbListadosGeneral;
        o.lectura = true;
        completo = ejecuta_en_fondo(this, [&](Avance& a) {
            en_curso = &a;
            resumen = resumen_ventas(base_datos_empresa(), fecha, omitir, &a);
        }, o);
    } catch (const std::exception& e) {
        // The same tidying as after a normal run, done before the error is shown; with ocupado_
        // left set, the button would ignore every later click.
        filas.stop();
        ui->pbListados->hide();
        ocupado_ = false;
        muestra_error(e);
        return;
    }
    filas.stop();
    ui->pbListados->hide();
    ocupado_ = false;
    // A stopped run changes neither the boxes nor the print grid.
    if (!completo) return;
    for (const ResumenTipo& t : resumen) {
        // The same order as kPeriodos, as one index serves both.
        const CifrasPeriodo* cifras[] = {&t.dia, &t.mes, &t.anyo};
        for (int p = 2; p >= 0; --p) {
            const QString per = QString::fromLatin1(kPeriodos[p]);
            const CifrasPeriodo& c = *cifras[p];
            caja(QStringLiteral("Cantidad"), per, t.indice)->setText(QString::number(c.cantidad));
            caja(QStringLiteral("Cantidades"), per, t.indice)->setText(Formato(c.total, false));
            caja(QStringLiteral("Bases"), per, t.indice)->setText(Formato(c.bases, false));
            // Kinds 0 and 1 show only count, total and bases; the boxes for costs, profit and
            // percentage are filled from index 2 on.
            if (t.indice < 2) continue;
            caja(QStringLiteral("Costes"), per, t.indice)->setText(Formato(c.costes, false));
            // The profit is taken on the bases, without taxes: bases of 1000 and costs of 750 give
            // "250,00".
            caja(QStringLiteral("Beneficios"), per, t.indice)->setText(Formato(c.bases - c.costes, false));
            caja(QStringLiteral("Porcentaje"), per, t.indice)->setText(porcentaje_resumen(c));
        }
        if (t.indice >= 2) pinta_porcentajes(t.indice);
    }
    // Last, because it reads the texts just written.
    carga_rejilla_parte();
}

// Copies the box texts into the print grid. A box that does not exist counts as empty text, and
// existing cells are reused with their text replaced.
void frmParteDiario::carga_rejilla_parte() {
    gridListados->setRowCount(17);
    gridListados->setColumnCount(7);
    for (const CeldaParte& c : celdas_parte([this](const QString& col, const QString& per, int k) {
             QLineEdit* e = caja(col, per, k);
             return e ? e->text() : QString();
         })) {
        // The cells come numbered from 1 and the table counts from 0, so row 1, column 1 goes to
        // item (0, 0).
        auto* item = gridListados->item(c.fila - 1, c.columna - 1);
        if (!item) {
            item = new QTableWidgetItem;
            gridListados->setItem(c.fila - 1, c.columna - 1, item);
        }
        item->setText(c.texto);
    }
}

// Both the Excel and the mail command use this one path, so each export writes to the same file.
QString frmParteDiario::ruta_libro() { return estado().CarpetaPrograma + QStringLiteral("/partediario.xlsx"); }

// Writes what the boxes show at this moment, not figures read again from the database. An empty
// path gives a message and false; otherwise the result is that of the writing.
bool frmParteDiario::exporta_parte_excel(const QString& ruta) {
    if (ruta.isEmpty()) {
        MsgBox(QStringLiteral(" Falta la ruta del archivo de Excel."), Botones::Aceptar, Icono::Ninguno);
        return false;
    }
    return escribe_libro_parte(ruta, celdas_parte([this](const QString& col, const QString& per, int k) {
                                   QLineEdit* e = caja(col, per, k);
                                   return e ? e->text() : QString();
                               }));
}

void frmParteDiario::btnExcel_Click() {
    const QString ruta = ruta_libro();
    // The workbook is opened only when it was written.
    if (exporta_parte_excel(ruta)) abre_asociado(ruta, QStringLiteral("open"));
}

void frmParteDiario::btnEnviarCorreo_Click() {
    // The permission is asked before anything is written to disk.
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C141"))) {
        muestra_sin_permiso();
        return;
    }
    const QString ruta = ruta_libro();
    if (!exporta_parte_excel(ruta)) return;
    // The mail window gets no arguments: recipient, address and attachment travel in the shared
    // state, filled in before that window is created.
    estado().CorreoDestinatario = estado().EmpRazonSocial;
    estado().CorreoDireccion = estado().EmpEmail;
    estado().CorreoAdjunto = ruta;
    // The window is owned here and destroyed when the handler returns; when it could not be
    // created nothing is shown.
    std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmCorreos")));
    if (w) muestra_ventana(w.get(), true);
}

void frmParteDiario::btnImprimir_Click() {
    // Leaving the printer dialog without accepting ends the command with nothing printed.
    if (!dialogo_impresora(0)) return;
    PrinterFlex p;
    p.ColorEncabezado1 = 0;
    p.ColorEncabezado2 = 0;
    p.SizeEncabezado1 = 14;
    p.SizeEncabezado2 = 12;
    p.TextEncabezado1 = titulo_impresion_parte(ui->TxtFecha->date());
    p.CentrarEncabezado2 = true;
    p.ColorPiePagina = 0;
    p.SizePiePagina = 10;
    p.TextPiePagina = QStringLiteral("         Fecha: ") + hoy().toString(QStringLiteral("dd/MM/yy"));
    p.Orientacion = 2;
    p.AjustarColumnas = true;
    p.FinDocumento = true;
    p.ImprimirFlexGrid(gridListados);
}

}  // namespace tarnex::informes
