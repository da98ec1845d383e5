#include "documents/ventas/VentanaVentas.h"
#include "documents/ventas/CabeceraVentas.h"
#include "documents/ventas/DocumentosVentas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/lineas/AtajosCabecera.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventana/PiezasDocumento.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_FichaVentas.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>

namespace tarnex {

namespace {

const QString kOpciones = QStringLiteral("Opciones");

}  // namespace

VentanaVentas::VentanaVentas(std::span<const DefCampoVentas> campos, QWidget* parent)
    : VentanaLineasDocumento(parent), campos_(campos) {
    toma_campos(campos_);
}

VentanaVentas::~VentanaVentas() = default;

// --- Load -----------------------------------------------------------------------------------------

void VentanaVentas::carga() {
    if (cargada_) return;
    cargada_ = true;
    try {
        crea_logica();
    } catch (...) {
        CargaCorrecta = false;
        muestra_error();
        return;
    }
    perfil_ = perfil_lineas();
    setWindowTitle(NombreDocumento);
    construye();
    // Cut to the screen when shown.
    resize(1300, 900);
    comAplicar->clear();
    comAplicar->addItems({QStringLiteral("Total"), QStringLiteral("Base Imponible")});
    comAplicar->setCurrentIndex(0);
    pon_portes_y_monedas();
    configura();
    if (!carga_inicial(tabla_cabecera())) return;
    construye_ribbon(botones_estandar(botones_propios()));
    // A window without the levy (-1) keeps its retention caption.
    if (etiqueta_sigaus() >= 0 && GetSetting(kOpciones, QStringLiteral("Sigaus")) == QLatin1String("Si")) {
        etiCampo[etiqueta_sigaus()]->setText(QStringLiteral("SIGAUS"));
        etiImportes[13]->hide();
    }
    tras_cargar();
    if (FicheroMDB.isEmpty()) mostrar();
}

// --- Layout ---------------------------------------------------------------------------------------

Ui::FichaVentas& VentanaVentas::construye_ficha() {
    ficha_ = std::make_unique<Ui::FichaVentas>();
    monta_ficha(*ficha_);
    comAplicar = ficha_->comAplicar;
    return *ficha_;
}

void VentanaVentas::termina_ficha(QWidget* propios, QWidget* pie) {
    QWidget* p = pagina_ficha();
    ficha_->capaPie->addWidget(pie);
    delete propios;
    toma_controles(p);
    btnEditar = controles_indexados<QToolButton>(p, QStringLiteral("btnEditar"));
    for (auto& [i, b] : btnEditar)
        connect(b, &QToolButton::clicked, this, [this, i] { i == campo_ventas::Obra ? abrir_obra() : abrir_cliente(); });

    pestanas_compactas(tabFichero);
    gridBases = p->findChild<QTableWidget*>(QStringLiteral("gridBases"));
    configura_bases_documento(gridBases, *gridArticulos);
    // The tax captions are the company's.
    p->findChild<QLabel*>(QStringLiteral("Label8"))
        ->setText(GetSetting(kOpciones, QStringLiteral("TextoImpuesto1") + perfil_lineas().sufijo_textos_impuesto,
                             QStringLiteral("IVA")) +
                  QLatin1Char(':'));
    p->findChild<QLabel*>(QStringLiteral("Label9"))
        ->setText(GetSetting(kOpciones, QStringLiteral("TextoImpuesto2") + perfil_lineas().sufijo_textos_impuesto,
                             QStringLiteral("RE")) +
                  QLatin1Char(':'));
    // Rows of labels only keep the height of a field's row: the band never gives way.
    auto* totales = pie->findChild<QGridLayout*>();
    for (int fila = 0; fila < 4; ++fila)
        totales->setRowMinimumHeight(fila, campo(campo_ventas::DescuentoPP)->sizeHint().height());
    conecta();
}

void VentanaVentas::conecta() {
    connect(btnArtNuevo, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtNuevo_Click(); });
    connect(btnArtEliminar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtEliminar_Click(); });
    connect(btnArtBuscar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtBuscar_Click(); });
    connect(btnArtPartida, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtPartida_Click(); });
    connect(comAplicar, qOverload<int>(&QComboBox::activated), this, [this] {
        enter_modificado_por_control();
        gridArticulos->lineas().calcula_comision();
    });
    connect(comPortes, qOverload<int>(&QComboBox::activated), this, [this] { enter_modificado_por_control(); });
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int t) {
        QWidget* w = foco_pestana(t);
        if (w && w->isEnabled()) w->setFocus();
    });
}

