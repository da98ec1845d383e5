#include "masters/employees/frmEmpleados.h"

#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/text/ImporteLetra.h"
#include "core/services/FicherosEmpresa.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/ControlesDatos.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/platform/modRutinasAPI.h"
#include "masters/common/CalculoIban.h"
#include "masters/common/ControlesTercero.h"
#include "masters/common/DireccionMapa.h"
#include "masters/common/ListasAnalisis.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmEmpleados.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QCheckBox>
#include <QTreeView>
#include <memory>

namespace tarnex {

namespace {

const QString kTitulo = QStringLiteral("Empleados");

enum Pestana { General, Estadisticas, Acumulados, Documentos, Anotaciones };

}  // namespace

frmEmpleados::frmEmpleados(QWidget* parent) : VentanaTercero(entidad_empleados(), parent) {
    setObjectName(QStringLiteral("frmEmpleados"));
    setWindowTitle(kTitulo);
    cajas_enteras_ = {caja_emp::Codigo, caja_emp::CodigoPostal, caja_emp::CodigoPostalBanco, caja_emp::Clave};
    construye();
    arranca([this] { carga_lista(); });
}

// --- Building ----------------------------------------------------------------------------------

void frmEmpleados::construye() {
    BotonMaestro plantilla{QStringLiteral("Plantilla"), 49, QStringLiteral("Plantilla Documentos"),
                           [this] { PlantillaDocumento(); }};
    plantilla.guardado = true;
    construye_ribbon({plantilla, boton_duplicar()});

    Ui::FichaEmpleados ui;
    QWidget* ficha = monta_formulario(ui, campos_empleado());
    imagen_ = ui.ImagenEmpleado;
    cmbOpcionesEmpDetalle = ui.cmbOpcionesEmpDetalle;
    habilitables_ << imagen_;
    usa_opciones_detalle(cmbOpcionesEmpDetalle, {QStringLiteral("Etiquetas")}, [this](int i) { opcion_detalle(i); });
    acepta_iban();
    connect(ui.cmdCalculoIban, &QPushButton::clicked, this, &frmEmpleados::calcula_iban);
    conecta_mapa(ui.btnMapa);
    conecta_botones_campo({
        {ui.btnEmail_11_, caja_emp::Email, 0},
        {ui.btnAbrir_18_, caja_emp::ArchivoImagen, 0},
        {ui.btnEditar_18_, caja_emp::ArchivoImagen, 1},
        {ui.btnBorrar_18_, caja_emp::ArchivoImagen, 2},
    });

    QLabel* etiLista = nullptr;
    QLabel* etiBusqueda = nullptr;
    crea_lista_registros(QStringLiteral("Nombre"), etiLista, etiBusqueda);

    tabFichero->addTab(pagina_estadisticas(QStringLiteral("Estadísticas del empleado : "), 3000),
                       QStringLiteral("&2. Estadísticas"));
    columnas_estadisticas();
    tabFichero->addTab(con_obra(pagina_acumulados(QStringLiteral("Acumulados del empleado : "),
                                                  columnas_acumulados_empleado(), formatos_acumulados_empleado(),
                                                  {0, 1100, 2300, 1100, 2300},
                                                  datos_grafico_empleado(), {2, 4}),
                                0, [this] { limpia_acumulados_grafico(); }),
                       QStringLiteral("&3. Acumulados"));
    tabFichero->addTab(con_obra(pagina_documentos(QStringLiteral("Documentos del empleado : "), tipos_documentos_empleado(),
                                         false, [this] { suma_seleccion(4, signo_documento_empleado); }),
                                1, [this] { limpia_documentos(); }),
                       QStringLiteral("&4. Documentos"));

    termina_ventana(ficha, etiBusqueda, etiLista, QStringLiteral("&5. Anotaciones"), QStringLiteral("Empleado"));
    ordena_tabulacion();
    resize(1100, 720);
}

// --- Record ----------------------------------------------------------------------------------

void frmEmpleados::muestra_campos(const QVariantMap& fila) {
    // The stored key is never shown.
    muestra_ficha(fila, [this] { campo(caja_emp::Clave)->clear(); });
}

QVariantMap frmEmpleados::lee_campos() const {
    QVariantMap r = lee_tabla();
    // An empty key box keeps the stored key.
    if (const auto clave = clave_a_guardar(campo(caja_emp::Clave)->text()))
        r.insert(QStringLiteral("Categoria"), *clave);
    return r;
}

bool frmEmpleados::comprueba_obligatorios(bool /*duplicando*/) {
    if (!codigo_y_nombre_dados()) return false;
    // A date that cannot be read is refused, not stored as no date.
    for (const CampoFicha& c : campos_empleado()) {
        if (c.tipo != TipoCampoFicha::Fecha) continue;
        QLineEdit* f = campo(c.caja);
        if (!f->text().trimmed().isEmpty() && !es_fecha(f->text())) {
            MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion, windowTitle());
            tabFichero->setCurrentIndex(General);
            f->setFocus();
            return false;
        }
    }
    return true;
}

