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
#include <QTreeWidget>
#include <memory>

namespace tarnex {

namespace {

const QString kTitulo = QStringLiteral("Empleados");

enum Pestana { General, Estadisticas, Acumulados, Documentos, Anotaciones };

}  // namespace

frmEmpleados::frmEmpleados(QWidget* parent) : VentanaTercero(entidad_empleados(), parent) {
    setObjectName(QStringLiteral("frmEmpleados"));
    setWindowTitle(kTitulo);
    busqueda_vacia_no_mueve_ = true;
    cajas_enteras_ = {caja_emp::Codigo, caja_emp::CodigoPostal, caja_emp::CodigoPostalBanco, caja_emp::Clave};
    construye();
    arranca([this] { carga_lista(); });
}

// --- Building ----------------------------------------------------------------------------------

void frmEmpleados::construye() {
    BotonMaestro plantilla{QStringLiteral("Plantilla"), 49, QStringLiteral("Plantilla Documentos"),
                           [this] { PlantillaDocumento(); }};
    plantilla.guardado = true;
    construye_ribbon({plantilla, {QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }}});

    Ui::FichaEmpleados ui;
    auto* ficha = new QWidget(this);
    ui.setupUi(ficha);
    QMap<int, int> anchos;
    for (const CampoEmpleado& c : campos_empleado()) anchos.insert(c.caja, c.ancho);
    anchos.insert(caja_emp::Clave, 40);
    registra_formulario(ficha, anchos);
    tabFichero = ui.tabFichero;
    imagen_ = ui.ImagenEmpleado;
    cmbOpcionesEmpDetalle = ui.cmbOpcionesEmpDetalle;
    cmbOpcionesEmpDetalle->addItems({QStringLiteral("Elegir..."), QStringLiteral("Etiquetas")});
    habilitables_ << imagen_ << cmbOpcionesEmpDetalle;
    connect(cmbOpcionesEmpDetalle, &QComboBox::activated, this, [this](int i) {
        opcion_detalle(i);
        cmbOpcionesEmpDetalle->setCurrentIndex(0);
    });
    acepta_iban(caja_emp::Iban, caja_emp::Entidad, caja_emp::Sucursal, caja_emp::DigitoControl, caja_emp::Cuenta);
    connect(ui.cmdCalculoIban, &QPushButton::clicked, this, [this] {
        calcula_iban_campos(campo(caja_emp::Entidad), campo(caja_emp::Sucursal), campo(caja_emp::DigitoControl),
                            campo(caja_emp::Cuenta), campo(caja_emp::Iban));
    });
    connect(ui.btnMapa, &QPushButton::clicked, this, [this] { abre_asociado(direccion_en_mapa()); });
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
                                                  columnas_acumulados_empleado(), {0, 1100, 2300, 1100, 2300},
                                                  datos_grafico_empleado(), {2, 4}),
                                0, [this] { limpia_acumulados_grafico(); }),
                       QStringLiteral("&3. Acumulados"));
    tabFichero->addTab(con_obra(pagina_documentos(QStringLiteral("Documentos del empleado : "), tipos_documentos_empleado(),
                                         false, [this] { suma_seleccion(4, signo_documento_empleado); }),
                                1, [this] { limpia_documentos(); }),
                       QStringLiteral("&4. Documentos"));

    termina_ventana(ficha, etiBusqueda, etiLista, QStringLiteral("&5. Anotaciones"), QStringLiteral("Empleado"));
    QWidget* anterior = campo(caja_emp::Codigo);
    for (int i : {1, 12, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 18, 15, 17, 37, 41, 38, 39, 40, 16, 30, 31, 32, 33,
                  34, 35, 36, 20, 21, 22, 23, 24, 25, 48, 26, 27, 28, 29}) {
        setTabOrder(anterior, campo(i));
        anterior = campo(i);
    }
    setTabOrder(anterior, observaciones_);
    resize(1100, 720);
}

// --- Record ----------------------------------------------------------------------------------

