/*
 * Shows how each article's stock has varied and sends that list to the screen, a printer or a text
 * file. The constructor ties ribbon buttons, shortcuts and controls to a few shared actions, and
 * prepara() fills in the starting values. genera_listado() turns the ticked ranges into criteria,
 * lets variacion_stock() build the rows and stores them in filas_, the model behind lvListados.
 * Printing and exporting take their rows from that view and their foot from the count label
 * without querying again, so a listing has to be generated before they have rows to put out.
 */
#include "reports/lineas/frmVariacionStock.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Twips.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/text/FechasHoras.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "reports/lineas/VariacionStock.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui_frmVariacionStock.h"

#include <QCheckBox>
#include <QSizePolicy>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

namespace tarnex::informes {

namespace {

// Gives null when no label has that name; the callers use the result directly, so the names must
// exist in the form.
QLabel* etiqueta(const QObject* v, const QString& n) {
    return v->findChild<QLabel*>(n);
}

// The order is shared with the rows from variacion_stock(), the six widths in llena() and the
// right-aligned columns 2 to 5 set in the constructor. A change to one needs the others changed
// too.
const QStringList cabeceras = {QStringLiteral("Referencia"),    QStringLiteral("Descripcion"),
                               QStringLiteral("Stock"),         QStringLiteral("Stock Inicial"),
                               QStringLiteral("Stock Vendido"), QStringLiteral("Stock Comprado")};

}  // namespace

// Returns a reference to one function object for the whole process, so assigning to it replaces
// the dialog for every window of this class until it is assigned again.
std::function<QString(QWidget*, const QString&)>& frmVariacionStock::dialogo_guardar() {
    static std::function<QString(QWidget*, const QString&)> f = [](QWidget* padre, const QString& propuesto) {
        return QFileDialog::getSaveFileName(padre, QStringLiteral("Listado en Fichero"),
                                            QDir(estado().CarpetaPrograma).filePath(propuesto),
                                            QStringLiteral("Archivos de texto (*.txt)"));
    };
    return f;
}

frmVariacionStock::frmVariacionStock(QWidget* parent) : VentanaInforme(parent), ui(new Ui::frmVariacionStock) {
    ui->setupUi(this);
    // The progress bar shows during a run only; its row stays, so nothing under it moves.
    {
        QSizePolicy reserva = ui->pbListados->sizePolicy();
        reserva.setRetainSizeWhenHidden(true);
        ui->pbListados->setSizePolicy(reserva);
    }
    // Must come before the first findChild() by an indexed name, such as chkSeleccion(1) below.
    restaura_nombres_indexados(this);
    setObjectName(QStringLiteral("frmVariacionStock"));
    setMinimumSize(900, 500);
    construye_ribbon({QStringLiteral("Mostrar"), QStringLiteral("Otros"), QStringLiteral("Último")},
                     {{"1", "&Mostrar en Pantalla", 45, "Mostrar en Pantalla (F5)", [this] { genera_listado(); }},
                      {"1", "&Impresora", 21, "Imprimir en Impresora (F8)", [this] { imprime_listado(); }},
                      {"2", "&Archivo", 67, "Imprimir en archivo", [this] { listado_fichero(); }},
                      {"2", "&Fuente", 55, "Tipo de letra", [this] { cambia_fuente(); }},
                      {"2", "&Seleccion", 31, "Imprimir Selección (F9)", [this] { imprime_seleccion(); }},
                      {"3", "&Salir", 29, "Salir", [this] { close(); }}});
    atajo_con_modificadores(Qt::Key_F5, [this] { genera_listado(); });
    atajo(QKeySequence(Qt::Key_F8), [this] { imprime_listado(); });
    atajo(QKeySequence(Qt::Key_F9), [this] { imprime_seleccion(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { close(); });
    // An empty action: the window takes Ctrl+F and does nothing with it.
    atajo(QKeySequence(Qt::CTRL | Qt::Key_F), [] {});
    for (int i : {1, 2}) {
        auto* chk = findChild<QCheckBox*>(QStringLiteral("chkSeleccion(%1)").arg(i));
        // i is captured by value because the handler runs long after the loop has ended.
        connect(chk, &QCheckBox::clicked, this, [this, i] { muestra_fila(i); });
    }
    for (const char* n : {"txtDesde(2)", "txtHasta(2)"}) {
        auto* caja = findChild<QLineEdit*>(QString::fromLatin1(n));
        // eventFilter() swallows Enter before the box sees it, so this check runs when the box
        // loses the focus, which Enter also causes by moving to the next control.
        connect(caja, &QLineEdit::editingFinished, this, [caja] { comprueba_fecha(caja); });
    }
    auto* copias = findChild<QLineEdit*>(QStringLiteral("bdCampo(0)"));
    // Works one way only: a number typed in the copies box does not move the scroll bar.
    connect(ui->UpDown1, &QScrollBar::valueChanged, this, [copias](int v) { copias->setText(QString::number(v)); });
    connect(ui->comImpresora, &QComboBox::activated, this, [this](int i) { elige_impresora_lista(ui->comImpresora, i); });
    // The set-up dialog of a print of its own: the printer, never a file; the box shows what it chose.
    connect(ui->btnPropiedades, &QPushButton::clicked, this, [this] {
        dialogo_impresora(OcultarFichero);
        muestra_impresora_actual(ui->comImpresora);
    });
    // The window is the model's parent and deletes it, so the plain pointer needs no delete of its
    // own.
    filas_ = new ModeloTextos(this);
    filas_->alinea_derecha({2, 3, 4, 5});
    ui->lvListados->setModel(filas_);
    ui->lvListados->header()->setSectionsClickable(true);
    ordena_al_pulsar(ui->lvListados, filas_);
    // Stays last: findChildren() returns only widgets that exist by now, and one created later
    // would miss the handling of Enter and Escape in eventFilter().
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Defined here and not in the header, where Ui::frmVariacionStock is only declared: unique_ptr
// needs the complete type to delete it.
frmVariacionStock::~frmVariacionStock() {
}

QTreeView* frmVariacionStock::lista() const {
    return ui->lvListados;
}

// The list's rows, its captions always there; a refilled list keeps its widths and loses its
// sort mark.
void frmVariacionStock::llena(std::vector<QStringList> filas) {
    filas_->fija(cabeceras, std::move(filas));
    // One width per heading, in twips. They are applied after fija() has given the header its six
    // sections, because resizing a missing section has no effect. At 15 twips to the pixel, 1300
    // becomes 87.
    const double anchos[] = {1300, 3500, 1400, 1600, 1600, 1650};
    for (int c = 0; c < 6; ++c) ui->lvListados->header()->resizeSection(c, qRound(anchos[c] / TwipsPorPixel));
    muestra_marca(ui->lvListados, *filas_);
}

bool frmVariacionStock::prepara() {
    ui->lvListados->setFont(QFont(QStringLiteral("Courier New"), 9));
    // An empty fill, so that the headings show before the first run.
    llena({});
    for (const char* n : {"txtDesde(1)", "txtHasta(1)"}) findChild<QLineEdit*>(QString::fromLatin1(n))->setMaxLength(13);
    for (const char* n : {"txtDesde(2)", "txtHasta(2)"}) findChild<QLineEdit*>(QString::fromLatin1(n))->setMaxLength(10);
    findChild<QLineEdit*>(QStringLiteral("bdCampo(0)"))->setText(QStringLiteral("1"));
    ui->btnPropiedades->setEnabled(llena_lista_impresoras(ui->comImpresora));
    QString p = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"));
    if (p.isEmpty()) p = QStringLiteral("Euros");
    QString s = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaSecundaria"));
    if (s.isEmpty()) s = QStringLiteral("Pts.");
    // The main currency is named first. With the fallback names, a MonedaPrincipal of 1 gives
    // "Importes en Pts. y Euros" and any other value gives "Importes en Euros y Pts.".
    ui->chkDual->setText(estado().MonedaPrincipal == 1 ? QStringLiteral("Importes en ") + s + QStringLiteral(" y ") + p
                                                       : QStringLiteral("Importes en ") + p + QStringLiteral(" y ") + s);
    ui->chkCabecera->setChecked(GetSetting(QStringLiteral("Opciones"), QStringLiteral("CabeceraEmpresa")) ==
                                QLatin1String("Si"));
    return true;
}

// Only shows or hides the row's boxes. Their text survives unticking, but genera_listado() and
// subtitulo() skip an unticked row, so hidden values do not count.
void frmVariacionStock::muestra_fila(int i) {
    const bool on = findChild<QCheckBox*>(QStringLiteral("chkSeleccion(%1)").arg(i))->isChecked();
    for (const char* n : {"etiDesde", "txtDesde", "etiHasta", "txtHasta"})
        findChild<QWidget*>(QString::fromLatin1(n) + QStringLiteral("(%1)").arg(i))->setVisible(on);
    // Comes after setVisible(), since a hidden box cannot take the focus.
    if (on) findChild<QLineEdit*>(QStringLiteral("txtDesde(%1)").arg(i))->setFocus();
}

void frmVariacionStock::genera_listado() {
    if (!carga_correcta() || ocupado()) return;
    ejecuta([this] {
        // The old rows go first, so a run that fails leaves an empty list and not the previous
        // result.
        llena({});
        ui->pbListados->setValue(0);
        ui->pbListados->show();
        struct Oculta {
            QProgressBar* p;
            // The destructor hides the bar on every way out of the run, including the throw for an
            // invalid date below.
            ~Oculta() { p->hide(); }
        } oculta{ui->pbListados};
        auto texto = [this](const char* n) { return findChild<QLineEdit*>(QString::fromLatin1(n))->text(); };
        auto marcado = [this](int i) {
            return findChild<QCheckBox*>(QStringLiteral("chkSeleccion(%1)").arg(i))->isChecked();
        };
        CriteriosVariacion c;
        // Only a ticked row sets its range; the criteria of an unticked one stay as constructed.
        if (marcado(1)) c.articulos = std::make_pair(texto("txtDesde(1)"), texto("txtHasta(1)"));
        if (marcado(2)) {
            const QDate d = fecha_sql(texto("txtDesde(2)")), h = fecha_sql(texto("txtHasta(2)"));
            // Both ends are required: one invalid date stops the run before the database is
            // queried.
            if (!d.isValid() || !h.isValid()) throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
            c.fechas = std::make_pair(d, h);
        }
        auto filas = variacion_stock(base_datos_empresa(), c, [this](int v) { ui->pbListados->setValue(v); });
        // The vector is moved away here, so the count below comes from the model and not from
        // filas.
        llena(std::move(filas));
        // This label is also the foot of the full printout and of the text file.
        etiqueta(this, QStringLiteral("etiCampo(5)"))
            ->setText(QStringLiteral("Artículos listados: ") + QString::number(filas_->rowCount()));
        ui->lvListados->setFocus();
    });
}

// Reads the boxes as they stand at the time of the call. Two ticked rows give two lines, and none
// gives an empty string.
QString frmVariacionStock::subtitulo() const {
    QStringList r;
    for (int i : {1, 2}) {
        if (!findChild<QCheckBox*>(QStringLiteral("chkSeleccion(%1)").arg(i))->isChecked()) continue;
        r << etiqueta(this, QStringLiteral("txtSeleccion(%1)").arg(i))->text() + QStringLiteral(" Desde:") +
                 findChild<QLineEdit*>(QStringLiteral("txtDesde(%1)").arg(i))->text() + QStringLiteral(" Hasta:") +
                 findChild<QLineEdit*>(QStringLiteral("txtHasta(%1)").arg(i))->text();
    }
    return r.join(QLatin1Char('\n'));
}

void frmVariacionStock::imprime(bool seleccion) {
    const int copias = a_entero(findChild<QLineEdit*>(QStringLiteral("bdCampo(0)"))->text());
    // Zero or a negative number of copies prints nothing.
    if (copias < 1) return;
    ejecuta([this, copias, seleccion] {
        // The count describes the whole list, so a printed selection goes without it, as it does
        // without the subtitle and the company heading.
        const QString pie = seleccion ? QString() : etiqueta(this, QStringLiteral("etiCampo(5)"))->text();
        // Each copy is a complete imprime_lista() call.
        for (int i = 0; i < copias; ++i)
            imprime_lista(ui->lvListados, windowTitle(), seleccion, seleccion ? QString() : subtitulo(), QString(), pie,
                          QString(), true, true, !seleccion && ui->chkCabecera->isChecked());
    });
}

void frmVariacionStock::imprime_listado() {
    imprime(false);
}

void frmVariacionStock::imprime_seleccion() {
    imprime(true);
}

void frmVariacionStock::listado_fichero() {
    const QString ruta = dialogo_guardar()(this, windowTitle());
    // An empty path means the dialog was cancelled; nothing is written.
    if (ruta.isEmpty()) return;
    ejecuta([this, ruta] {
        exporta_lista_fichero(ui->lvListados, ruta, windowTitle(), false, QString(), QString(),
                              etiqueta(this, QStringLiteral("etiCampo(5)"))->text(), QString());
    });
}

void frmVariacionStock::cambia_fuente() {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, ui->lvListados->font(), this, QStringLiteral("Tipo de letra"));
    // Changes the view's font for this window only; prepara() sets Courier New 9 again in the next
    // one. The list gets the focus back even after a cancel.
    if (ok) ui->lvListados->setFont(f);
    ui->lvListados->setFocus();
}

bool frmVariacionStock::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // A plain Escape stops here and reaches no widget; with a modifier it passes.
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) return true;
        if (intro) {
            // Enter acts like Tab in every control the filter was installed on. Returning true
            // keeps the key from the control itself.
            focusNextChild();
            return true;
        }
        if (o == findChild<QLineEdit*>(QStringLiteral("bdCampo(0)"))) {
            // Keys without text, such as the arrows, give 0 and control characters such as
            // Backspace give less than 32, so both pass and editing still works. Any other
            // character is dropped from the copies box when tecla_entera() returns 0 for it.
            const int codigo = k->text().isEmpty() ? 0 : k->text().at(0).unicode();
            if (codigo >= 32 && tecla_entera(codigo) == 0) return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace tarnex::informes
