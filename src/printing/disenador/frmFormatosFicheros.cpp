#include "printing/disenador/frmFormatosFicheros.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/fichas/FichaHtml.h"
#include "printing/fichas/ImpresionFicha.h"
#include "printing/formatos/CatalogoCampos.h"
#include "printing/formatos/LogicaFormatos.h"
#include "printing/html/DocumentoHtml.h"
#include "printing/lienzo/Lienzo.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

using namespace formatos;

namespace {

// The frame of the label geometry that has that caption.
QString nombre_marco(const QString& caption) {
    static const QStringList captions = {
        QStringLiteral(" Tamaño de la página  "), QStringLiteral(" Márgenes de la página  "),
        QStringLiteral(" Tamaño de la etiqueta  "), QStringLiteral(" Márgenes de la etiqueta  "),
        QString(), QStringLiteral(" Distancia entre etiquetas  ")};
    return QStringLiteral("frameCampo%1").arg(captions.indexOf(caption));
}

}  // namespace

frmFormatosFicheros::frmFormatosFicheros(bool etiquetas, QWidget* padre)
    : DisenadorFormatos(etiquetas ? familia_etiquetas() : familia_fichas(),
                        etiquetas ? QStringLiteral("FormatosEtiquetas") : QStringLiteral("FormatosFicheros"),
                        {60, true, 40, {TextoFijo}}, padre),
      etiquetas_(etiquetas) {
    setObjectName(etiquetas ? QStringLiteral("frmFormatosEtiquetas") : QStringLiteral("frmFormatosFicheros"));
    setWindowTitle(etiquetas ? QStringLiteral("Formatos de Impresión de Etiquetas")
                             : QStringLiteral("Formatos de Impresión de Ficheros"));
    resize(etiquetas_ ? 1100 : 1080, etiquetas_ ? 740 : 680);
    carga([this](QWidget* ficha) {
        construye_cabecera(ficha);
        construye_botones();
    });
}

frmFormatosFicheros::~frmFormatosFicheros() = default;

// ------------------------------------------------------------------------------------------
// Set-up