QWidget* VentanaVentas::foco_pestana(int pestana) const {
    switch (pestana) {
        case 0: return campo(campo_ventas::RazonSocial);
        case 1: return campo(campo_ventas::Representante);
        case 2: return campo(9);
        default: return nullptr;
    }
}

// --- State --------------------------------------------------------------------------------------

QString VentanaVentas::sustantivo() const {
    return logica_ventas() ? logica_ventas()->singular() : QString();
}

qint32 VentanaVentas::numero_en_pantalla() const {
    return numero_documento(campo(campo_ventas::Serie)->text(), campo(campo_ventas::Contador)->text());
}

QString VentanaVentas::codigo_en_pantalla() const {
    return campo(campo_ventas::Serie)->text() + campo(campo_ventas::Contador)->text();
}

bool VentanaVentas::existe_en_empresa(qint32 numero) const {
    return logica_ventas()->existe(base_datos_empresa(), numero);
}

void VentanaVentas::bloquea_numero(bool bloquear) {
    campo(campo_ventas::Serie)->setEnabled(!bloquear);
    campo(campo_ventas::Contador)->setEnabled(!bloquear);
}

void VentanaVentas::marca_modificado() {
    if (!mostrando_) VentanaDocumento::marca_modificado();
}

void VentanaVentas::marca_edicion() {
    if (mostrando_ || SoloLectura || Modificado || Creando) return;
    Modificado = true;
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

void VentanaVentas::enter_modificado_por_control() {
    if (!mostrando_) VentanaDocumento::marca_modificado();
}

QString VentanaVentas::aplicar_comision() const { return comAplicar ? comAplicar->currentText() : QString(); }

QString VentanaVentas::mensaje_guardar() const {
    return QStringLiteral("¿Guardar los datos ") + union_sustantivo() + sustantivo() + QStringLiteral(" actual?");
}

void VentanaVentas::tras_totales(const TotalesPantalla& t) {
    for (auto& [i, l] : etiImportes)
        if (i <= 8 || i == 13) l->setText(t.etiqueta(i));
    if (gridBases) gridArticulos->muestra_bases(gridBases);
}

void VentanaVentas::foco_descuento_pp() { campo(campo_ventas::DescuentoPP)->setFocus(); }

void VentanaVentas::limpia_todo() {
    const bool antes = mostrando_;
    mostrando_ = true;
    for (auto& [i, e] : bdCampo) e->clear();
    for (auto& [i, l] : etiNombre) l->clear();
    comAplicar->setCurrentIndex(0);
    comPortes->setCurrentIndex(0);
    gridArticulos->lineas().limpia();
    btnArtBuscar->setEnabled(false);
    limpia_bases();
    for (auto& [i, l] : etiImportes) l->clear();
    partes_.clear();
    limpia_propio();
    mostrando_ = antes;
}

void VentanaVentas::habilita_todo(bool activo) {
    for (auto& [i, e] : bdCampo) e->setEnabled(activo);
    for (auto& [i, l] : etiNombre) l->setEnabled(activo);
    for (auto& [i, b] : btnBuscar) b->setEnabled(activo);
    for (QWidget* w : std::initializer_list<QWidget*>{comAplicar, comPortes, gridArticulos, gridBases, btnArtNuevo,
                                                      btnArtEliminar, btnArtBuscar})
        w->setEnabled(activo);
    habilita_propio(activo);
    // Nothing of the read-only view may change data.
    if (SoloLectura) btnArtPartida->setEnabled(false);
}

// --- Show ---------------------------------------------------------------------------------------

void VentanaVentas::pone_numero(qint32 numero) {
    campo(campo_ventas::Serie)->setText(serie_de(numero));
    campo(campo_ventas::Contador)->setText(contador_de(numero));
}

QString VentanaVentas::lee_codigo(const QString& tabla, const QString& clave, qint32 codigo,
                                  const QString& columna) const {
    return nombre_en_documento(const_cast<VentanaVentas*>(this)->cursor(), tabla, clave, codigo, columna);
}

DocumentoVentasMostrado VentanaVentas::mostrado(const DocVentasLeido& leido) {
    DocumentoVentasMostrado d;
    d.cabecera = leido.cabecera;
    const qint16 moneda = static_cast<qint16>(d.cabecera.value(QStringLiteral("Moneda")).toInt());
    d.filas.reserve(leido.lineas.size());
    for (const LineaDocVentas& l : leido.lineas) d.filas.push_back({textos_linea(l, moneda)});
    return d;
}

void VentanaVentas::mostrar() {
    if (!preparada()) return;
    const Mostrando fin(mostrando_);
    std::optional<DocumentoVentasMostrado> doc = documento_a_mostrar([this](qint32 numero) { return lee_documento(numero); });
    if (!doc) return;
    const QVariantMap& c = doc->cabecera;
    moneda_ = static_cast<qint16>(c.value(QStringLiteral("Moneda")).toInt());
    const int kind_moneda = moneda_ == 1 ? formato::Pesetas : formato::Euros;
    const auto pon = [&](int i, const char* columna, std::optional<int> kind = std::nullopt) {
        const QString n = QString::fromUtf8(columna);
        if (c.contains(n)) campo(i)->setText(formatea(c.value(n), kind));
    };
    // Names and client terms come from the file the document is in.
    const auto nombre_codigo = [&](int i, const char* tabla, const char* campo_nombre) {
        const QString t = campo(i)->text();
        if (t.isEmpty() || (sin_nombre_codigo_cero_ && a_largo(t) == 0)) return;
        nombre(i)->setText(
            lee_codigo(QString::fromUtf8(tabla), QStringLiteral("Codigo"), a_largo(t), QString::fromUtf8(campo_nombre)));
    };
    const auto del_cliente = [&](qint32 codigo, const char* columna) {
        const QString t = lee_codigo(QStringLiteral("Clientes"), QStringLiteral("Codigo"), codigo, QString::fromUtf8(columna));
        return t == marca_no_existe() ? QString() : t;
    };
    pone_numero(c.value(QStringLiteral("Numero")).toInt());
    pon(1, "Fecha");
    nombre(1)->setText(texto_moneda());
    pon(3, "Obra");
    nombre_codigo(3, "Obras", "Nombre");
    pon(4, "Cliente");
    nombre_codigo(4, "Clientes", "Razon Social");
    pon(5, "Observaciones");
    pon(6, "Representante");
    nombre_codigo(6, "Representantes", "Nombre");
    pon(7, "Comision", formato::Descuento);
    const int ia = comAplicar->findText(c.value(QStringLiteral("Aplicar Comision")).toString());
    comAplicar->setCurrentIndex(ia < 0 ? 0 : ia);
    pon(8, "Forma de Pago");
    nombre_codigo(8, "Formas de Pago", "Nombre");
    pon(9, "Fecha Caducidad");
    pon(10, "Realizado por");
    pon(11, "Razon Social");
    pon(12, "Domicilio");
    pon(13, "Codigo Postal", formato::Codigo);
    pon(14, "Poblacion");
    pon(15, "Provincia");
    pon(16, "Pais");
    pon(17, "Telefono");
    pon(18, "Notas");
    pon(19, "Transportista");
    comPortes->setCurrentIndex(c.value(QStringLiteral("Tipo Portes")).toString() == QLatin1String("D") ? 0 : 1);
    pon(27, "Retencion", formato::Descuento);
    pon(20, "Descuento PP", formato::Descuento);
    pon(21, "Gastos", kind_moneda);
    pon(22, "Portes", kind_moneda);
    pon(90, "EntregaCuenta", kind_moneda);
    muestra_cabecera(c);
    cliente_copiado_ = campo(campo_ventas::Cliente)->text();
    representante_copiado_ = campo(campo_ventas::Representante)->text();
    const qint32 cliente = a_largo(campo(campo_ventas::Cliente)->text());
    try {
        const QString imp = del_cliente(cliente, "Impuestos");
        impuestos_cliente_ = imp.isEmpty() ? QStringLiteral("I") : imp;
        tarifa_cliente_ = a_entero(del_cliente(cliente, "Tarifa"));
        if (tarifa_cliente_ == 0) tarifa_cliente_ = 1;
        tabla_descuento_ = a_largo(del_cliente(cliente, "Tabla Descuento"));
    } catch (const std::exception&) {
        // A client that cannot be read keeps what was set so far; the document still shows.
    }

    // Lines: painted once, rows alternating white and the window colour.
    referencias_ = doc->referencias;
    pinta_filas_documento(*gridArticulos, doc->filas, color_alterno(this));
    tras_mostrar_lineas(c);
    fin_mostrar();
}

// --- Save, cancel, new, delete, duplicate ------------------------------------------------------

void VentanaVentas::llena_pantalla(PantallaVentas& p) const {
    for (const auto& [i, e] : bdCampo) p.campos[i] = e->text();
    p.aplicar_comision = comAplicar->currentText();
    p.portes_debidos = comPortes->currentIndex() == 0;
    const ModeloLineas& m = gridArticulos->modelo();
    std::set<QString> referencias_puestas;
    for (int r = 1; r < m.filas(); ++r) {
        // The rows of a stored delivery note go back as its reference line, once.
        if (const QString marca = m.marca(r); !marca.isEmpty()) {
            const auto it = referencias_.find(marca);
            if (it != referencias_.end() && referencias_puestas.insert(marca).second) p.lineas.push_back(it->second);
            continue;
        }
        const QStringList celdas = m.fila(r);
        if (!fila_sin_datos(celdas)) p.lineas.push_back(linea_de_textos(celdas));
    }
    p.partes = partes_;
}

void VentanaVentas::toma_edicion() {
    // An edit still open in the grid is taken in first.
    if (gridArticulos->lineas().editor().visible) gridArticulos->lineas().foco_fuera();
}

bool VentanaVentas::faltan_obligatorios(bool nuevo) {
    const QString t = windowTitle();
    if (nuevo && (campo_obligatorio(campo(campo_ventas::Serie), etiCampo[0], t) ||
                  campo_obligatorio(campo(campo_ventas::Contador), etiCampo[0], t)))
        return true;
    return campo_obligatorio(campo(campo_ventas::Fecha), etiCampo[1], t) ||
           campo_obligatorio(campo(campo_ventas::Cliente), etiCampo[4], t);
}

void VentanaVentas::propone_numero() {
    try {
        campo(campo_ventas::Contador)->setText(logica_ventas()->siguiente_contador(a_largo(campo(campo_ventas::Serie)->text())));
    } catch (...) {
        muestra_error();
    }
    campo(campo_ventas::Serie)->setFocus();
}

void VentanaVentas::registra(const QString& accion, qint32 numero) { logica_ventas()->escribe_log(accion, numero); }

QStringList VentanaVentas::fila_lista() const {
    return {codigo_en_pantalla(), campo(1)->text(), campo(3)->text() + QStringLiteral(". ") + nombre(3)->text(),
            campo(4)->text() + QStringLiteral(". ") + nombre(4)->text(), campo(12)->text()};
}

void VentanaVentas::prepara_alta() {
    QString serie = campo(campo_ventas::Serie)->text();
    if (serie.isEmpty()) serie = serie_por_defecto();
    if (serie.isEmpty()) serie = hoy().toString(QStringLiteral("yyyy")).right(2);
    mostrando_ = true;
    limpia_todo();
    campo(campo_ventas::Serie)->setText(serie);
    try {
        campo(campo_ventas::Contador)->setText(logica_ventas()->siguiente_contador(a_largo(serie)));
    } catch (...) {
        muestra_error();
    }
    campo(campo_ventas::Fecha)->setText(formatea(hoy()));
    moneda_ = estado().MonedaPrincipal == 1 ? 1 : 2;
    nombre(1)->setText(estado().MonedaPrincipal == 1 ? texto_moneda_secundaria_ : texto_moneda_principal_);
    tabFichero->setCurrentIndex(0);
    alta_propia();
    tarifa_cliente_ = 1;
    tabla_descuento_ = 1;
    impuestos_cliente_ = QStringLiteral("I");
    cliente_copiado_.clear();
    representante_copiado_.clear();
    mostrando_ = false;
    if (GetSetting(kOpciones, QStringLiteral("chkReciclaje")) == QLatin1String("Si")) campo(campo_ventas::Cliente)->setFocus();
    else campo(campo_ventas::Fecha)->setFocus();
}

QString VentanaVentas::pregunta_eliminar() const {
    return QStringLiteral("Confirma la eliminación  ") + union_sustantivo() + sustantivo() + QStringLiteral("\n nº ") +
           campo(campo_ventas::Serie)->text() + etiCampo.at(24)->text() + campo(campo_ventas::Contador)->text() +
           QStringLiteral(" de fecha ") + campo(campo_ventas::Fecha)->text();
}

QString VentanaVentas::texto_duplicado_existente() const {
    return QStringLiteral("Ya existe un ") + sustantivo() + QStringLiteral(" con ese código.");
}

void VentanaVentas::escribe_duplicado() {
    const QString serie = campo(campo_ventas::Serie)->text();
    const QString propuesto = logica_ventas()->siguiente_contador(a_largo(serie));
    const auto respuesta = mensajes().pide_serie_numero(
        QStringLiteral("Introduzca la serie y el número ") + union_sustantivo() + QStringLiteral("nuevo ") + sustantivo(),
        NombreDocumento, serie, propuesto);
    if (!respuesta || respuesta->isEmpty()) return;
    const qint32 nuevo = a_largo(*respuesta);
    if (logica_ventas()->existe(base_datos_empresa(), nuevo)) {
        MsgBox(texto_duplicado_existente(), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    estado().DocumentoActivado = false;
    const qint32 origen = numero_en_pantalla();
    convierte_documento(NombreDocumento, origen, NombreDocumento, nuevo, true);
    logica_ventas()->escribe_log(QStringLiteral("DUPLICADO"), origen);
}

// --- Work reports and lines -----------------------------------------------------------------------

void VentanaVentas::elige_parte() {
    if (SoloLectura || !preparada()) return;
    try {
        std::unique_ptr<QWidget> dialogo(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        if (!dialogo) return;
        fija_propiedad(dialogo.get(), QStringLiteral("Tabla"), QStringLiteral("Partes de Trabajo"));
        fija_propiedad(dialogo.get(), QStringLiteral("Campo1"), QStringLiteral("Numero Parte"));
        fija_propiedad(dialogo.get(), QStringLiteral("Campo2"), QStringLiteral("Documento"));
        fija_propiedad(dialogo.get(), QStringLiteral("Actualiza"), false);
        fija_propiedad(dialogo.get(), QStringLiteral("CampoBusqueda"), QStringLiteral("Obra"));
        muestra_ventana(dialogo.get(), true);
        if (!lee_propiedad(dialogo.get(), QStringLiteral("Eleccion")).toBool()) return;
        incluye_parte(lee_propiedad(dialogo.get(), QStringLiteral("Resultado1")).toString());
    } catch (...) {
        muestra_error();
    }
}

void VentanaVentas::incluye_parte(const QString& numero) {
    BaseDatos& bd = base_datos_empresa();
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Partes de Trabajo] WHERE [Numero Parte] = ?"),
                               TipoRecordset::Dinamico, {a_largo(numero)});
    if (rs->Eof()) return;
    LineasDocumento& l = gridArticulos->lineas();
    l.nuevo_articulo();
    const int fila = l.fila();
    const QString descripcion = rs->posicion_campo(QStringLiteral("Descripcion")) >= 0
                                    ? formatea(rs->valor(QStringLiteral("Descripcion")))
                                    : QString();
    QString texto = QStringLiteral("Parte: ") + numero + QStringLiteral(" - ") + descripcion;
    while (texto.size() > 250) {
        int p = texto.left(250).lastIndexOf(QLatin1Char(' ')) + 1;
        // No blank in the first 250: cut at 250 so that the splitting ends.
        if (p <= 0) p = 250;
        l.fija_texto(l.fila(), col::Descripcion, texto.left(p));
        l.nuevo_articulo();
        texto = texto.mid(p);
    }
    l.fija_texto(l.fila(), col::Descripcion, texto);
    l.fija_texto(fila, col::Cantidad, formatea(rs->valor(QStringLiteral("Horas")).toDouble(), formato::Cantidades));
    l.fija_texto(fila, col::Precio, formatea(rs->valor(QStringLiteral("Precio")).toDouble(), estado().MonedaPrincipal));
    QVariant iva;
    try {
        iva = bd.valor_consulta(QStringLiteral("SELECT [IVA] FROM [Tipos de Impuestos] WHERE [Codigo] = 1"));
    } catch (const std::exception&) {
        // Without the general rate the question starts empty and the user types it.
    }
    const auto r = mensajes().pide_texto(QStringLiteral("Introduzca el porcentaje de IVA: "), windowTitle(),
                                         formatea(iva), false);
    const QString resp = r.value_or(QString());
    if (resp.isEmpty() || es_numero(resp)) l.fija_texto(fila, col::IVA, formatea(a_simple(resp)));
    // The report is marked by the save, with the document: a cancel leaves it free.
    partes_.push_back(a_largo(numero));
    VentanaDocumento::marca_modificado();
    l.calcula_totales();
}

void VentanaVentas::abrir_obra() {
    if (!tarnex::abrir_obra(campo(campo_ventas::Obra)->text())) sale_de_campo(campo_ventas::Obra);
}

void VentanaVentas::abrir_cliente() {
    if (!tarnex::abrir_cliente(campo(campo_ventas::Cliente)->text())) sale_de_cliente(true);
}

// --- List ---------------------------------------------------------------------------------------

void VentanaVentas::carga_lista() {
    std::vector<QStringList> filas;
    if (HayRegistros && preparada())
        for (const auto& f : logica_ventas()->lista(cursor().bd()))
            filas.push_back({f.numero, f.fecha, f.obra, f.cliente, f.domicilio});
    llena_lista_documentos(lvLista,
                           {QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Obra"),
                            QStringLiteral("Cliente"), QStringLiteral("Domicilio")},
                           {1000, 1200, 3000, 3000, 3000}, filas, codigo_en_pantalla(),
                           QStringLiteral("Actualizando lista de ") + NombreDocumento + QStringLiteral("."));
}

// --- Requests of the opener ---------------------------------------------------------------------

void VentanaVentas::nueva_con_obra(const QString& obra, const QString& cliente) {
    campo(3)->setText(obra);
    nombre(3)->setText(descripcion_codigo(QStringLiteral("Obras"), a_largo(obra), QStringLiteral("Nombre"), false, true));
    campo(4)->setText(cliente);
    nombre(4)->setText(
        descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente), QStringLiteral("Razon Social"), false, true));
}

