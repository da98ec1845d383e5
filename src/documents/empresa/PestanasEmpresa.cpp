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
#include "ui/controls/impresion/ImprimeLista.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

int px(int twips) {
    return (twips + 7) / 15;
}

QToolButton* herramienta(QWidget* padre, QHBoxLayout* h, const char* nombre, const QString& texto) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setToolTip(texto);
    b->setAccessibleName(texto);
    h->addWidget(b);
    return b;
}

QTreeWidget* nueva_lista(QWidget* padre, const char* nombre, const QString& accesible) {
    auto* l = new QTreeWidget(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAccessibleName(accesible);
    l->setRootIsDecorated(false);
    l->setAlternatingRowColors(true);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

QString titulo_ventana(const QWidget* w) {
    return w->window()->windowTitle();
}

}  // namespace

// ---- Statistics ----------------------------------------------------------------------------------

frmEmpresasEstadisticas::frmEmpresasEstadisticas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmEmpresasEstadisticas"));
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    QToolButton* actualizar = herramienta(this, h, "toolEstadisticasActualizar", QStringLiteral("Actualizar"));
    QToolButton* imprimir = herramienta(this, h, "toolEstadisticasImprimir", QStringLiteral("Imprimir"));
    QToolButton* seleccion = herramienta(this, h, "toolEstadisticasImprimirSeleccion", QStringLiteral("Imprimir Selección"));
    h->addSpacing(12);
    chkFecha = new QCheckBox(this);
    chkFecha->setObjectName(QStringLiteral("chkFecha(1)"));
    chkFecha->setAccessibleName(QStringLiteral("Fechas"));
    h->addWidget(chkFecha);
    for (int i = 0; i < 2; ++i) {
        etiFecha[i] = new QLabel(i == 0 ? QStringLiteral("Desde") : QStringLiteral("Hasta"), this);
        etiFecha[i]->setObjectName(QStringLiteral("etiFecha(%1)").arg(i + 2));
        texFecha[i] = new QLineEdit(this);
        texFecha[i]->setObjectName(QStringLiteral("texFecha(%1)").arg(i + 2));
        texFecha[i]->setMaxLength(10);
        texFecha[i]->setFixedWidth(90);
        etiFecha[i]->setBuddy(texFecha[i]);
        h->addWidget(etiFecha[i]);
        h->addWidget(texFecha[i]);
        QLineEdit* caja = texFecha[i];
        connect(caja, &QLineEdit::textChanged, this, &frmEmpresasEstadisticas::limpia);
        connect(caja, &QLineEdit::editingFinished, this, [caja] { comprueba_fecha(caja); });
    }
    h->addSpacing(12);
    chkIncluir = new QCheckBox(QStringLiteral("Incluir &otras empresas."), this);
    chkIncluir->setObjectName(QStringLiteral("chkIncluir(0)"));
    h->addWidget(chkIncluir);
    h->addStretch();
    v->addLayout(h);
    lvEstadisticas = nueva_lista(this, "lvEstadisticas", QStringLiteral("Estadísticas"));
    lvEstadisticas->setHeaderLabels({QStringLiteral("Concepto"), QStringLiteral("Importe")});
    lvEstadisticas->setColumnWidth(0, px(3000));
    lvEstadisticas->setColumnWidth(1, px(2300));
    lvEstadisticas->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(lvEstadisticas, 1);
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
    setObjectName(QStringLiteral("frmEmpresasAcumulados"));
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    QToolButton* actualizar = herramienta(this, h, "toolAcumuladosActualizar", QStringLiteral("Actualizar"));
    QToolButton* tabla = herramienta(this, h, "toolAcumuladosTabla", QStringLiteral("Tabla"));
    QToolButton* grafico = herramienta(this, h, "toolAcumuladosGrafico", QStringLiteral("Gráfico"));
    QToolButton* imprimir = herramienta(this, h, "toolAcumuladosImprimir", QStringLiteral("Imprimir"));
    QToolButton* seleccion = herramienta(this, h, "toolAcumuladosImprimirSeleccion", QStringLiteral("Imprimir Selección"));
    h->addSpacing(12);
    chkIncluir = new QCheckBox(QStringLiteral("Incluir &otras empresas."), this);
    chkIncluir->setObjectName(QStringLiteral("chkIncluir(1)"));
    h->addWidget(chkIncluir);
    h->addStretch();
    v->addLayout(h);
    auto* o = new QHBoxLayout;
    comAcumulados1 = new QComboBox(this);
    comAcumulados1->setObjectName(QStringLiteral("comAcumulados1"));
    comAcumulados2 = new QComboBox(this);
    comAcumulados2->setObjectName(QStringLiteral("comAcumulados2"));
    etiAcumulados[0] = new QLabel(QStringLiteral("Datos a mostrar:"), this);
    etiAcumulados[1] = new QLabel(QStringLiteral("Tipo de Gráfico:"), this);
    for (int i = 0; i < 2; ++i) etiAcumulados[i]->setObjectName(QStringLiteral("etiAcumulados(%1)").arg(i));
    etiAcumulados[0]->setBuddy(comAcumulados1);
    etiAcumulados[1]->setBuddy(comAcumulados2);
    o->addWidget(etiAcumulados[0]);
    o->addWidget(comAcumulados1);
    o->addSpacing(12);
    o->addWidget(etiAcumulados[1]);
    o->addWidget(comAcumulados2);
    o->addStretch();
    v->addLayout(o);
    vista_ = new QStackedWidget(this);
    lvAcumulados = nueva_lista(this, "lvAcumulados", QStringLiteral("Acumulados"));
    graAcumulados = new GraficoAcumulados(this);
    graAcumulados->setObjectName(QStringLiteral("graAcumulados"));
    graAcumulados->setAccessibleName(QStringLiteral("Gráfico de acumulados"));
    vista_->addWidget(lvAcumulados);
    vista_->addWidget(graAcumulados);
    v->addWidget(vista_, 1);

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
