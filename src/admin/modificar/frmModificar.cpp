#include "admin/modificar/frmModificar.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/MedidaTexto.h"
#include "ui_frmModificar.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>

namespace tarnex {

namespace {

// Column width for a text: its width in the list's font plus half a centimetre, in pixels.
int ancho_columna(const QWidget* lista, const QString& texto) {
    const double twips = ancho_impreso(texto, lista->font()) + 283.5;
    return int(twips / 1440.0 * lista->logicalDpiX() + 0.5);
}

}  // namespace

frmModificar::frmModificar(QWidget* parent) : QWidget(parent), ui(new Ui::frmModificar) {
    ui->setupUi(this);
    auto* registros = new QButtonGroup(this);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui->optTodos), static_cast<QAbstractButton*>(ui->optSeleccion),
                               static_cast<QAbstractButton*>(ui->optBusqueda)})
        registros->addButton(b);
    auto* opciones = new QButtonGroup(this);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui->optAumentaPorcentaje), static_cast<QAbstractButton*>(ui->optAumentaFijo),
                               static_cast<QAbstractButton*>(ui->optDisminuyePorcentaje), static_cast<QAbstractButton*>(ui->optDisminuyeFijo),
                               static_cast<QAbstractButton*>(ui->optEstableceFijo), static_cast<QAbstractButton*>(ui->optFuncion)})
        opciones->addButton(b);
    auto* busqueda = new QButtonGroup(this);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui->optBusEmpieza), static_cast<QAbstractButton*>(ui->optBusContiene),
                               static_cast<QAbstractButton*>(ui->optBusTermina)})
        busqueda->addButton(b);
    auto* ajuste = new QButtonGroup(this);
    ajuste->addButton(ui->optAjusteBaja);
    ajuste->addButton(ui->optAjusteAlza);
    ui->optTodos->setChecked(true);
    ui->optAumentaPorcentaje->setChecked(true);
    ui->optBusEmpieza->setChecked(true);
    ui->optAjusteAlza->setChecked(true);
    ui->bdCampo0->setText(QStringLiteral("0"));
    ui->bdCampo2->setText(QStringLiteral("0"));
    ui->texAjuste0->setText(QStringLiteral("1,00"));
    ui->texAjuste1->setText(QStringLiteral("0,99"));
    ui->chkAjustar->setVisible(false);
    ui->etiCampo5->setVisible(false);
    ui->etiCampo14->setVisible(false);
    ui->pbModificar->setVisible(false);
    ui->lvModificar->setSortingEnabled(false);
    connect(ui->btnComando0, &QPushButton::clicked, this, [this] { ejecuta_modificacion(false); });
    connect(ui->btnComando2, &QPushButton::clicked, this, [this] { ejecuta_modificacion(true); });
    connect(ui->btnComando1, &QPushButton::clicked, this, &QWidget::close);
}

frmModificar::~frmModificar() {
    delete ui;
}

void frmModificar::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (configurada_) return;
    configurada_ = true;
    if (!configura_modo()) QTimer::singleShot(0, this, &QWidget::close);
}