void VentanaVentas::nueva_con_cliente(const QString& cliente, const QString& agente) {
    if (!cliente.isEmpty()) {
        campo(4)->setText(cliente);
        nombre(4)->setText(descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente), QStringLiteral("Razon Social")));
        sale_de_cliente(true);
    }
    if (!agente.isEmpty()) {
        campo(6)->setText(agente);
        nombre(6)->setText(descripcion_codigo(QStringLiteral("Representantes"), a_largo(agente), QStringLiteral("Nombre")));
        representante_copiado_.clear();
        sale_de_representante();
    }
}

QWidget* VentanaVentas::foco_registro() const { return campo(campo_ventas::Fecha); }

// --- Header fields ------------------------------------------------------------------------------

void VentanaVentas::busca_desde_boton(int indice) { busca_codigo(indice, false); }

void VentanaVentas::busca_codigo(int indice, bool desde_tecla) {
    if (SoloLectura) return;
    struct B {
        const char* tabla;
        const char* segundo;
        const char* busqueda;
        bool actualiza;
    };
    B b{};
    switch (indice) {
        case 3: b = {"Obras", "Nombre", "", desde_tecla}; break;
        case 4: b = {"Clientes", "Razon Social", "Razon Social", false}; break;
        case 6: b = {"Representantes", "Nombre", "", desde_tecla}; break;
        case 8: b = {"Formas de Pago", "Nombre", "", desde_tecla}; break;
        default: return;
    }
    buscar_codigo(campo(indice), nombre(indice), QString::fromUtf8(b.tabla), QStringLiteral("Codigo"),
                  QString::fromUtf8(b.segundo), b.actualiza, QString::fromUtf8(b.busqueda));
}

