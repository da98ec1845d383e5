#include "printing/disenador/frmFormatosDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/formatos/CatalogoCampos.h"
#include "printing/html/DocumentoHtml.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ColoresControles.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

using namespace formatos;

namespace {

const QString Caption = QStringLiteral("Formatos de Impresión de Documentos");

}  // namespace

frmFormatosDocumentos::frmFormatosDocumentos(QWidget* padre)
    : DisenadorFormatos(familia_documentos(), QString(),
                        {255, false, 255, {TextoFijo, Qr}}, padre) {
    setObjectName(QStringLiteral("frmFormatosDocumentos"));
    setWindowTitle(Caption);
    bdCampo.assign(CamposCabecera, nullptr);
    etiCampo.assign(CamposCabecera, nullptr);
    resize(1120, 800);
    carga([this](QWidget* ficha) {
        construye_ficha(ficha);
        construye_botones();
    });
}

frmFormatosDocumentos::~frmFormatosDocumentos() = default;

// ------------------------------------------------------------------------------------------
// Set-up

void frmFormatosDocumentos::construye_ficha(QWidget* ficha) {
    auto* v = new QVBoxLayout(ficha);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(5);

    const auto etiqueta = [this, ficha](int i, const QString& texto) {
        return crea_etiqueta(ficha, i, texto);
    };
    const auto campo = [this, ficha](int i, int ancho) {
        return crea_campo(ficha, i, longitud_campo(i), ancho);
    };
    const auto cm = [ficha] { return new QLabel(QStringLiteral("cm."), ficha); };

    // Code, description, kind.
    auto* f1 = new QHBoxLayout;
    f1->addWidget(etiqueta(0, QStringLiteral("Código:")));
    f1->addWidget(campo(0, 60));
    f1->addSpacing(12);
    f1->addWidget(etiqueta(1, QStringLiteral("Descripción:")));
    f1->addWidget(campo(1, 300));
    f1->addSpacing(12);
    auto* etiFichero = new QLabel(QStringLiteral("Fichero:"), ficha);
    f1->addWidget(etiFichero);
    QStringList tipos;
    for (const TipoDocumento& t : tipos_documento()) tipos << t.nombre;
    etiFichero->setBuddy(crea_lista_ficheros(ficha, tipos));
    f1->addWidget(comFichero);
    f1->addStretch();
    v->addLayout(f1);

    // Page measures.
    auto* f2 = new QHBoxLayout;
    const std::array<std::pair<int, const char*>, 4> medidas = {
        {{2, "Ancho:"}, {3, "Alto:"}, {4, "Alto Cabecera:"}, {5, "Alto Pie:"}}};
    for (const auto& [i, texto] : medidas) {
        f2->addWidget(etiqueta(i, QString::fromUtf8(texto)));
        f2->addWidget(campo(i, 70));
        f2->addWidget(cm());
        f2->addSpacing(16);
    }
    f2->addStretch();
    v->addLayout(f2);

    // Images.
    auto* imagenes = new QGridLayout;
    imagenes->setHorizontalSpacing(6);
    for (int n = 0; n < 3; ++n) {
        const int i = 6 + n * 3;
        imagenes->addWidget(etiqueta(i, QStringLiteral("Imagen %1:").arg(n + 1)), n, 0);
        imagenes->addWidget(campo(i, 0), n, 1);
        crea_botones_imagen(ficha, i, imagenes, n, 2);
        imagenes->addWidget(etiqueta(i + 1, QStringLiteral("Horizontal:")), n, 5);
        imagenes->addWidget(campo(i + 1, 60), n, 6);
        imagenes->addWidget(cm(), n, 7);
        imagenes->addWidget(etiqueta(i + 2, QStringLiteral("Vertical:")), n, 8);
        imagenes->addWidget(campo(i + 2, 60), n, 9);
        imagenes->addWidget(cm(), n, 10);
    }
    imagenes->setColumnStretch(1, 1);
    v->addLayout(imagenes);

    // Options and the QR frame.
    auto* opciones = new QHBoxLayout;
    auto* casillas = new QGridLayout;
    const auto casilla = [this, ficha](Opcion o, const char* nombre, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), ficha);
        c->setObjectName(QString::fromLatin1(nombre));
        chk[static_cast<std::size_t>(o)] = c;
        connect(c, &QCheckBox::stateChanged, this, [this] {
            if (!mostrando_) marca_modificado();
        });
        return c;
    };
    casillas->addWidget(casilla(Opcion::Tamano, "chkTamaño", "Tamaño Página según Impresora"), 0, 0);
    casillas->addWidget(casilla(Opcion::Horizontal, "chkHorizontal", "Impresión en Horizontal"), 0, 1);
    casillas->addWidget(casilla(Opcion::Ordenar, "chkOrdenar", "Ordenar Artículos por Referencia"), 0, 2);
    casillas->addWidget(casilla(Opcion::Detalle, "chkDetalle", "Detalle de Albaranes en Factura"), 1, 0);
    casillas->addWidget(casilla(Opcion::Cabecera, "chkCabecera", "Sin Cabecera de Albarán"), 1, 1);
    casillas->addWidget(casilla(Opcion::Solo1, "chkSolo1", "Cabecera solo en Página 1"), 1, 2);
    casillas->addWidget(casilla(Opcion::DetalleCompuesto, "chkDetalleCompuesto",
                                "Detalle de Articulos Compuestos"), 2, 0);
    auto* obs = new QHBoxLayout;
    obs->addWidget(casilla(Opcion::ObsAlb, "chkObsAlb", "Incluir Observadciones de Albaran"));
    QLineEdit* observa = campo(15, 130);
    observa->setAccessibleName(QStringLiteral("Texto de las observaciones de albarán"));
    obs->addWidget(observa);
    obs->addStretch();
    casillas->addLayout(obs, 2, 1, 1, 2);
    opciones->addLayout(casillas, 1);

    fraQr = new QGroupBox(QStringLiteral(" Configuración Qr "), ficha);
    fraQr->setObjectName(QStringLiteral("fraQr"));
    auto* qr = new QGridLayout(fraQr);
    qr->addWidget(casilla(Opcion::UrlQr, "ChkUrlQr", "Mostrar Texto qr:"), 0, 0, 1, 2);
    chk[static_cast<std::size_t>(Opcion::UrlQr)]->setLayoutDirection(Qt::RightToLeft);
    chk[static_cast<std::size_t>(Opcion::UrlQr)]->setVisible(false);
    qr->addWidget(etiqueta(19, QStringLiteral("Corte url Qr:")), 0, 2);
    qr->addWidget(campo(19, 40), 0, 3);
    qr->addWidget(etiqueta(17, QStringLiteral("Tamaño Qr:")), 1, 0);
    qr->addWidget(campo(17, 50), 1, 1);
    qr->addWidget(etiqueta(18, QStringLiteral("Margen Qr:")), 1, 2);
    qr->addWidget(campo(18, 50), 1, 3);
    opciones->addWidget(fraQr);
    v->addLayout(opciones);

    // Import and export, then the bands.
    auto* f9 = new QHBoxLayout;
    f9->addStretch();
    btnImportar = new QPushButton(QStringLiteral("Importar Formato"), ficha);
    btnImportar->setObjectName(QStringLiteral("mnuOpcionesForDocDetalle2"));
    btnExportar = new QPushButton(QStringLiteral("Exportar Formato"), ficha);
    btnExportar->setObjectName(QStringLiteral("mnuOpcionesForDocDetalle"));
    f9->addWidget(btnImportar);
    f9->addWidget(btnExportar);
    v->addLayout(f9);
    connect(btnImportar, &QPushButton::clicked, this, [this] { importar_formato(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { exportar_formato(); });

    tabFichero = new QTabWidget(ficha);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    for (Banda b : Bandas) construye_banda(b);
    connect(tabFichero, &QTabWidget::currentChanged, this, [this] { tabFichero_Click(); });
    v->addWidget(tabFichero, 1);

    // Each position field says which picture it belongs to.
    for (int n = 0; n < 3; ++n) {
        bdCampo[static_cast<std::size_t>(7 + n * 3)]->setAccessibleName(
            QStringLiteral("Horizontal imagen %1").arg(n + 1));
        bdCampo[static_cast<std::size_t>(8 + n * 3)]->setAccessibleName(
            QStringLiteral("Vertical imagen %1").arg(n + 1));
    }
}

void frmFormatosDocumentos::construye_banda(Banda b) {
    static const std::array<const char*, 3> rejillas = {"gridCabecera", "gridDetalle", "gridPie"};
    static const std::array<const char*, 3> prefijos = {"Cab", "Det", "Pie"};
    static const std::array<const char*, 3> titulos = {"&1. Cabecera", "&2. Detalle", "&3. Pie"};
    const auto k = static_cast<std::size_t>(b);
    auto* pagina = new QWidget(this);
    const QString prefijo = QString::fromLatin1(prefijos[k]);
    grids[k] = crea_rejilla(pagina, QString::fromLatin1(rejillas[k]),
                            QStringLiteral("Elementos de %1").arg(nombre_banda(b)), btnNuevo[k],
                            btnEliminar[k], QStringLiteral("btn%1Nuevo").arg(prefijo),
                            QStringLiteral("btn%1Eliminar").arg(prefijo));
    tabFichero->addTab(pagina, QString::fromUtf8(titulos[k]));
}

void frmFormatosDocumentos::construye_botones() {
    using O = OrdenRegistro;
    // The standard buttons, with the tool tips of this window.
    const auto estandar = [this](O orden, const char* categoria, const char* ayuda = nullptr) {
        BotonRegistro b = boton(orden, QString::fromLatin1(categoria));
        if (ayuda) b.ayuda = QString::fromUtf8(ayuda);
        return b;
    };
    const std::vector<BotonRegistro> botones = {
        estandar(O::Guardar, "1", "Guardar (Ctrl+G)"),
        estandar(O::Cancelar, "1", "Cancelar (Ctrl+C)"),
        estandar(O::Anadir, "1", "Añadir (Ctrl+D)"),
        estandar(O::Eliminar, "1", "Eliminar (Ctrl+M)"),
        estandar(O::Primero, "2"),
        estandar(O::Anterior, "2", "Anterior (Ctrl+flecha izq.)"),
        estandar(O::Siguiente, "2", "Siguiente (Ctrl+flecha der.)"),
        estandar(O::Ultimo, "2"),
        estandar(O::Actualizar, "3"),
        estandar(O::Buscar, "3", "Buscar (Ctrl+B)"),
        estandar(O::Duplicar, "3"),
        {QStringLiteral("3"), QStringLiteral("&V.Previa"), 43, QStringLiteral("Vista Previa"),
         [this] { vista_previa(); }, false, O::Otra},
        {QStringLiteral("3"), QStringLiteral("&Imprimir"), 31, QStringLiteral("Prueba de Impresión"),
         [this] { prueba_impresion(); }, false, O::Imprimir},
        {QStringLiteral("4"), QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"),
         [this] { AbrirAyuda(objectName()); }, false, O::Ayuda},
        estandar(O::Salir, "4", "Salir (Ctrl+S)"),
    };
    TeclasRegistro teclas;
    teclas.pestanas = true;
    VentanaRegistro::construye_ribbon(grupos_registro(), botones, teclas);
}

// ------------------------------------------------------------------------------------------
// State

QTableWidget* frmFormatosDocumentos::rejilla(Banda b) const {
    return grids[static_cast<std::size_t>(b)];
}

void frmFormatosDocumentos::muestra_formato(const FormatoDocumento& f) {
    const PantallaFormato p = pantalla_de_formato(f);
    for (int i = 0; i < CamposCabecera; ++i)
        if (QLineEdit* e = bdCampo[static_cast<std::size_t>(i)]) e->setText(p.campo(i));
    // A kind that is none of the list shows as typed text, and saving asks for a real one.
    const int k = comFichero->findText(p.fichero, Qt::MatchExactly | Qt::MatchCaseSensitive);
    comFichero->blockSignals(true);
    comFichero->setCurrentIndex(k);
    comFichero->blockSignals(false);
    comFichero_Click();
    chk[static_cast<std::size_t>(Opcion::UrlQr)]->setVisible(true);
    for (int o = 0; o < Opciones; ++o) {
        const Casilla& c = p.opciones[static_cast<std::size_t>(o)];
        chk[static_cast<std::size_t>(o)]->setCheckState(c.valor == 1 ? Qt::Checked : Qt::Unchecked);
        chk[static_cast<std::size_t>(o)]->setEnabled(c.activa);
    }
    const TipoDocumento* tipo = tipo_documento(p.fichero);
    const bool tres = !tipo || tipo->tres_bandas;
    tabFichero->setTabEnabled(1, tres);
    tabFichero->setTabEnabled(2, tres);
    for (Banda b : Bandas) llena_rejilla(rejilla(b), p.banda(b));
}

PantallaFormato frmFormatosDocumentos::pantalla() const {
    PantallaFormato p;
    for (int i = 0; i < CamposCabecera; ++i)
        if (QLineEdit* e = bdCampo[static_cast<std::size_t>(i)]) p.campo(i) = e->text();
    p.fichero = comFichero->currentText();
    for (int o = 0; o < Opciones; ++o) {
        const QCheckBox* c = chk[static_cast<std::size_t>(o)];
        Casilla& k = p.opciones[static_cast<std::size_t>(o)];
        k.valor = c->checkState() == Qt::Checked ? 1 : (c->checkState() == Qt::PartiallyChecked ? 2 : 0);
        k.activa = c->isEnabled();
    }
    for (Banda b : Bandas) p.banda(b) = filas_rejilla(rejilla(b));
    return p;
}

FormatoDocumento frmFormatosDocumentos::formato_de_ventana() const {
    return formato_de_pantalla(pantalla());
}

QTableWidget* frmFormatosDocumentos::rejilla_de_error(const ErrorCeldaFormato& e) {
    const Banda b = e.banda.value_or(Banda::Cabecera);
    tabFichero->setCurrentIndex(static_cast<int>(b));
    return rejilla(b);
}

bool frmFormatosDocumentos::campo_medida(int indice) const {
    return formatos::campo_medida(indice);
}

QString frmFormatosDocumentos::clave_ancho(const QTableWidget* g, int columna) const {
    for (Banda b : Bandas)
        if (rejilla(b) == g)
            return QStringLiteral("AnchoCol%1%2Documentos").arg(columna).arg(nombre_banda(b));
    return QString();
}

void frmFormatosDocumentos::no_disponible() {
    muestra_ventana_no_disponible();
}

bool frmFormatosDocumentos::fichero_valido() {
    if (tipo_documento(comFichero->currentText())) return true;
    MsgBox(QStringLiteral("Fichero:. Campo a rellenar obligatorio."), Botones::Aceptar,
           Icono::Informacion, titulo());
    comFichero->setFocus();
    return false;
}

void frmFormatosDocumentos::otras_peticiones() {
    if (importacion_hecha_) {
        importacion_hecha_ = false;
        carga_lista();
    }
}

// ------------------------------------------------------------------------------------------
// Format commands

void frmFormatosDocumentos::vista_previa() {
    if (pregunta_guardar()) return;
    if (bdCampo[CajaCodigo]->text().isEmpty()) return;
    try {
        impresion::vista_previa_formato(a_largo(bdCampo[CajaCodigo]->text()));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFormatosDocumentos::prueba_impresion() { imprimir(); }

void frmFormatosDocumentos::imprime_registro() {
    if (bdCampo[CajaCodigo]->text().isEmpty()) return;
    if (!dialogo_impresora(0)) return;
    const qint32 codigo = a_largo(bdCampo[CajaCodigo]->text());
    try {
        impresion::avisa_resultado(impresion::imprime_documento_formato(codigo, 0, true), codigo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFormatosDocumentos::exportar_formato() {
    // The file carries the format as stored: a new one not yet saved has nothing to export.
    bool guardado = false;
    try {
        guardado = !Creando && mostrado_ && existe_formato(base_datos_empresa(), *mostrado_);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    if (!guardado) {
        MsgBox(QStringLiteral("El formato no está guardado: guárdelo antes de exportarlo."),
               Botones::Aceptar, Icono::Informacion, titulo());
        return;
    }
    QObject* principal = estado().FormularioPrincipal;
    if (!principal ||
        principal->metaObject()->indexOfMethod("mnuOpcionesForDocDetalle_Click(int)") < 0) {
        no_disponible();
        return;
    }
    estado().FicheroExportarFormato = bdCampo[CajaCodigo]->text() + QStringLiteral("-") + bdCampo[CajaDescripcion]->text();
    estado().FormatoExportar = *mostrado_;
    try {
        QMetaObject::invokeMethod(principal, "mnuOpcionesForDocDetalle_Click",
                                  Qt::DirectConnection, Q_ARG(int, 1));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    QDir::setCurrent(estado().CarpetaPrograma);
}

void frmFormatosDocumentos::importar_formato() {
    if (!permiso(QStringLiteral("C141"))) return;
    if (!ventana_registrada(QStringLiteral("frmImportacionDatos2"))) {
        no_disponible();
        return;
    }
    try {
        mensajes().puntero(Puntero::Espera);
        std::unique_ptr<QWidget> w(crea_ventana(QStringLiteral("frmImportacionDatos2")));
        fija_propiedad(w.get(), QStringLiteral("modelo"), 100);
        mensajes().puntero(Puntero::Normal);
        muestra_ventana(w.get(), true);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (importacion_hecha_) {
        importacion_hecha_ = false;
        carga_lista();
    }
}

// ------------------------------------------------------------------------------------------
// Header fields, kind and options

void frmFormatosDocumentos::comFichero_Click() {
    const QString tipo = comFichero->currentText();
    const TipoDocumento* t = tipo_documento(tipo);
    const bool factura = t && t->opciones_factura;
    const bool antes = mostrando_;
    mostrando_ = true;
    for (Opcion o : {Opcion::Detalle, Opcion::Cabecera, Opcion::ObsAlb})
        chk[static_cast<std::size_t>(o)]->setEnabled(factura);
    bdCampo[CajaObservacionesAlbaran]->setEnabled(factura && comFichero->isEnabled());
    comCampo->blockSignals(true);
    comCampo->clear();
    try {
        comCampo->addItems(catalogo_campos(base_datos_empresa(), tipo, banda_visible()));
    } catch (const std::exception& e) {
        comCampo->addItems(elementos_dibujo());
    }
    comCampo->setCurrentIndex(0);
    comCampo->blockSignals(false);
    if (t) {
        tabFichero->setTabEnabled(1, t->tres_bandas);
        tabFichero->setTabEnabled(2, t->tres_bandas);
    }
    mostrando_ = antes;
    // Another kind than the stored one is a change of the format.
    if (!mostrando_ && !Creando && mostrado_ && tipo != fichero_mostrado_) marca_modificado();
}

void frmFormatosDocumentos::tabFichero_Click() {
    const bool antes = mostrando_;
    mostrando_ = true;
    comCampo->blockSignals(true);
    comCampo->clear();
    try {
        comCampo->addItems(catalogo_campos(base_datos_empresa(), comFichero->currentText(),
                                           banda_visible()));
    } catch (const std::exception&) {
        comCampo->addItems(elementos_dibujo());
    }
    comCampo->setCurrentIndex(0);
    comCampo->blockSignals(false);
    mostrando_ = antes;
}

// ------------------------------------------------------------------------------------------
// Band grids

Banda frmFormatosDocumentos::banda_visible() const {
    const int i = tabFichero ? tabFichero->currentIndex() : 0;
    return static_cast<Banda>(std::clamp(i, 0, 2));
}

QTableWidget* frmFormatosDocumentos::rejilla_visible() const {
    return rejilla(banda_visible());
}

void frmFormatosDocumentos::prepara_fila(QTableWidget* g, int fila) {
    constexpr int Tamano = static_cast<int>(Col::Tamano);
    if (celda(g, fila, Tamano).isEmpty()) fija_celda(g, fila, Tamano, QStringLiteral("10"));
}

void frmFormatosDocumentos::nueva_linea(Banda b) {
    DisenadorFormatos::nueva_linea(rejilla(b));
}

void frmFormatosDocumentos::elimina_linea(Banda b) {
    DisenadorFormatos::elimina_linea(rejilla(b));
}

QPushButton* frmFormatosDocumentos::boton_nueva_linea() const {
    return btnNuevo[static_cast<std::size_t>(banda_visible())];
}

QPushButton* frmFormatosDocumentos::boton_elimina_linea() const {
    return btnEliminar[static_cast<std::size_t>(banda_visible())];
}

}  // namespace tarnex
