#include "admin/escritorio/frmUtiAgenda.h"

#include "admin/escritorio/ComunEscritorio.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "schema/Actualizaciones.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui/controls/rejilla/EditorCelda.h"
#include "ui_frmUtiAgenda.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

namespace tarnex {

namespace {

QColor blanco() { return QColor(Qt::white); }
QColor ventana() { return color_rgb(estado().ColorVentana); }

}  // namespace

frmUtiAgenda::frmUtiAgenda(QWidget* padre) : QWidget(padre), ui_(std::make_unique<Ui::frmUtiAgenda>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::Window);
    ACPRibbon1 = ui_->ACPRibbon1;
    gridAgenda = ui_->gridAgenda;
    mvAgenda = ui_->mvAgenda;
    etiFecha = ui_->etiFecha;
    etiTareas = ui_->etiTareas;
    gridTareas = ui_->gridTareas;
    btnTareaNueva = ui_->btnTareaNueva;
    btnTareaBorrar = ui_->btnTareaBorrar;
    btnTareaImprimir = ui_->btnTareaImprimir;
    pbImportar = ui_->pbImportar;

    txtEdit = new EditorCelda(gridAgenda, QStringLiteral("txtEdit"));
    txtEdit->editable = [](int c) { return c > 0; };
    txtTareas = new EditorCelda(gridTareas, QStringLiteral("txtTareas"));
    txtEdit->apertura = txtTareas->apertura = apertura_escritorio;
    txtTareas->caja()->setStyleSheet(estilo_fondo(QStringLiteral("QLineEdit"), QColor(0xFF, 0xFF, 0xC0)));

    connect(mvAgenda, &QCalendarWidget::selectionChanged, this,
            [this] { cambia_dia(mvAgenda->selectedDate()); });
    connect(btnTareaNueva, &QPushButton::clicked, this, [this] { nueva_tarea(); });
    connect(btnTareaBorrar, &QPushButton::clicked, this, [this] { borra_tarea(0); });
    connect(btnTareaImprimir, &QPushButton::clicked, this, [this] { imprime_tareas(); });
    atajo(this, QKeySequence(Qt::Key_F5), [this] {
        if (btnTareaNueva->isEnabled()) nueva_tarea();
    });
    atajo(this, QKeySequence(Qt::CTRL | Qt::Key_I), [this] { imprime_agenda(); });
    atajo(this, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { salir(); });
    atajo(this, QKeySequence(Qt::Key_F8), [this] { salir(); });
    construye_cinta(ACPRibbon1, this, {QStringLiteral("Mostrar"), QStringLiteral("Exportar"), QStringLiteral("Último")},
                    {{"1", "&Imprimir", 21, "Imprimir (Ctrl+I)"},
                     {"2", "&Excel", 47, "Hoja de cálculo Excel"},
                     {"2", "&Word", 49, "Documento Word"},
                     {"2", "&Texto", 51, "Documento de Texto"},
                     {"2", "We&b", 53, "Explorador de Internet"},
                     {"3", "&Ayuda", 27, "Ayuda (F1)"},
                     {"3", "Sa&lir", 29, "Salir (F8, Ctrl+S)"}},
                    [this](const QString& rotulo) { pulsa_boton(rotulo); });
    carga();
}

frmUtiAgenda::~frmUtiAgenda() = default;

void frmUtiAgenda::carga() {
    try {
        pon_fondo(this, QPalette::Window, ventana(), true);
        base_datos_empresa();
        dia_ = hoy();
        {
            const QSignalBlocker b(mvAgenda);
            mvAgenda->setSelectedDate(dia_);
        }
        inicio_rejilla();
        inicio_entradas();
        muestra_dia();
        if (const int f = fila_de_hora(ahora().time()); f > 0 && gridAgenda->columnCount() > 1) {
            gridAgenda->setCurrentCell(f - 1, 1);
            gridAgenda->scrollToItem(gridAgenda->item(f - 1, 0), QAbstractItemView::PositionAtTop);
        }
        cargada_ = true;
    } catch (const std::exception& e) {
        muestra_error_de(e);
    }
}

void frmUtiAgenda::inicio_rejilla() {
    empleados_ = empleados_agenda(base_datos_empresa());
    gridAgenda->setRowCount(FilasAgenda);
    gridAgenda->setColumnCount(static_cast<int>(empleados_.size()) + 1);
    QStringList titulos{QStringLiteral(" ")};
    for (const EmpleadoAgenda& e : empleados_) titulos << e.titulo;
    gridAgenda->setHorizontalHeaderLabels(titulos);
    gridAgenda->setColumnWidth(0, static_cast<int>(600 / TwipsPorPixel));
    for (int c = 1; c < gridAgenda->columnCount(); ++c) {
        const QString guardado = GetSetting(QStringLiteral("Opciones"),
                                            QStringLiteral("AnchoCol%1Agenda").arg(c));
        const int twips = guardado.isEmpty() ? 2500 : guardado.toInt();
        gridAgenda->setColumnWidth(c, qMax(20, static_cast<int>(twips / TwipsPorPixel)));
    }
    gridAgenda->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: blue; color: white; }"));
}