QString VentanaVentas::siguiente_contador(qint32 serie) const { return logica_ventas()->siguiente_contador(serie); }

void VentanaVentas::sale_de_cliente(bool forzar) {
    QLineEdit* e = campo(4);
    comprueba_codigo(e, 4, nombre(4), QStringLiteral("Clientes"), QStringLiteral("Razon Social"), true);
    // Data are copied only when the code changed: moving through the field keeps what was typed.
    if (!forzar && e->text() == cliente_copiado_) return;
    cliente_copiado_ = e->text();
    const DatosClienteDoc d = datos_cliente_doc(e->text());
    if (!d.existe) {
        for (int i = 11; i <= 17; ++i) campo(i)->clear();
        comAplicar->setCurrentIndex(0);
        comPortes->setCurrentIndex(0);
        tabla_descuento_ = 1;
        impuestos_cliente_ = QStringLiteral("I");
        tarifa_cliente_ = 1;
        campo(20)->setText(QStringLiteral("0"));
        for (int i : {6, 7, 8}) campo(i)->clear();
        nombre(6)->clear();
        nombre(8)->clear();
        gridArticulos->lineas().calcula_totales();
        return;
    }
    const QString titulo = QStringLiteral("Cliente ") + e->text() + QStringLiteral(". ") + nombre(4)->text();
    if (!d.aviso.isEmpty())
        MsgBox(QStringLiteral("AVISO: ") + d.aviso, Botones::Aceptar, Icono::Informacion, titulo);
    if (d.riesgo_superado)
        MsgBox(QStringLiteral("Riesgo máximo superado.\nRiesgo máximo del cliente: ") + d.riesgo_superado->first +
                   QStringLiteral("\nSaldo actual del cliente: ") + d.riesgo_superado->second,
               Botones::Aceptar, Icono::Informacion, titulo);
    campo(11)->setText(d.razon_social);
    campo(12)->setText(d.domicilio);
    campo(13)->setText(d.codigo_postal);
    campo(14)->setText(d.poblacion);
    campo(15)->setText(d.provincia);
    campo(16)->setText(d.pais);
    campo(17)->setText(d.telefono);
    comPortes->setCurrentIndex(d.portes_pagados ? 1 : 0);
    tabla_descuento_ = d.tabla_descuento;
    impuestos_cliente_ = d.impuestos;
    tarifa_cliente_ = d.tarifa;
    campo(20)->setText(d.descuento_pp);
    campo(6)->setText(d.representante);
    representante_copiado_ = d.representante;
    nombre(6)->setText(d.nombre_representante);
    if (!d.representante.isEmpty() && d.comision) {
        campo(7)->setText(*d.comision);
        const int i = comAplicar->findText(d.aplicar_comision.value_or(QString()));
        if (i >= 0) comAplicar->setCurrentIndex(i);
    }
    campo(8)->setText(d.forma_pago);
    nombre(8)->setText(d.nombre_forma_pago);
    gridArticulos->lineas().calcula_totales();
    if (Creando || Modificado) cambian_condiciones();
}

