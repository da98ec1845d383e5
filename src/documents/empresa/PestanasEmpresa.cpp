#include "documents/empresa/PestanasEmpresa.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/text/ImporteLetra.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/empresa/FigurasEmpresa.h"
#include "masters/common/GraficoAcumulados.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui_frmEmpresasAcumulados.h"
#include "ui_frmEmpresasEstadisticas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace tarnex {

namespace {

int px(int twips) {
    return (twips + 7) / 15;
}

QString titulo_ventana(const QWidget* w) {
    return w->window()->windowTitle();
}

}  // namespace

// ---- Statistics ----------------------------------------------------------------------------------

frmEmpresasEstadisticas::frmEmpresasEstadisticas(QWidget* parent) : QWidget(parent) {
    Ui::frmEmpresasEstadisticas ui;
    ui.setupUi(this);
    restaura_nombres_indexados(this);
    QToolButton* actualizar = ui.toolEstadisticasActualizar;
    QToolButton* imprimir = ui.toolEstadisticasImprimir;
    QToolButton* seleccion = ui.toolEstadisticasImprimirSeleccion;
    chkFecha = ui.chkFecha_1_;
    chkIncluir = ui.chkIncluir_0_;
    etiFecha[0] = ui.etiFecha_2_;
    etiFecha[1] = ui.etiFecha_3_;
    texFecha[0] = ui.texFecha_2_;
    texFecha[1] = ui.texFecha_3_;
    for (QLineEdit* caja : texFecha) {
        connect(caja, &QLineEdit::textChanged, this, &frmEmpresasEstadisticas::limpia);
        connect(caja, &QLineEdit::editingFinished, this, [caja] { comprueba_fecha(caja); });
    }
    lvEstadisticas = ui.lvEstadisticas;
    lvEstadisticas->setColumnWidth(0, px(3000));
    lvEstadisticas->setColumnWidth(1, px(2300));
    connect(actualizar, &QToolButton::clicked, this, &frmEmpresasEstadisticas::calcula);
    connect(imprimir, &QToolButton::clicked, this, [this] { imprime(false); });
    connect(seleccion, &QToolButton::clicked, this, [this] { imprime(true); });
    connect(chkFecha, &QCheckBox::toggled, this, [this](bool on) {
        limpia();
        if (on) texFecha[0]->setFocus();
    });
    connect(chkIncluir, &QCheckBox::toggled, this, &frmEmpresasEstadisticas::limpia);
    limpia();
}

void frmEmpresasEstadisticas::limpia() {
    lvEstadisticas->clear();
    const bool on = chkFecha->isChecked();
    for (int i = 0; i < 2; ++i) {
        texFecha[i]->setEnabled(on);
        etiFecha[i]->setEnabled(on);
    }
}

void frmEmpresasEstadisticas::calcula() {
    if (!comprueba_contrasena_opcion(0, titulo_ventana(this))) return;
    const bool modo_b = estado().ModoBActivo;
    lvEstadisticas->clear();
    const QStringList filas = filas_estadisticas_empresa(modo_b);
    QList<QTreeWidgetItem*> items;
    for (const QString& f : filas) {
        auto* it = new QTreeWidgetItem(lvEstadisticas, {f});
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items << it;
    }
    PeriodoEmpresa p;
    if (chkFecha->isChecked()) {
        p.desde = QDate::fromString(texFecha[0]->text(), QStringLiteral("dd-MM-yyyy"));
        p.hasta = QDate::fromString(texFecha[1]->text(), QStringLiteral("dd-MM-yyyy"));
    }
    mensajes().puntero(Puntero::Espera);
    QStringList valores;
    try {
        if (chkFecha->isChecked() && (!p.desde.isValid() || !p.hasta.isValid()))
            throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
        calcula_estadisticas_empresa(p, chkIncluir->isChecked(), modo_b, valores);
    } catch (...) {
        for (int i = 0; i < items.size() && i < valores.size(); ++i) items[i]->setText(1, valores[i]);
        muestra_error();
        return;
    }
    for (int i = 0; i < items.size() && i < valores.size(); ++i) items[i]->setText(1, valores[i]);
    // The longest captions ("Importe Total Pagos a Representantes") are wider than the column.
    lvEstadisticas->resizeColumnToContents(0);
    mensajes().puntero(Puntero::Normal);
    lvEstadisticas->setFocus();
}

void frmEmpresasEstadisticas::imprime(bool seleccion) {
    const QString subtitulo = chkFecha->isChecked()
                                  ? etiFecha[0]->text() + ' ' + texFecha[0]->text() + ' ' + etiFecha[1]->text() +
                                        ' ' + texFecha[1]->text()
                                  : QString();
    imprime_lista(lvEstadisticas, QStringLiteral("Estadísticas de la empresa : ") + nombre_empresa_, seleccion,
                  subtitulo, {}, {}, {}, true, true, false);
}

// ---- Accumulated totals ---------------------------------------------------------------------------