void frmUtiAgenda::inicio_entradas() {
    gridAgenda->setUpdatesEnabled(false);
    const QStringList horas = horas_agenda();
    for (int r = 0; r < FilasAgenda; ++r) {
        // 8:00, 8:30 ... in the window colour; the quarters between them white.
        const QColor fondo = r % 2 == 0 ? ventana() : blanco();
        for (int c = 0; c < gridAgenda->columnCount(); ++c) {
            auto* i = new QTableWidgetItem(c == 0 ? horas[r] : QString());
            pon_fondo(i, fondo);
            i->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            gridAgenda->setItem(r, c, i);
        }
    }
    gridAgenda->setUpdatesEnabled(true);
    gridTareas->setRowCount(1);
    pon_celda(gridTareas, 0, 0, QString());
    gridTareas->setCurrentCell(0, 0);
}

void frmUtiAgenda::muestra(const DiaAgenda& d) {
    for (int c = 0; c < d.celdas.size(); ++c)
        for (int r = 0; r < d.celdas[c].size(); ++r)
            if (!d.celdas[c][r].isEmpty()) pon_celda(gridAgenda, r, c + 1, d.celdas[c][r]);
    if (d.tareas.size() > 1 || !d.tareas.value(0).isEmpty()) {
        gridTareas->setRowCount(static_cast<int>(d.tareas.size()));
        for (int r = 0; r < d.tareas.size(); ++r) {
            pon_celda(gridTareas, r, 0, d.tareas[r]);
            pinta_tarea(r, r % 2 == 0);
        }
    }
}

void frmUtiAgenda::muestra_dia() {
    etiFecha->setText(dia_.toString(QStringLiteral("dd-MM-yyyy")));
    QVector<qint32> codigos;
    for (const EmpleadoAgenda& e : empleados_) codigos << e.codigo;
    try {
        muestra(lee_dia(base_datos_empresa(), dia_, codigos));
    } catch (const std::exception& e) {
        muestra_error_de(e);
    }
}

void frmUtiAgenda::pinta_tarea(int fila, bool blanca) {
    QTableWidgetItem* i = gridTareas->item(fila, 0);
    if (!i) gridTareas->setItem(fila, 0, i = new QTableWidgetItem);
    pon_fondo(i, blanca ? blanco() : ventana());
}

void frmUtiAgenda::cierra_editores() {
    // Whatever was typed goes into the cell it was typed in, never into the one current now.
    for (EditorCelda* e : {txtEdit, txtTareas}) {
        if (!e->abierto()) continue;
        e->escribe();
        e->oculta(false);
    }
}

DiaAgenda frmUtiAgenda::dia_en_pantalla() {
    cierra_editores();
    QVector<qint32> codigos;
    for (const EmpleadoAgenda& e : empleados_) codigos << e.codigo;
    DiaAgenda d = dia_vacio(dia_, codigos);
    for (int c = 0; c < codigos.size(); ++c)
        for (int r = 0; r < FilasAgenda; ++r) d.celdas[c][r] = texto_celda(gridAgenda, r, c + 1);
    d.tareas.clear();
    for (int r = 0; r < gridTareas->rowCount(); ++r) d.tareas << texto_celda(gridTareas, r, 0);
    return d;
}

bool frmUtiAgenda::guarda() {
    try {
        guarda_dia(base_datos_empresa(), dia_en_pantalla());
        return true;
    } catch (const std::exception& e) {
        muestra_error_de(e);
    }
    return false;
}

bool frmUtiAgenda::cambia_dia(const QDate& dia) {
    if (!cargada_ || !dia.isValid() || dia == dia_) return true;
    if (!guarda()) {
        // The day left could not be stored: stay on it with what was typed.
        const QSignalBlocker b(mvAgenda);
        mvAgenda->setSelectedDate(dia_);
        return false;
    }
    dia_ = dia;
    if (mvAgenda->selectedDate() != dia) {
        const QSignalBlocker b(mvAgenda);
        mvAgenda->setSelectedDate(dia);
    }
    inicio_entradas();
    muestra_dia();
    return true;
}

void frmUtiAgenda::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!cargada_) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    importa_antigua();
    activada_ = true;
}

void frmUtiAgenda::importa_antigua() {
    try {
        BaseDatos& bd = base_datos_empresa();
        if (clave_registrada(bd, QString::fromLatin1(MarcaAgendaAntigua))) return;
        // The day on screen goes in first, so that the copy merges into it and showing it again
        // loses nothing.
        if (!guarda()) return;
        pbImportar->setValue(0);
        pbImportar->show();
        importa_agenda_antigua(bd, estado().CarpetaPrograma + QStringLiteral("/AGENDA.MDB"),
                               [this](int p) { pbImportar->setValue(p); });
        pbImportar->hide();
        inicio_entradas();
        muestra_dia();
    } catch (const std::exception& e) {
        pbImportar->hide();
        muestra_error_de(e);
    }
}