void VentanaVentas::sale_de_representante() {
    sale_de_representante_ventas(Creando || Modificado, campo(6), nombre(6), campo(7), comAplicar,
                                 representante_copiado_);
}

// --- Keys and focus -----------------------------------------------------------------------------

bool VentanaVentas::eventFilter(QObject* objeto, QEvent* evento) {
    const ReglasCabeceraVentas reglas{this, btnArtBuscar,
                                      [this](int i) { return tiene_marca(i, DefCampoVentas::Entero); },
                                      [this](int i) { return tiene_marca(i, DefCampoVentas::Decimal); },
                                      [this](int i) { sale_de_campo(i); }};
    if (const auto r = filtra_cabecera_ventas(reglas, objeto, evento)) return *r;
    return VentanaDocumento::eventFilter(objeto, evento);
}

std::optional<bool> VentanaVentas::tecla_lado(QKeyEvent* e, int i) {
    switch (e->key()) {
        case Qt::Key_F8:
            articulo_descuento();
            return true;
        case Qt::Key_F4:
            if (i == 3 || i == 4 || i == 6 || i == 8) {
                busca_codigo(i, true);
                return true;
            }
            if (i == 20 && !SoloLectura) {
                pide_descuentos_sucesivos(campo(20), etiImportes[1]->text(), etiImportes[2]->text());
                return true;
            }
            return false;
        case Qt::Key_F10:
            if (i == 3) {
                abrir_obra();
                return true;
            }
            if (i == 4) {
                abrir_cliente();
                return true;
            }
            return false;
        default: break;
    }
    return std::nullopt;
}

}  // namespace tarnex