void frmEmpleados::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    limpia_estadisticas();
    limpia_acumulados_grafico();
    limpia_documentos();
    for (const CampoEmpleado& c : campos_empleado())
        pon_texto_caja(c.caja, texto_campo_empleado(c, fila.value(QString::fromUtf8(c.campo))));
    // The stored key is never shown.
    campo(caja_emp::Clave)->clear();
    muestra_imagen();
    selecciona_en_lista(fila_lista(a_largo(codigo_en_pantalla())));
    mostrando_ = false;
}

QVariantMap frmEmpleados::lee_campos() const {
    QVariantMap r;
    for (const CampoEmpleado& c : campos_empleado())
        r.insert(QString::fromUtf8(c.campo), valor_campo_empleado(c, texto_caja(c.caja)));
    // An empty key box keeps the stored key.
    if (const auto clave = clave_a_guardar(campo(caja_emp::Clave)->text()))
        r.insert(QStringLiteral("Categoria"), *clave);
    return r;
}

bool frmEmpleados::comprueba_obligatorios(bool /*duplicando*/) {
    if (!codigo_y_nombre_dados()) return false;
    // A date that cannot be read is refused, not stored as no date.
    for (const CampoEmpleado& c : campos_empleado()) {
        if (!es_caja_fecha(c.caja)) continue;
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
    FocoPestana = false;
    tabFichero->setCurrentIndex(General);
    FocoPestana = true;
}

void frmEmpleados::lista_guardado(const QVariantMap& valores) {
    lista_registro_guardado(valores.value(QStringLiteral("Codigo")).toLongLong(),
                            valores.value(QStringLiteral("Nombre")).toString());
}

void frmEmpleados::lista_eliminado(const QString& codigo) { lista_registro_eliminado(a_largo(codigo)); }

void frmEmpleados::carga_lista() { carga_lista_registros(QStringLiteral("Nombre")); }

QString frmEmpleados::direccion_en_mapa() const {
    return direccion_mapa(campo(caja_emp::Provincia)->text(), campo(caja_emp::Poblacion)->text(),
                          campo(caja_emp::CodigoPostal)->text(), campo(caja_emp::Domicilio)->text());
}

// --- Field entry ---------------------------------------------------------------------------------

bool frmEmpleados::sale_campo_propio(int indice) {
    QLineEdit* c = campo(indice);
    if (es_caja_fecha(indice)) {
        comprueba_fecha(c);
        return true;
    }
    if (es_caja_precio(indice)) {
        if (!c->text().isEmpty()) c->setText(texto_precio(a_doble(c->text())));
        return true;
    }
    switch (indice) {
    case caja_emp::CodigoPostal:
    case caja_emp::CodigoPostalBanco:
        if (!c->text().isEmpty() && es_numero(c->text()))
            c->setText(formatea(QVariant(a_largo(c->text())), formato::Codigo));
        if (GetSetting(QStringLiteral("Opciones"), QStringLiteral("ComprobarProvincia")) == QLatin1String("Si"))
            provincia_de_codigo_postal(c, campo(indice == caja_emp::CodigoPostal ? caja_emp::Provincia
                                                                                 : caja_emp::ProvinciaBanco));
        return true;
    case caja_emp::Nif:
        if (GetSetting(QStringLiteral("Opciones"), QStringLiteral("ComprobarNIF")) == QLatin1String("Si"))
            comprueba_letra_nif(c);
        return true;
    case caja_emp::Clave:
    case caja_emp::Registro:
    case caja_emp::Afiliacion:
    case caja_emp::TipoContrato:
        // Plain text here, whatever the same box numbers hold in the clients' record.
        return true;
    case caja_emp::Entidad:
    case caja_emp::Sucursal:
    case caja_emp::DigitoControl:
    case caja_emp::Cuenta:
        comprueba_cuenta_escrita(caja_emp::Entidad, caja_emp::Sucursal, caja_emp::DigitoControl, caja_emp::Cuenta);
        return true;
    default:
        return false;
    }
}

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
    lvEstadisticas->setColumnCount(static_cast<int>(cabeceras.size()));
    lvEstadisticas->setHeaderLabels(cabeceras);
    for (int c = 0; c < cabeceras.size(); ++c) {
        lvEstadisticas->setColumnWidth(c, twips(2000));
        if (c > 0) lvEstadisticas->headerItem()->setTextAlignment(c, Qt::AlignRight);
    }
}