frmEmpresasAcumulados::frmEmpresasAcumulados(QWidget* parent) : QWidget(parent) {
    Ui::frmEmpresasAcumulados ui;
    ui.setupUi(this);
    restaura_nombres_indexados(this);
    QToolButton* actualizar = ui.toolAcumuladosActualizar;
    QToolButton* tabla = ui.toolAcumuladosTabla;
    QToolButton* grafico = ui.toolAcumuladosGrafico;
    QToolButton* imprimir = ui.toolAcumuladosImprimir;
    QToolButton* seleccion = ui.toolAcumuladosImprimirSeleccion;
    chkIncluir = ui.chkIncluir_1_;
    comAcumulados1 = ui.comAcumulados1;
    comAcumulados2 = ui.comAcumulados2;
    etiAcumulados[0] = ui.etiAcumulados_0_;
    etiAcumulados[1] = ui.etiAcumulados_1_;
    vista_ = ui.vista;
    lvAcumulados = ui.lvAcumulados;
    graAcumulados = ui.graAcumulados;

    // The columns and the chart's kinds are those of series-B mode as the window loads.
    const QStringList columnas = columnas_acumulados_empresa(estado().ModoBActivo);
    lvAcumulados->setHeaderLabels(QStringList{QStringLiteral("Mes y Año")} + columnas);
    lvAcumulados->setColumnWidth(0, px(1800));
    for (int c = 1; c <= columnas.size(); ++c) {
        lvAcumulados->setColumnWidth(c, px(2300));
        lvAcumulados->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    comAcumulados1->addItems(columnas);
    comAcumulados2->addItems(GraficoAcumulados::tipos());
    vista(false);

    connect(actualizar, &QToolButton::clicked, this, &frmEmpresasAcumulados::calcula);
    connect(tabla, &QToolButton::clicked, this, &frmEmpresasAcumulados::muestra_tabla);
    connect(grafico, &QToolButton::clicked, this, &frmEmpresasAcumulados::muestra_grafico);
    connect(imprimir, &QToolButton::clicked, this, [this] { imprime(false); });
    connect(seleccion, &QToolButton::clicked, this, [this] { imprime(true); });
    connect(chkIncluir, &QCheckBox::toggled, this, &frmEmpresasAcumulados::limpia);
    connect(comAcumulados1, &QComboBox::activated, this, &frmEmpresasAcumulados::dibuja);
    connect(comAcumulados2, &QComboBox::activated, this,
            [this] { graAcumulados->fija_tipo(comAcumulados2->currentText()); });
}

void frmEmpresasAcumulados::vista(bool grafico) {
    vista_->setCurrentIndex(grafico ? 1 : 0);
    for (QWidget* w : {static_cast<QWidget*>(comAcumulados1), static_cast<QWidget*>(comAcumulados2),
                       static_cast<QWidget*>(etiAcumulados[0]), static_cast<QWidget*>(etiAcumulados[1])})
        w->setVisible(grafico);
}

void frmEmpresasAcumulados::muestra_grafico() { vista(true); }
void frmEmpresasAcumulados::muestra_tabla() { vista(false); }

void frmEmpresasAcumulados::limpia() {
    lvAcumulados->clear();
    lvAcumulados->headerItem()->setText(0, QStringLiteral("Mes y Año"));
    graAcumulados->pon_puntos({}, {});
}

void frmEmpresasAcumulados::calcula() {
    if (!comprueba_contrasena_opcion(0, titulo_ventana(this))) return;
    mensajes().puntero(Puntero::Espera);
    lvAcumulados->clear();
    const int columnas = lvAcumulados->columnCount() - 1;
    try {
        calcula_acumulados_empresa(chkIncluir->isChecked(), columnas > 8, [&](const FilaAcumuladosEmpresa& f) {
            auto* it = new QTreeWidgetItem(lvAcumulados, {f.titulo});
            for (int c = 0; c < columnas && c < static_cast<int>(f.importes.size()); ++c) {
                it->setText(c + 1, texto_importe_monedas(f.importes[static_cast<std::size_t>(c)]));
                it->setTextAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
            }
        });
    } catch (...) {
        // The rows so far stay; the chart is left as it was.
        muestra_error();
        return;
    }
    dibuja();
    mensajes().puntero(Puntero::Normal);
    if (vista_->currentIndex() == 0) lvAcumulados->setFocus();
    else graAcumulados->setFocus();
}

void frmEmpresasAcumulados::dibuja() {
    QStringList etiquetas;
    QVector<double> valores;
    if (lvAcumulados->topLevelItemCount() >= 2)
        puntos_acumulados(lvAcumulados, comAcumulados1->currentIndex() + 1, etiquetas, valores);
    graAcumulados->pon_puntos(etiquetas, valores);
}

void frmEmpresasAcumulados::imprime(bool seleccion) {
    imprime_lista(lvAcumulados, QStringLiteral("Acumulados de la empresa : ") + nombre_empresa_, seleccion, {}, {},
                  {}, {}, true, true, false);
}

void registra_pestanas_empresa() {
    registra_ventana(QStringLiteral("frmEmpresasEstadisticas"), [] { return new frmEmpresasEstadisticas; });
    registra_ventana(QStringLiteral("frmEmpresasAcumulados"), [] { return new frmEmpresasAcumulados; });
}

}  // namespace tarnex