bool frmModificar::configura_modo() {
    ConfiguracionModificar c;
    try {
        EstadoPrograma& e = estado();
        if (!e.BaseDatosEmpresa) e.BaseDatosEmpresa = BaseDatos::abre(e.FicheroEmpresa);
        c = tarnex::configura_modo(*e.BaseDatosEmpresa, tabla_, modelo_, nombre_documento_, numero_documento_);
    } catch (const std::exception& ex) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(ex);
        return false;
    }
    ui->etiCampo10->setText(c.moneda);
    ui->etiCampo12->setText(c.moneda);
    ui->lvModificar->clear();
    ui->lvModificar->setColumnCount(0);
    setWindowTitle(c.caption);
    ui->etiCampo6->setText(c.titulo);
    ui->etiCampo1->setText(c.registros);
    ui->optSeleccion->setText(c.seleccion);
    ui->optBusqueda->setText(c.busqueda);
    ui->optTodos->setText(c.todos);
    ui->comOperador->clear();
    ui->comOperador->addItems({QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")});
    ui->comOperador->setCurrentText(c.operador);
    ui->comCampoModificar->clear();
    ui->comCampoModificar->addItems(c.campos_modificar);
    ui->comCampoModificar->setCurrentText(c.campo_modificar);
    ui->comFuncion->clear();
    ui->comFuncion->addItems(c.campos_funcion);
    ui->comFuncion->setCurrentText(c.campo_funcion);
    for (QComboBox* s : {ui->comSeleccion0, ui->comSeleccion1, ui->comBusqueda}) {
        s->clear();
        s->addItems(c.campos_seleccion);
    }
    ui->etiCampo5->setText(c.listados);
    ui->bdCampo5->setText(c.valor_funcion);
    switch (c.opcion) {
    case OpcionCambio::Funcion: ui->optFuncion->setChecked(true); break;
    default: ui->optAumentaPorcentaje->setChecked(true); break;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui->optAumentaPorcentaje, ui->bdCampo0, ui->optAumentaFijo, ui->bdCampo1,
                                                      ui->optDisminuyePorcentaje, ui->bdCampo2, ui->optDisminuyeFijo, ui->bdCampo3,
                                                      ui->optEstableceFijo, ui->bdCampo4, ui->optFuncion})
        w->setEnabled(c.opciones_activas);
    ui->comFuncion->setEnabled(c.funcion_activa);
    ui->comOperador->setEnabled(c.operador_activo);
    ui->bdCampo5->setEnabled(c.operador_activo);
    ui->comCampoModificar->setEnabled(c.campos_activos);
    ui->chkRedondear->setChecked(c.redondear);
    ui->chkRedondear->setEnabled(c.redondear_activo);
    ui->chkAjustar->setVisible(c.ajustar_visible);
    ui->chkAjustar->setChecked(c.ajustar);
    ui->chkAjustar->setEnabled(!c.ajustar_visible);
    ui->chkComercial->setChecked(c.comercial);
    ui->etiCampo4->setVisible(c.etiqueta_opciones);
    if (c.documento) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->optTodos, ui->optSeleccion, ui->frameSeleccion, ui->optBusqueda,
                                                          ui->frameBusqueda})
            w->setVisible(false);
        ui->etiCampo14->setText(c.etiqueta_documento);
        ui->etiCampo14->setVisible(true);
        try {
            articulos_ = articulos_documento(*estado().BaseDatosEmpresa, tabla_, nombre_documento_, numero_documento_);
        } catch (const std::exception& ex) {
            muestra_error(ex);
            return false;
        }
        ResultadoModificacion r;
        r.columnas = QStringList{c.campos_seleccion.value(0), c.campos_seleccion.value(1)};
        r.filas = articulos_;
        muestra_resultado(r, false);
    }
    return true;
}

SeleccionModificar frmModificar::seleccion() const {
    SeleccionModificar s;
    s.modo = ui->optSeleccion->isChecked()  ? ModoSeleccion::Seleccion
             : ui->optBusqueda->isChecked() ? ModoSeleccion::Busqueda
                                            : ModoSeleccion::Todos;
    s.rangos[0] = {ui->chkSeleccion0->isChecked(), ui->comSeleccion0->currentText(), ui->txtDesde0->text(), ui->txtHasta0->text()};
    s.rangos[1] = {ui->chkSeleccion1->isChecked(), ui->comSeleccion1->currentText(), ui->txtDesde1->text(), ui->txtHasta1->text()};
    s.campo_busqueda = ui->comBusqueda->currentText();
    s.texto_busqueda = ui->texBusqueda->text();
    s.busqueda = ui->optBusContiene->isChecked()  ? TipoBusqueda::Contiene
                 : ui->optBusTermina->isChecked() ? TipoBusqueda::Termina
                                                  : TipoBusqueda::Empieza;
    return s;
}