void frmEmpleados::limpia_pestana_general() {
    const bool antes = mostrando_;
    mostrando_ = true;
    for (QLineEdit* e : campos_) e->clear();
    observaciones_->clear();
    imagen_->clear();
    mostrando_ = antes;
}

void frmEmpleados::limpia_todo() { limpia_ventana([this] { limpia_pestana_general(); }); }

void frmEmpleados::valores_nuevos() {
    mostrando_ = true;
    campo(caja_emp::Antiguedad)->setText(formatea(hoy()));
    mostrando_ = false;
    enfoca_pestana_ = false;
    tabFichero->setCurrentIndex(General);
    enfoca_pestana_ = true;
}

void frmEmpleados::carga_lista() { carga_lista_registros(QStringLiteral("Nombre")); }


// --- Field entry ---------------------------------------------------------------------------------

// --- Tabs ----------------------------------------------------------------------------------------

QWidget* frmEmpleados::foco_pestana(int indice) const {
    return indice == General ? campo(caja_emp::Email) : nullptr;
}

void frmEmpleados::prepara_alta_rapida() {
    for (int i = Estadisticas; i < tabFichero->count(); ++i) tabFichero->setTabEnabled(i, false);
}

void frmEmpleados::columnas_estadisticas() {
    QStringList cabeceras{QStringLiteral("Obra"), QStringLiteral("[Todos]")};
    obras_.clear();
    try {
        BaseDatos& bd = base_datos_empresa();
        if (bd.existe_tabla(QStringLiteral("Obras"))) {
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Obras] ORDER BY [Codigo]"),
                                       TipoRecordset::Dinamico);
            if (rs->RecordCount() > 0)
                for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                    obras_ << rs->valor(0).toInt();
                    cabeceras << formatea(rs->valor(0)) + QStringLiteral(" - ") + rs->valor(1).toString();
                }
        }
    } catch (...) {
        muestra_error();
    }
    modelo_estadisticas_->fija_derecha(cabeceras, {});
    for (int c = 0; c < cabeceras.size(); ++c) lvEstadisticas->setColumnWidth(c, twips(2000));
}

void frmEmpleados::calcula_estadisticas() {
    if (!puede_analizar()) return;
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(1, 2, 3);
    filas_estadisticas(filas_estadisticas_empleado());
    ejecuta_analisis(windowTitle(), chkIncluir[0]->isChecked(), [&](const QStringList& ficheros) {
        const std::vector<QStringList> v = estadisticas_empleado(codigo, f, ficheros, obras_);
        for (std::size_t c = 0; c < v.size(); ++c)
            for (int i = 0; i < v[c].size(); ++i) modelo_estadisticas_->pon_texto(i, static_cast<int>(c) + 1, v[c][i]);
    });
    lvEstadisticas->setFocus();
}