void frmFormatosFicheros::construye_cabecera(QWidget* ficha) {
    auto* v = new QVBoxLayout(ficha);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(5);
    const FamiliaFormatos& fam = familia();
    const auto caja = [&fam](int i) { return caja_familia(fam, i); };
    // A box with its caption before and its unit after, in `fila` of `l` from `columna`.
    const auto coloca = [this, caja](QWidget* padre, QGridLayout* l, int i, int fila, int columna,
                                     int ancho) {
        const CajaFormato* c = caja(i);
        l->addWidget(crea_etiqueta(padre, i, c->etiqueta), fila, columna);
        QLineEdit* e = crea_campo(padre, i, c->longitud, ancho);
        l->addWidget(e, fila, columna + 1);
        if (c->medida) l->addWidget(new QLabel(QStringLiteral("cm."), padre), fila, columna + 2);
        return e;
    };

    // Code, description and file.
    auto* f1 = new QHBoxLayout;
    f1->addWidget(crea_etiqueta(ficha, 0, QStringLiteral("Código:")));
    // Room for the codes past 9999 that adding and duplicating give.
    f1->addWidget(crea_campo(ficha, 0, caja(0)->longitud, 60));
    f1->addSpacing(12);
    f1->addWidget(crea_etiqueta(ficha, 1, QStringLiteral("Descripción:")));
    f1->addWidget(crea_campo(ficha, 1, 40, 300));
    f1->addSpacing(12);
    auto* etiFichero = new QLabel(QStringLiteral("Fichero:"), ficha);
    f1->addWidget(etiFichero);
    etiFichero->setBuddy(crea_lista_ficheros(ficha, ficheros_familia(fam)));
    f1->addWidget(comFichero);
    f1->addStretch();
    v->addLayout(f1);

    chkTamano = new QCheckBox(QStringLiteral("Tamaño Página según Impresora"), ficha);
    chkTamano->setObjectName(QStringLiteral("chkTamaño"));
    connect(chkTamano, &QCheckBox::stateChanged, this, [this] {
        if (!mostrando_) marca_modificado();
    });

    if (!etiquetas_) {
        auto* f2 = new QGridLayout;
        coloca(ficha, f2, 2, 0, 0, 70);
        coloca(ficha, f2, 3, 0, 3, 70);
        f2->addWidget(chkTamano, 0, 6);
        f2->setColumnStretch(7, 1);
        v->addLayout(f2);
        chkTamano->setParent(ficha);
    } else {
        // The sheet and label geometry, frame by frame in tab order.
        auto* marcos = new QGridLayout;
        std::map<QString, std::pair<QGroupBox*, QGridLayout*>> hechos;
        const std::map<QString, std::pair<int, int>> sitio = {
            {QStringLiteral("frameCampo0"), {0, 0}}, {QStringLiteral("frameCampo2"), {0, 1}},
            {QStringLiteral("frameCampo5"), {0, 2}}, {QStringLiteral("frameCampo1"), {1, 0}},
            {QStringLiteral("frameCampo3"), {1, 1}}};
        for (const CajaFormato& c : cajas_familia(fam)) {
            if (c.marco.isEmpty()) continue;
            const QString nombre = nombre_marco(c.marco);
            auto& [g, l] = hechos[nombre];
            if (!g) {
                g = new QGroupBox(c.marco, ficha);
                g->setObjectName(nombre);
                l = new QGridLayout(g);
                const auto [f, k] = sitio.at(nombre);
                marcos->addWidget(g, f, k);
            }
            coloca(g, l, c.indice, l->rowCount(), 0, 60);
        }
        auto* otros = new QVBoxLayout;
        otros->addWidget(chkTamano);
        auto* longitud = new QHBoxLayout;
        longitud->addWidget(crea_etiqueta(ficha, 25, caja(25)->etiqueta));
        QLineEdit* e25 = crea_campo(ficha, 25, 2, 36);
        longitud->addWidget(e25);
        // The up-down steps the length within 1-40.
        auto* flechas = new QVBoxLayout;
        flechas->setSpacing(0);
        for (int paso : {1, -1}) {
            auto* b = new QToolButton(ficha);
            b->setObjectName(paso > 0 ? QStringLiteral("updownCampo25Arriba")
                                      : QStringLiteral("updownCampo25Abajo"));
            b->setArrowType(paso > 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setAccessibleName(paso > 0 ? QStringLiteral("Aumenta la longitud")
                                          : QStringLiteral("Reduce la longitud"));
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedSize(18, 12);
            connect(b, &QToolButton::clicked, this, [e25, paso] {
                if (!e25->isEnabled()) return;
                e25->setText(QString::number(std::clamp(a_largo(e25->text()) + paso, 1, 40)));
            });
            flechas->addWidget(b);
        }
        longitud->addLayout(flechas);
        longitud->addStretch();
        otros->addLayout(longitud);
        otros->addStretch();
        marcos->addLayout(otros, 1, 2);
        v->addLayout(marcos);
    }

    // Pictures.
    auto* imagenes = new QGridLayout;
    imagenes->setHorizontalSpacing(6);
    for (int n = 0; n < 3; ++n) {
        const int i = 6 + n * 3;
        imagenes->addWidget(crea_etiqueta(ficha, i, caja(i)->etiqueta), n, 0);
        imagenes->addWidget(crea_campo(ficha, i, 100, 0), n, 1);
        crea_botones_imagen(ficha, i, imagenes, n, 2);
        coloca(ficha, imagenes, i + 1, n, 5, 60);
        coloca(ficha, imagenes, i + 2, n, 8, 60);
        bdCampo[static_cast<std::size_t>(i + 1)]->setAccessibleName(
            QStringLiteral("Horizontal imagen %1").arg(n + 1));
        bdCampo[static_cast<std::size_t>(i + 2)]->setAccessibleName(
            QStringLiteral("Vertical imagen %1").arg(n + 1));
    }
    imagenes->setColumnStretch(1, 1);
    v->addLayout(imagenes);

    auto* pagina = new QWidget(ficha);
    pagina->setLayout(new QVBoxLayout);
    pagina->layout()->setContentsMargins(0, 0, 0, 0);
    gridFormato = crea_rejilla(pagina, QStringLiteral("gridFormato"), QStringLiteral("Elementos del formato"),
                               btnForNuevo, btnForEliminar, QStringLiteral("btnForNuevo"),
                               QStringLiteral("btnForEliminar"));
    v->addWidget(pagina, 1);
}

void frmFormatosFicheros::construye_botones() {
    using O = OrdenRegistro;
    const auto estandar = [this](O orden, const char* categoria, const char* ayuda) {
        BotonRegistro b = boton(orden, QString::fromLatin1(categoria));
        b.ayuda = QString::fromUtf8(ayuda);
        return b;
    };
    const std::vector<BotonRegistro> botones = {
        estandar(O::Guardar, "1", "Guardar (F9, Ctrl+G)"),
        estandar(O::Cancelar, "1", "Cancelar (F10, Ctrl+C)"),
        estandar(O::Anadir, "1", "Añadir (F2, Ctrl+D)"),
        estandar(O::Eliminar, "1", "Eliminar (F7, Ctrl+M)"),
        estandar(O::Primero, "2", "Primero (Ctrl+Mayus+flecha izq.)"),
        estandar(O::Anterior, "2", "Anterior (Re Pag, Ctrl+flecha izq.)"),
        estandar(O::Siguiente, "2", "Siguiente (Av Pag, Ctrl+flecha der.)"),
        estandar(O::Ultimo, "2", etiquetas_ ? "Ultimo (Ctrl+Mayus+flecha der.)"
                                            : "Último (Ctrl+Mayus+flecha der.)"),
        estandar(O::Actualizar, "3", "Actualizar (Ctrl+Z)"),
        estandar(O::Buscar, "3", "Buscar (F3, Ctrl+B)"),
        estandar(O::Duplicar, "3", "Duplicar"),
        {QStringLiteral("3"), QStringLiteral("&V.Previa"), 43, QStringLiteral("Vista Previa"),
         [this] { vista_previa(); }, false, O::Otra},
        {QStringLiteral("3"), QStringLiteral("&Imprimir"), 21,
         QStringLiteral("Prueba de Impresión (Ctrl+I)"), [this] { imprimir(); }, false, O::Imprimir},
        {QStringLiteral("4"), QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"),
         [this] { AbrirAyuda(objectName()); }, false, O::Ayuda},
        estandar(O::Salir, "4", "Salir (F8, Ctrl+S)"),
    };
    TeclasRegistro teclas;
    teclas.pestanas = true;
    construye_ribbon(grupos_registro(), botones, teclas);
}

// ------------------------------------------------------------------------------------------
// The format on screen

bool frmFormatosFicheros::campo_medida(int indice) const {
    const CajaFormato* c = caja_familia(familia(), indice);
    return c && c->medida;
}

void frmFormatosFicheros::limpia_todo() {
    DisenadorFormatos::limpia_todo();
    const bool antes = mostrando_;
    mostrando_ = true;
    chkTamano->setChecked(false);
    mostrando_ = antes;
}

void frmFormatosFicheros::habilita_todo(bool si) {
    DisenadorFormatos::habilita_todo(si);
}

void frmFormatosFicheros::muestra_formato(const FormatoDocumento& f) {
    const PantallaFicha p = pantalla_de_ficha(familia(), f);
    for (const auto& [i, texto] : p.campos)
        if (QLineEdit* e = bdCampo[static_cast<std::size_t>(i)]) e->setText(texto);
    // A stored file outside the list shows as stored and is kept unless another is picked.
    const int k = comFichero->findText(p.fichero, Qt::MatchExactly | Qt::MatchCaseSensitive);
    comFichero->blockSignals(true);
    comFichero->setCurrentIndex(k);
    comFichero->setPlaceholderText(k < 0 ? p.fichero : QString());
    comFichero->blockSignals(false);
    comFichero_Click();
    chkTamano->setChecked(p.pagina_impresora);
    llena_rejilla(gridFormato, p.filas);
}

PantallaFicha frmFormatosFicheros::pantalla() const {
    PantallaFicha p;
    for (const CajaFormato& c : cajas_familia(familia()))
        p.campos[c.indice] = bdCampo[static_cast<std::size_t>(c.indice)]->text();
    p.fichero = comFichero->currentIndex() >= 0 ? comFichero->currentText() : fichero_mostrado_;
    p.pagina_impresora = chkTamano->isChecked();
    p.filas = filas_rejilla(gridFormato);
    return p;
}

FormatoDocumento frmFormatosFicheros::formato_de_ventana() const {
    return ficha_de_pantalla(familia(), pantalla());
}

QTableWidget* frmFormatosFicheros::rejilla_de_error(const ErrorCeldaFormato&) {
    return gridFormato;
}

void frmFormatosFicheros::comFichero_Click() {
    const QString fichero = comFichero->currentIndex() >= 0 ? comFichero->currentText() : fichero_mostrado_;
    const bool antes = mostrando_;
    mostrando_ = true;
    comCampo->blockSignals(true);
    comCampo->clear();
    try {
        comCampo->addItems(catalogo_ficha(bd(), familia(), fichero));
    } catch (const std::exception&) {
        comCampo->addItems(elementos_dibujo());
    }
    comCampo->setCurrentIndex(0);
    comCampo->blockSignals(false);
    if (comFichero->currentIndex() >= 0) comFichero->setPlaceholderText(QString());
    mostrando_ = antes;
    // The file the shown format already has is no change; another one is.
    if (!mostrando_ && !Creando && mostrado_ && fichero != fichero_mostrado_) marca_modificado();
}

// Labels: a bar-code item takes its font and size 18.
void frmFormatosFicheros::tras_escribir_campo(QTableWidget* g, int fila) {
    if (!etiquetas_) return;
    if (const auto fuente = fuente_codigo_barras(celda(g, fila, 0))) {
        fija_celda(g, fila, static_cast<int>(Col::Fuente), *fuente);
        fija_celda(g, fila, static_cast<int>(Col::Tamano), QStringLiteral("18"));
    }
}

// ------------------------------------------------------------------------------------------
// Preview and test print

std::optional<qint32> frmFormatosFicheros::codigo_para_prueba() {
    if (!HayRegistros) return std::nullopt;
    // A new format answered No, or one never stored, has nothing to render.
    if (!exige_guardado()) return std::nullopt;
    if (bdCampo[CajaCodigo]->text().isEmpty() || !mostrado_) return std::nullopt;
    try {
        if (!existe_formato(bd(), familia(), *mostrado_)) return std::nullopt;
    } catch (const std::exception& e) {
        muestra_error(e);
        return std::nullopt;
    }
    return mostrado_;
}

void frmFormatosFicheros::vista_previa() {
    const auto codigo = codigo_para_prueba();
    if (!codigo) return;
    try {
        if (etiquetas_)
            vista_previa_etiquetas(*codigo);
        else
            vista_previa_ficha(*codigo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFormatosFicheros::imprimir() {
    const auto codigo = codigo_para_prueba();
    if (!codigo) return;
    imprime_registro();
}

void frmFormatosFicheros::imprime_registro() {
    if (!mostrado_) return;
    try {
        if (etiquetas_)
            prueba_etiquetas(*mostrado_);
        else
            prueba_ficha(*mostrado_);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void vista_previa_ficha(qint32 codigo) {
    if (impresion::vista_previa_ficha(codigo)) return;
    MsgBox(QStringLiteral("No se ha podido escribir el fichero de la vista previa %1.")
               .arg(QDir::toNativeSeparators(impresion::ruta_prueba_ficha_html(codigo))),
           Botones::Aceptar, Icono::Informacion, titulo_programa());
}

void prueba_ficha(qint32 codigo) {
    if (!dialogo_impresora(0)) return;
    impresion::avisa_resultado(impresion::imprime_ficha(codigo, 0, true), codigo);
}

void vista_previa_etiquetas(qint32 codigo) {
    const QString ruta = impresion::hoja_prueba_etiquetas(codigo);
    if (!ruta.isEmpty()) {
        impresion::muestra_navegador(QStringLiteral("Vista Previa"), ruta);
        return;
    }
    MsgBox(QStringLiteral("No se ha podido escribir el fichero de la vista previa %1.")
               .arg(QDir::toNativeSeparators(ruta_programa(
                   QStringLiteral("tmp/") + impresion::nombre_etiquetas({}, codigo, {}, true)))),
           Botones::Aceptar, Icono::Informacion, titulo_programa());
}

void prueba_etiquetas(qint32 codigo) {
    if (!dialogo_impresora(0)) return;
    impresion::avisa_resultado(impresion::en_impresora_programa([&](impresion::Lienzo& l) {
                                   return impresion::imprime_prueba_etiquetas(l, codigo);
                               }),
                               codigo);
}

}  // namespace tarnex