ReglasModificar frmModificar::reglas() const {
    ReglasModificar r;
    const std::pair<QAbstractButton*, std::pair<OpcionCambio, QLineEdit*>> opciones[] = {
        {ui->optAumentaPorcentaje, {OpcionCambio::AumentaPorcentaje, ui->bdCampo0}},
        {ui->optAumentaFijo, {OpcionCambio::AumentaFijo, ui->bdCampo1}},
        {ui->optDisminuyePorcentaje, {OpcionCambio::DisminuyePorcentaje, ui->bdCampo2}},
        {ui->optDisminuyeFijo, {OpcionCambio::DisminuyeFijo, ui->bdCampo3}},
        {ui->optEstableceFijo, {OpcionCambio::EstableceFijo, ui->bdCampo4}},
        {ui->optFuncion, {OpcionCambio::Funcion, ui->bdCampo5}},
    };
    for (const auto& [boton, o] : opciones)
        if (boton->isChecked()) {
            r.opcion = o.first;
            r.valor = o.second->text();
        }
    r.campo_funcion = ui->comFuncion->currentText();
    r.operador = ui->comOperador->currentText();
    r.modelo = modelo_;
    r.ajustar = ui->chkAjustar->isChecked();
    r.redondear = ui->chkRedondear->isChecked();
    r.comercial = ui->chkComercial->isChecked();
    r.tramo = ui->texAjuste0->text();
    r.terminacion = ui->texAjuste1->text();
    r.alza = !ui->optAjusteBaja->isChecked();
    return r;
}

void frmModificar::ejecuta_modificacion(bool simular) {
    if (!comprueba_contrasena_opcion(2, windowTitle())) return;
    const bool documento = !nombre_documento_.isEmpty();
    if (!simular && MsgBox(QStringLiteral("¿Confirma el inicio del proceso?"), Botones::SiNo, Icono::Pregunta,
                           windowTitle()) != Respuesta::Si)
        return;
    mensajes().puntero(Puntero::Espera);
    ResultadoModificacion res;
    try {
        EstadoPrograma& e = estado();
        if (!e.BaseDatosEmpresa) e.BaseDatosEmpresa = BaseDatos::abre(e.FicheroEmpresa);
        const QString campo = ui->comCampoModificar->currentText();
        res = documento ? modifica_articulos_documento(*e.BaseDatosEmpresa, tabla_, campo, articulos_, reglas(), simular)
                        : tarnex::ejecuta_modificacion(*e.BaseDatosEmpresa, tabla_, campo, seleccion(), reglas(), simular);
    } catch (const std::exception& ex) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(ex);
        return;
    }
    // The document mode shows no summary.
    muestra_resultado(res, !documento);
    mensajes().puntero(Puntero::Normal);
}

void frmModificar::muestra_resultado(const ResultadoModificacion& r, bool resumen) {
    QTreeWidget* lista = ui->lvModificar;
    lista->clear();
    lista->setColumnCount(int(r.columnas.size()));
    lista->setHeaderLabels(r.columnas);
    for (int i = 0; i < r.columnas.size(); ++i) lista->setColumnWidth(i, ancho_columna(lista, r.columnas.value(i)));
    int anchos[2] = {lista->columnWidth(0), lista->columnWidth(1)};
    QList<QTreeWidgetItem*> filas;
    for (const FilaModificacion& f : r.filas) {
        filas << new QTreeWidgetItem(QStringList{f.primero, f.segundo, f.antes, f.despues});
        anchos[0] = std::max(anchos[0], ancho_columna(lista, f.primero));
        anchos[1] = std::max(anchos[1], ancho_columna(lista, f.segundo));
    }
    for (QTreeWidgetItem* f : filas)
        for (int i = 0; i < 2; ++i)
            if (r.a_la_derecha[i]) f->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    lista->addTopLevelItems(filas);
    lista->setColumnWidth(0, anchos[0]);
    lista->setColumnWidth(1, anchos[1]);
    lista->setFocus();
    if (!resumen) return;
    if (ui->chkResumen->isChecked()) {
        ui->etiCampo5->setText(tabla_ + QStringLiteral(" modificados: ") + formatea(r.modificados));
        ui->etiCampo5->setVisible(true);
    } else {
        ui->etiCampo5->setVisible(false);
    }
}

}  // namespace tarnex