void frmEmpleados::calcula_estadisticas() {
    if (!puede_analizar()) return;
    lvEstadisticas->clear();
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(1, 2, 3);
    QList<QTreeWidgetItem*> filas;
    for (const QString& etiqueta : filas_estadisticas_empleado()) {
        filas << new QTreeWidgetItem(lvEstadisticas, {etiqueta});
        for (int c = 1; c < lvEstadisticas->columnCount(); ++c)
            filas.back()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    ejecuta_analisis(windowTitle(), chkIncluir[0]->isChecked(), [&](const QStringList& ficheros) {
        const std::vector<QStringList> v = estadisticas_empleado(codigo, f, ficheros, obras_);
        for (std::size_t c = 0; c < v.size(); ++c)
            for (int i = 0; i < filas.size() && i < v[c].size(); ++i)
                filas[i]->setText(static_cast<int>(c) + 1, v[c][i]);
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
    QStringList columnas{QStringLiteral("Documento"), QStringLiteral("Numero"), QStringLiteral("Fecha"),
                         QStringLiteral("Obra"), QStringLiteral("Importe")};
    if (otras) columnas << QStringLiteral("Empresa");
    lvDocumentos->setColumnCount(static_cast<int>(columnas.size()));
    lvDocumentos->setHeaderLabels(columnas);
    const int anchos[] = {1800, 850, 1050, 2100, 1100, 3000};
    for (int c = 0; c < columnas.size(); ++c) lvDocumentos->setColumnWidth(c, twips(anchos[c]));
    for (int c : {1, 4}) lvDocumentos->headerItem()->setTextAlignment(c, Qt::AlignRight);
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
            anade_documento(d, {d.tipo, formatea(QVariant(d.numero)), formatea(d.fecha), e.obra}, otras, 4, empresas);
            // Right after loading, the first row stands for the selection, counted as a click counts it.
            if (lvDocumentos->topLevelItemCount() == 1) muestra_saldo(caja::SaldoSeleccionados, signo * d.importe);
            saldo += signo * d.importe;
        }
    });
    cierra_documentos(saldo);
}

void frmEmpleados::abre_documento() {
    QTreeWidgetItem* fila = lvDocumentos->currentItem();
    if (!fila) return;
    const QString tipo = fila->text(0);
    if (tipo == QLatin1String("[Ninguno]")) return;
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
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmImprimirEtiquetas")));
        if (!w) return;
        fija_propiedad(w.get(), QStringLiteral("Tabla"), entidad().tabla());
        fija_propiedad(w.get(), QStringLiteral("CodigoRegistro"), codigo_en_pantalla());
        muestra_ventana(w.get(), true);
    } catch (...) {
        muestra_error();
    }
}

// --- Keys ----------------------------------------------------------------------------------------

bool frmEmpleados::filtro_propio(QObject* objeto, QEvent* evento) {
    if (objeto == bdBusqueda) {
        if (evento->type() == QEvent::FocusIn) QTimer::singleShot(0, bdBusqueda, &QLineEdit::selectAll);
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(evento);
    const int codigo = codigo_tecla(k);
    if (codigo < 32) return false;
    // The time-clock key takes digits only.
    if (objeto == campo(caja_emp::Clave)) return codigo < '0' || codigo > '9';
    // Prices take a number: digits, one decimal comma (the point gives it) and a sign.
    for (int i = caja_emp::PrecioHora; i <= caja_emp::PrecioVentaExtra3; ++i) {
        if (!es_caja_precio(i) || objeto != campo(i)) continue;
        auto* c = campo(i);
        const int t = tecla_numerica(codigo, true, c->text());
        if (t == 0) return true;
        if (t != codigo) {
            c->insert(QString(QChar(t)));
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace tarnex
