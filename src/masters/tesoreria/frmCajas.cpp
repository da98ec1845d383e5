#include "masters/tesoreria/frmCajas.h"

#include "core/text/Formato.h"
#include "core/widgets/CamposTexto.h"
#include "masters/tesoreria/LogicaTesoreria.h"
#include "ui_frmCajas.h"
#include "core/base/EstadoPrograma.h"
#include "masters/tesoreria/FigurasCaja.h"
#include "ui/controls/impresion/ImprimeLista.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace tarnex {

namespace {
const QStringList Campos = {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Ubicacion"),
                            QStringLiteral("Observaciones")};
}

frmCajas::frmCajas(QWidget* parent) : VentanaTesoreria(entidad_cajas(), parent), ui(new Ui::frmCajas) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmCajas"));
    ui->lvEstadisticas->setColumnWidth(0, 2000 / 15);
    ui->lvEstadisticas->headerItem()->setTextAlignment(1, Qt::AlignRight);
    connect(ui->toolEstadisticasActualizar, &QToolButton::clicked, this, &frmCajas::calcula_estadisticas);
    const auto imprime = [this](bool seleccion) {
        imprime_lista(ui->lvEstadisticas, QStringLiteral("Estadísticas de la Caja: ") + texto(0) + QStringLiteral(" - ") +
                                              texto(1),
                      seleccion, QString(), QString(), QString(), QString(), true, true, true);
    };
    connect(ui->toolEstadisticasImprimir, &QToolButton::clicked, this, [=] { imprime(false); });
    connect(ui->toolEstadisticasImprimirSeleccion, &QToolButton::clicked, this, [=] { imprime(true); });
    connect(ui->chkFecha1, &QCheckBox::clicked, this, [this](bool activo) {
        limpia_estadisticas();
        if (activo) ui->texFecha2->setFocus();
    });
    connect(ui->chkIncluir0, &QCheckBox::clicked, this, &frmCajas::limpia_estadisticas);
    for (QLineEdit* f : {ui->texFecha2, ui->texFecha3}) {
        connect(f, &QLineEdit::textEdited, this, &frmCajas::limpia_estadisticas);
        connect(f, &QLineEdit::editingFinished, this, [f] { comprueba_fecha(f); });
    }
    prepara(ui->capaVentana, ui->lvLista, QStringLiteral("Nombre"), ui->tabFichero, {0});
}

void frmCajas::limpia_estadisticas() {
    ui->lvEstadisticas->clear();
    const bool fechas = ui->chkFecha1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->etiFecha2, ui->etiFecha3, ui->texFecha2, ui->texFecha3})
        w->setEnabled(fechas);
}

void frmCajas::limpia_todo() {
    VentanaTesoreria::limpia_todo();
    limpia_estadisticas();
}

void frmCajas::despues_de_mostrar() {
    VentanaTesoreria::despues_de_mostrar();
    limpia_estadisticas();
}

bool frmCajas::tecla_propia(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier && tabFichero->currentIndex() == 1) {
        calcula_estadisticas();
        return true;
    }
    return VentanaTesoreria::tecla_propia(e);
}

void frmCajas::calcula_estadisticas() {
    if (!hay_registros() || creando()) return;
    FiltroFechas filtro;
    filtro.activo = ui->chkFecha1->isChecked();
    if (filtro.activo) {
        try {
            filtro.desde = a_fecha(ui->texFecha2->text());
            filtro.hasta = a_fecha(ui->texFecha3->text());
        } catch (...) {
        }
    }
    const QStringList filas = filas_estadisticas_caja(estado().ModoBActivo);
    ui->lvEstadisticas->clear();
    if (estado().ModoBActivo) ui->lvEstadisticas->setColumnWidth(0, 2300 / 15);
    const qint32 caja = a_largo(texto(0));
    ejecuta_analisis(windowTitle(), ui->chkIncluir0->isChecked(), [&](const QStringList& ficheros) {
        const QStringList valores = estadisticas_caja(caja, filtro, ficheros, estado().ModoBActivo);
        for (int i = 0; i < filas.size(); ++i) {
            auto* f = new QTreeWidgetItem(QStringList{filas[i], valores.value(i)});
            f->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            ui->lvEstadisticas->addTopLevelItem(f);
        }
    });
    ui->lvEstadisticas->setFocus();
}

frmCajas::~frmCajas() { delete ui; }

void frmCajas::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    for (int i = 0; i < Campos.size(); ++i) pon_texto(i, formatea(fila.value(Campos[i])));
    mostrando_ = false;
}

QVariantMap frmCajas::lee_campos() const {
    return {{Campos[0], a_largo(texto(0))},
            {Campos[1], texto(1)},
            {Campos[2], texto(2)},
            {Campos[3], texto(3)}};
}

bool frmCajas::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(0), etiqueta(0), windowTitle())) return false;
    return !campo_obligatorio(campo(1), etiqueta(1), windowTitle());
}

}  // namespace tarnex