QWidget* frmEmpleados::con_obra(QWidget* pagina, int indice, const std::function<void()>& al_cambiar) {
    auto* envoltura = new QWidget(this);
    auto* capa = new QVBoxLayout(envoltura);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Obra:"), envoltura);
    etiqueta->setObjectName(QStringLiteral("etiCampo(%1)").arg(17 + indice));
    comObra[indice] = new QComboBox(envoltura);
    comObra[indice]->setObjectName(QStringLiteral("comObra(%1)").arg(indice));
    etiqueta->setBuddy(comObra[indice]);
    try {
        carga_combo_tabla(comObra[indice], QStringLiteral("Obras"), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                          QStringLiteral("[Todos]"));
    } catch (...) {
        muestra_error();
    }
    connect(comObra[indice], &QComboBox::activated, this, al_cambiar);
    habilitables_ << comObra[indice];
    fila->addWidget(etiqueta);
    fila->addWidget(comObra[indice], 1);
    capa->addLayout(fila);
    capa->addWidget(pagina, 1);
    return envoltura;
}

void frmEmpleados::calcula_acumulados() {
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const qint32 obra = comObra[0]->currentIndex() > 0 ? codigo_de_texto(comObra[0]->currentText()) : 0;
    muestra_acumulados([&](const QStringList& ficheros) { return acumulados_empleado(codigo, obra, ficheros, hoy()); });
}
void frmEmpleados::calcula_documentos() {
    if (!puede_analizar()) return;
    limpia_documentos();
    const bool otras = chkIncluir[2]->isChecked();
    columnas_documentos({{QStringLiteral("Documento")},
                         {QStringLiteral("Numero"), FormatoColumna::Valor, true},
                         {QStringLiteral("Fecha"), FormatoColumna::Valor},
                         {QStringLiteral("Obra")},
                         {QStringLiteral("Importe"), FormatoColumna::Importe, true}},
                        {1800, 850, 1050, 2100, 1100}, otras);
    const QString tipo = comTipDocumentos->currentText();
    const bool todos = tipo == QLatin1String("[Todos]");
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(0, 0, 1);
    const qint32 obra = comObra[1]->currentIndex() > 0 ? codigo_de_texto(comObra[1]->currentText()) : 0;
    double saldo = 0;
    ejecuta_analisis(windowTitle(), otras, [&](const QStringList& ficheros) {
        QMap<QString, QString> empresas;
        for (const FilaDocumentoEmp& e : documentos_empleado(codigo, tipo, obra, f, ficheros)) {
            const FilaDocumento& d = e.fila;
            const double signo = signo_documento_empleado(d.tipo, todos);
            // Right after loading, the first row stands for the selection, counted as a click counts it.
            anade_documento({d.tipo, d.numero, d.fecha, e.obra, d.importe}, d.fichero, otras, signo * d.importe,
                            empresas);
            saldo += signo * d.importe;
        }
    });
    cierra_documentos(saldo);
}

void frmEmpleados::abre_documento() {
    const int fila = fila_actual(lvDocumentos);
    if (modelo_documentos_->es_ninguno(fila)) return;
    const QString tipo = modelo_documentos_->tipo(fila);
    // The right of the main window's command for that window.
    const QString ventana = ventana_documento_empleado(tipo);
    const QString derecho = ventana == QLatin1String("frmRecibosPagos")    ? QStringLiteral("C91")
                            : ventana == QLatin1String("frmPartesTrabajo") ? QStringLiteral("C51")
                                                                           : QString();
    if (!derecho.isEmpty() && !permiso(derecho)) return;
    abre_fila_documento(ventana);
}

// --- Links ---------------------------------------------------------------------------------------

void frmEmpleados::opcion_detalle(int posicion) {
    if (posicion != 1) return;
    try {
        abre_etiquetas();
    } catch (...) {
        muestra_error();
    }
}

// --- Keys ----------------------------------------------------------------------------------------

bool frmEmpleados::filtro_propio(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(evento);
    const int codigo = codigo_tecla(k);
    if (codigo < 32) return false;
    // The time-clock key takes digits only.
    if (objeto == campo(caja_emp::Clave)) return codigo < '0' || codigo > '9';
    return false;
}

}  // namespace tarnex