void frmUtiAgenda::closeEvent(QCloseEvent* e) {
    if (cargada_ && !cerrada_) {
        cerrada_ = true;
        guarda();
        for (int c = 1; c < gridAgenda->columnCount(); ++c)
            SaveSetting(QStringLiteral("Opciones"), QStringLiteral("AnchoCol%1Agenda").arg(c),
                        QString::number(static_cast<int>(gridAgenda->columnWidth(c) * TwipsPorPixel)));
    }
    e->accept();
}

void frmUtiAgenda::salir() {
    close();
}

void frmUtiAgenda::nueva_tarea() {
    cierra_editores();
    int actual = qMax(0, gridTareas->currentRow());
    const QTableWidgetItem* i = gridTareas->item(actual, 0);
    const bool era_ventana = i && i->background().color() == ventana();
    const int nueva = actual + 1;
    gridTareas->insertRow(gridTareas->rowCount());
    const int ultima = gridTareas->rowCount() - 1;
    pinta_tarea(ultima, ultima % 2 == 0);
    for (int r = ultima; r > nueva; --r) pon_celda(gridTareas, r, 0, texto_celda(gridTareas, r - 1, 0));
    pon_celda(gridTareas, nueva, 0, QString());
    pinta_tarea(nueva, era_ventana);
    gridTareas->setCurrentCell(nueva, 0);
    gridTareas->scrollToItem(gridTareas->item(nueva, 0), QAbstractItemView::PositionAtTop);
    gridTareas->setFocus();
}

void frmUtiAgenda::borra_tarea(int fila) {
    cierra_editores();
    if (fila != 0) gridTareas->setCurrentCell(fila, 0);
    const int actual = qMax(0, gridTareas->currentRow());
    const int ultima = gridTareas->rowCount() - 1;
    if (actual == ultima) {
        if (actual == 0) {
            pon_celda(gridTareas, 0, 0, QString());
        } else {
            gridTareas->setCurrentCell(actual - 1, 0);
            gridTareas->removeRow(ultima);
        }
    } else {
        for (int r = actual; r < ultima; ++r) pon_celda(gridTareas, r, 0, texto_celda(gridTareas, r + 1, 0));
        // Colours stay with their rows: the last row goes, taking its own.
        gridTareas->removeRow(ultima);
        gridTareas->setCurrentCell(qMin(actual, gridTareas->rowCount() - 1), 0);
    }
    gridTareas->setFocus();
}

QString frmUtiAgenda::fichero_exportacion(const QString& extension) const {
    return estado().CarpetaPrograma + QStringLiteral("/agenda_") + etiFecha->text() + extension;
}

void frmUtiAgenda::imprime_agenda() {
    cierra_editores();
    imprime_lista(gridAgenda, QStringLiteral("Agenda ") + etiFecha->text(), {});
}

void frmUtiAgenda::imprime_tareas() {
    cierra_editores();
    if (!dialogo_impresora(0)) return;
    try {
        imprime_rejilla(gridTareas, QStringLiteral("Tareas ") + etiFecha->text(), {}, {}, {}, {},
                        true, true);
    } catch (const std::exception& e) {
        muestra_error_de(e);
    }
}

void frmUtiAgenda::exporta_excel() {
    cierra_editores();
    exporta_lista(gridAgenda, fichero_exportacion({}), QStringLiteral("xlsx"));
}

void frmUtiAgenda::exporta_word() {
    cierra_editores();
    exporta_lista(gridAgenda, fichero_exportacion({}), QStringLiteral("odt"));
}

void frmUtiAgenda::exporta_texto() {
    cierra_editores();
    exporta_lista(gridAgenda, fichero_exportacion({}), QStringLiteral("txt"));
}

void frmUtiAgenda::exporta_web() {
    cierra_editores();
    exporta_lista(gridAgenda, fichero_exportacion({}), QStringLiteral("htm"));
}

void frmUtiAgenda::pulsa_boton(const QString& rotulo) {
    if (rotulo == QLatin1String("&Imprimir")) imprime_agenda();
    else if (rotulo == QLatin1String("&Excel")) exporta_excel();
    else if (rotulo == QLatin1String("&Word")) exporta_word();
    else if (rotulo == QLatin1String("&Texto")) exporta_texto();
    else if (rotulo == QLatin1String("We&b")) exporta_web();
    else if (rotulo == QLatin1String("&Ayuda")) AbrirAyuda(objectName());
    else if (rotulo == QLatin1String("Sa&lir")) salir();
}

}  // namespace tarnex
