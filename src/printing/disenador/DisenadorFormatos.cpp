#include "printing/disenador/DisenadorFormatos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ColoresControles.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/rejilla/CajaCelda.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnex {

using namespace formatos;

namespace {

const QString PreguntaCambios =
    QStringLiteral("El formato actual ha sufrido modificaciones. ¿Desea guardar los cambios?");

constexpr std::array<int, ColumnasElemento> AnchosPorDefecto = {2300, 1800, 850, 750, 900,
                                                                 1500, 700,  850, 850, 850,
                                                                 1050, 1000, 1300};
const std::array<const char*, ColumnasElemento> Titulos = {
    "Campo",  "Texto",   "Horizontal", "Vertical",       "Alineacion",   "Fuente", "Tamaño",
    "Negrita", "Cursiva", "Subrayado", "Fin Horizontal", "Fin Vertical", "Color"};

// Twips per pixel of the screen the window stands on.
double twips_por_pixel(const QWidget* w) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

QColor color_de(qint32 valor, qint32 defecto) {
    return color_control(valor == 0 ? defecto : valor);
}

bool columna_numero(int c) {
    return c == 2 || c == 3 || c == 10 || c == 11;
}

Qt::Alignment alineacion_columna(int c) {
    return Qt::AlignVCenter | (columna_numero(c) || c == 6 ? Qt::AlignRight : Qt::AlignLeft);
}

QString texto_lista(qint32 codigo) {
    return formatea(codigo, std::nullopt, 4, true);
}

}  // namespace

DisenadorFormatos::DisenadorFormatos(const FamiliaFormatos& familia, QString clave_anchos,
                                     ReglasRejilla reglas, QWidget* padre)
    : VentanaRegistro(padre), familia_(familia), clave_anchos_(std::move(clave_anchos)),
      reglas_(std::move(reglas)) {
    setWindowFlag(Qt::Window);
    activa_al_mostrar();
    color_ventana_ = color_de(estado().ColorVentana, 13749688);
    color_datos_ = color_de(estado().ColorDatos, 14351097);
}

DisenadorFormatos::~DisenadorFormatos() = default;

BaseDatos& DisenadorFormatos::bd() const {
    return base_datos_empresa();
}

// ------------------------------------------------------------------------------------------
// Set-up

void DisenadorFormatos::carga(const std::function<void(QWidget*)>& construye) {
    try {
        construye_pestanas();
        auto* raiz = static_cast<QVBoxLayout*>(layout());
        raiz->setContentsMargins(4, 0, 4, 4);
        raiz->setSpacing(4);
        construye(pagina_ficha());
        construye_editores();
        inicio_rejilla();
        muestra_registro();
    } catch (const std::exception& e) {
        carga_fallida();
        muestra_error(e);
    }
}

void DisenadorFormatos::registra_ficha(QWidget* ficha, const QStringList& ficheros) {
    static const QRegularExpression indexado(QStringLiteral("^(bdCampo|etiCampo)(\\d+)$"));
    for (QWidget* w : ficha->findChildren<QWidget*>()) {
        const QRegularExpressionMatch m = indexado.match(w->objectName());
        if (!m.hasMatch()) continue;
        const auto i = static_cast<std::size_t>(m.captured(2).toInt());
        if (m.captured(1) == QLatin1String("etiCampo")) {
            if (i >= etiCampo.size()) etiCampo.resize(i + 1, nullptr);
            etiCampo[i] = qobject_cast<QLabel*>(w);
            continue;
        }
        auto* e = qobject_cast<QLineEdit*>(w);
        if (i >= bdCampo.size()) bdCampo.resize(i + 1, nullptr);
        bdCampo[i] = e;
        pon_fondo(e, QPalette::Base, color_datos_);
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!mostrando_) marca_modificado();
        });
    }
    const std::array<QStyle::StandardPixmap, 3> iconos = {
        QStyle::SP_DialogOpenButton, QStyle::SP_FileIcon, QStyle::SP_DialogDiscardButton};
    for (QToolButton* t : ficha->findChildren<QToolButton*>())
        if (t->property("accion_imagen").isValid())
            t->setIcon(style()->standardIcon(iconos[static_cast<std::size_t>(t->property("accion_imagen").toInt())]));
    comFichero = ficha->findChild<QComboBox*>(QStringLiteral("comFichero"));
    comFichero->blockSignals(true);
    comFichero->addItems(ficheros);
    comFichero->blockSignals(false);
    connect(comFichero, &QComboBox::currentIndexChanged, this, [this] { comFichero_Click(); });
}

void DisenadorFormatos::registra_rejilla(QTableWidget* g, QPushButton* nuevo, QPushButton* elimina) {
    g->setRowCount(1);
    g->setColumnCount(ColumnasElemento);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setHighlightSections(false);
    pon_fondo(g, QPalette::Base, color_datos_);
    g->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #0000FF; color: "
                                    "white; border: 1px solid #6060FF; padding: 2px; }"));
    rejillas_.push_back(g);
    connect(nuevo, &QPushButton::clicked, this, [this, g] {
        nueva_linea(g);
        marca_modificado();
    });
    connect(elimina, &QPushButton::clicked, this, [this, g] {
        elimina_linea(g);
        marca_modificado();
    });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this, g](int, int) { abre_editor(g, 32); });
    connect(g, &QTableWidget::currentCellChanged, this,
            [this, g](int, int, int fila, int columna) { rejilla_deja_celda(g, fila, columna); });
}

void DisenadorFormatos::construye_editores() {
    CajaCelda::Forma forma;
    forma.nombre = QStringLiteral("txtEdit");
    forma.accesible = QStringLiteral("Valor de la celda");
    forma.marco = true;
    forma.negrita = true;
    editor_texto_ = new CajaCelda(this, forma);
    Pic1 = editor_texto_->marco();
    txtEdit = editor_texto_->caja();
    txtEdit->setMaxLength(reglas_.largo_editor);
    editor_texto_->fija_minimo(QSize(40, txtEdit->sizeHint().height() + 4));
    connect(txtEdit, &QLineEdit::textChanged, this, [this] {
        if (!mostrando_ && editor_texto_->abierta()) marca_modificado();
    });

    const auto lista = [this](const char* nombre, const char* accesible) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setAccessibleName(QString::fromUtf8(accesible));
        pon_fondo(c, QPalette::Base, color_datos_);
        c->hide();
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] {
            if (!mostrando_ && c->isVisible()) marca_modificado();
        });
        return c;
    };
    comCampo = lista("comCampo", "Campo");
    comFuente = lista("comFuente", "Fuente");
    comAlineacion = lista("comAlineacion", "Alineación");
    comSiNo = lista("comSiNo", "Si o No");
    comColor = lista("comColor", "Color");

    QStringList fuentes = estado().FuentesPantalla;
    if (fuentes.isEmpty()) fuentes = QFontDatabase::families();
    comFuente->addItems(fuentes);
    comAlineacion->addItems({QStringLiteral("Izquierda"), QStringLiteral("Derecha")});
    comSiNo->addItems({QStringLiteral("No"), QStringLiteral("Si")});
    comColor->addItems(nombres_colores());
}

QString DisenadorFormatos::clave_ancho(const QTableWidget*, int columna) const {
    return QStringLiteral("AnchoCol%1%2").arg(columna).arg(clave_anchos_);
}

void DisenadorFormatos::inicio_rejilla() {
    const double tpp = twips_por_pixel(this);
    QStringList titulos;
    for (const char* t : Titulos) titulos << QString::fromUtf8(t);
    for (QTableWidget* g : rejillas_) {
        g->setColumnCount(ColumnasElemento);
        g->setHorizontalHeaderLabels(titulos);
        for (int c = 0; c < ColumnasElemento; ++c) {
            const QString guardado = GetSetting(QStringLiteral("Opciones"), clave_ancho(g, c));
            int pixeles = static_cast<int>(AnchosPorDefecto[static_cast<std::size_t>(c)] / tpp + 0.5);
            if (!guardado.isEmpty()) {
                // Words give 0: the column hides until the user widens it.
                pixeles = static_cast<int>(a_largo(guardado) / tpp + 0.5);
            } else {
                // The default widths must never cut their heading on a larger screen font.
                const int titulo = g->horizontalHeader()->fontMetrics().horizontalAdvance(
                                       titulos[c]) + 16;
                pixeles = std::max(pixeles, titulo);
            }
            g->setColumnWidth(c, pixeles);
        }
    }
}

void DisenadorFormatos::guarda_anchos() {
    const double tpp = twips_por_pixel(this);
    for (const QTableWidget* g : rejillas_)
        for (int c = 0; c < ColumnasElemento; ++c)
            SaveSetting(QStringLiteral("Opciones"), clave_ancho(g, c),
                        QString::number(static_cast<long>(g->columnWidth(c) * tpp + 0.5)));
}

// ------------------------------------------------------------------------------------------
// The format record

void DisenadorFormatos::limpia_todo() {
    oculta_editores();
    const bool antes = mostrando_;
    mostrando_ = true;
    for (QLineEdit* e : bdCampo)
        if (e) e->clear();
    comFichero->blockSignals(true);
    comFichero->setCurrentIndex(0);
    comFichero->blockSignals(false);
    for (QTableWidget* g : rejillas_) {
        g->clearContents();
        g->setRowCount(1);
        prepara_fila(g, 0);
        g->setCurrentCell(0, 0);
    }
    mostrando_ = antes;
}

void DisenadorFormatos::habilita_todo(bool si) {
    for (QLineEdit* e : bdCampo)
        if (e) e->setEnabled(si);
    comFichero->setEnabled(si);
}

QLineEdit* DisenadorFormatos::campo_codigo() const { return bdCampo[CajaCodigo]; }

QWidget* DisenadorFormatos::foco_registro() const { return bdCampo[CajaDescripcion]; }

void DisenadorFormatos::muestra_codigo(qint32 codigo) {
    mostrado_ = codigo;
    muestra_registro();
}

void DisenadorFormatos::muestra_registro() {
    try {
        if (!mostrado_ || !existe_formato(bd(), familia_, *mostrado_))
            mostrado_ = primer_formato(bd(), familia_);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    HayRegistros = mostrado_.has_value();
    if (!HayRegistros) fichero_mostrado_.clear();
    VentanaRegistro::muestra_registro();
}

void DisenadorFormatos::carga_registro() {
    std::optional<FormatoDocumento> f;
    try {
        f = lee_formato(bd(), familia_, *mostrado_);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    if (!f) return;
    oculta_editores();
    mostrando_ = true;
    for (QTableWidget* g : rejillas_) g->setUpdatesEnabled(false);
    fichero_mostrado_ = f->fichero();
    muestra_formato(*f);
    if (ListaCargada) marca_codigo_en_lista(texto_lista(f->codigo()));
    for (QTableWidget* g : rejillas_) g->setUpdatesEnabled(true);
    mostrando_ = false;
}

QString DisenadorFormatos::codigo_propuesto() {
    try {
        const auto u = ultimo_formato(bd(), familia_);
        return QString::number(u ? static_cast<qint64>(*u) + 1 : 1);
    } catch (const std::exception& e) {
        muestra_error(e);
        return QStringLiteral("1");
    }
}

bool DisenadorFormatos::escribe_registro(bool nuevo) {
    // An editor still open belongs to the screen being saved.
    if (editor_visible()) rejilla_recibe_foco(rejilla_visible());
    FormatoDocumento f;
    try {
        f = formato_de_ventana();
    } catch (const ErrorCeldaFormato& e) {
        MsgBox(e.mensaje(), Botones::Aceptar, Icono::Informacion, titulo());
        QTableWidget* g = rejilla_de_error(e);
        g->setCurrentCell(e.fila - 1, static_cast<int>(e.columna));
        g->setFocus();
        return false;
    }
    try {
        escribe_formato(bd(), familia_, f, nuevo);
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    fichero_mostrado_ = f.fichero();
    actualiza_lista(nuevo);
    return true;
}

QString DisenadorFormatos::pregunta_modificaciones() const { return PreguntaCambios; }

// A format asked for by code that is not stored leaves the one on show, without a word.
QString DisenadorFormatos::texto_no_encontrado(const QString&) const { return QString(); }

QString DisenadorFormatos::derecho_anadir() const { return QStringLiteral("C132"); }
QString DisenadorFormatos::derecho_guardar() const { return QStringLiteral("C133"); }
QString DisenadorFormatos::derecho_eliminar() const { return QStringLiteral("C134"); }

bool DisenadorFormatos::valida(bool nuevo, bool duplicando) {
    if (nuevo && campo_obligatorio(bdCampo[CajaCodigo], etiCampo[CajaCodigo], titulo())) return false;
    if (campo_obligatorio(bdCampo[CajaDescripcion], etiCampo[CajaDescripcion], titulo())) return false;
    if (duplicando) return true;
    if (!fichero_valido()) return false;
    if (!nuevo) return true;
    bool existe = false;
    try {
        existe = existe_formato(bd(), familia_, a_largo(bdCampo[CajaCodigo]->text()));
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    if (existe) {
        MsgBox(QStringLiteral("Este código ya existe."), Botones::Aceptar, Icono::Informacion, titulo());
        mostrando_ = true;
        bdCampo[CajaCodigo]->setText(codigo_propuesto());
        mostrando_ = false;
        bdCampo[CajaCodigo]->setFocus();
        return false;
    }
    return true;
}

bool DisenadorFormatos::escribe(bool nuevo) {
    const qint32 codigo = a_largo(bdCampo[CajaCodigo]->text());
    if (!escribe_registro(nuevo)) return false;
    mostrado_ = codigo;
    return true;
}

void DisenadorFormatos::propone_nuevo() {
    mostrando_ = true;
    bdCampo[CajaCodigo]->setText(codigo_propuesto());
    mostrando_ = false;
    tabLista->setCurrentIndex(0);
    bdCampo[CajaCodigo]->selectAll();
    comFichero_Click();
}

bool DisenadorFormatos::borra() {
    if (!mostrado_) {
        limpia_todo();
        return false;
    }
    const Respuesta r = MsgBox(QStringLiteral("Confirma la eliminación del formato \n") +
                                   bdCampo[CajaCodigo]->text() + QStringLiteral(" - ") + bdCampo[CajaDescripcion]->text(),
                               Botones::SiNo, Icono::Pregunta, titulo());
    if (r != Respuesta::Si) return false;
    const qint32 codigo = *mostrado_;
    std::optional<qint32> despues = formato_anterior(bd(), familia_, codigo);
    if (!despues) despues = formato_siguiente(bd(), familia_, codigo);
    elimina_formato(bd(), familia_, codigo);
    mostrado_ = despues;
    HayRegistros = despues.has_value();
    if (ListaCargada) quita_de_lista(texto_lista(codigo));
    return true;
}

void DisenadorFormatos::mueve(Movimiento m) {
    std::optional<qint32> destino;
    switch (m) {
        case Movimiento::Primero:
            destino = primer_formato(bd(), familia_);
            break;
        case Movimiento::Ultimo:
            destino = ultimo_formato(bd(), familia_);
            break;
        case Movimiento::Anterior:
            if (mostrado_) destino = formato_anterior(bd(), familia_, *mostrado_);
            break;
        case Movimiento::Siguiente:
            if (mostrado_) destino = formato_siguiente(bd(), familia_, *mostrado_);
            break;
    }
    // Before the first or past the last, the format stays.
    if (destino) mostrado_ = destino;
}

void DisenadorFormatos::relee() {
    mostrado_ = formato_desde(bd(), familia_, a_largo(bdCampo[CajaCodigo]->text()));
    if (!mostrado_) mostrado_ = primer_formato(bd(), familia_);
    HayRegistros = mostrado_.has_value();
}

bool DisenadorFormatos::ve_a_codigo(const QString& codigo) {
    const qint32 c = a_largo(codigo);
    if (!existe_formato(bd(), familia_, c)) return false;
    mostrado_ = c;
    muestra_registro();
    return true;
}

QString DisenadorFormatos::elige_codigo() {
    return busca_en_tabla(familia_.tabla_formatos, QStringLiteral("Codigo"),
                          QStringLiteral("Descripcion"), true, QString());
}

QString DisenadorFormatos::duplica() {
    const QString respuesta = pide_codigo_copia(QStringLiteral("Introduzca el código del nuevo formato"),
                                                codigo_propuesto(), 6, true);
    if (respuesta.isEmpty()) return QString();
    const qint32 codigo = a_largo(respuesta);
    if (existe_formato(bd(), familia_, codigo)) {
        MsgBox(QStringLiteral("Ya existe un formato con ese código."), Botones::Aceptar,
               Icono::Informacion, titulo());
        return QString();
    }
    // The copy is the screen under the new code; the code on screen comes back when it fails.
    const QString anterior = bdCampo[CajaCodigo]->text();
    mostrando_ = true;
    bdCampo[CajaCodigo]->setText(QString::number(codigo));
    mostrando_ = false;
    if (!escribe_registro(true)) {
        mostrando_ = true;
        bdCampo[CajaCodigo]->setText(anterior);
        mostrando_ = false;
        return QString();
    }
    mostrado_ = codigo;
    return QString::number(codigo);
}

// ------------------------------------------------------------------------------------------
// The list tab

QString DisenadorFormatos::no_encontrado_en_lista() const { return QStringLiteral("No se encontró el formato "); }

void DisenadorFormatos::carga_lista() {
    ListaCargada = true;
    std::vector<QStringList> filas;
    try {
        for (const ResumenFormato& r : lista_formatos(bd(), familia_))
            filas.push_back({texto_lista(r.codigo), r.descripcion, r.fichero});
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // In code order, the heading marked ascending.
    llena_lista({QStringLiteral("Código"), QStringLiteral("Descripcion"), QStringLiteral("Fichero")},
                {1100, 4000, 3500}, std::move(filas), mostrado_ ? texto_lista(*mostrado_) : QString(), 0);
}

void DisenadorFormatos::actualiza_lista(bool nuevo) {
    if (!ListaCargada) return;
    const qint32 codigo = a_largo(bdCampo[CajaCodigo]->text());
    pon_en_lista({texto_lista(codigo), bdCampo[CajaDescripcion]->text(), fichero_mostrado_}, nuevo);
}

// ------------------------------------------------------------------------------------------
// Header boxes and pictures

void DisenadorFormatos::campo_tecla(int indice, QKeyEvent* e, bool& consumida) {
    const int k = codigo_tecla(e);
    if (k < 0) return;
    if (k == 13) {
        focusNextChild();
        consumida = true;
        return;
    }
    if (k == 27) {
        if (indice == 0 || (indice == 1 && !Creando)) cancelar();
        consumida = true;
        return;
    }
    int filtrada = k;
    if (indice == 0)
        filtrada = tecla_entera(k);
    else if (campo_medida(indice))
        filtrada = tecla_numerica(k, true, bdCampo[static_cast<std::size_t>(indice)]->text());
    if (filtrada == 0) {
        consumida = true;
        return;
    }
    if (filtrada != k) {
        bdCampo[static_cast<std::size_t>(indice)]->insert(QString(QChar(filtrada)));
        consumida = true;
    }
}

void DisenadorFormatos::campo_sale(int indice) {
    QLineEdit* e = bdCampo[static_cast<std::size_t>(indice)];
    if (indice == 0) {
        if (!Creando || e->text().isEmpty()) return;
        const qint32 codigo = a_largo(e->text());
        bool existe = false;
        try {
            existe = existe_formato(bd(), familia_, codigo);
        } catch (const std::exception& ex) {
            muestra_error(ex);
            return;
        }
        // Typing a stored code while creating goes to that format, after asking about the new one.
        if (existe) va_a_codigo_existente(e->text());
        return;
    }
    if (campo_medida(indice) && !e->text().isEmpty()) {
        const QString t = texto_medida(e->text());
        if (t != e->text()) e->setText(t);
    }
}

void DisenadorFormatos::imagen_abrir(int indice) {
    QLineEdit* e = bdCampo[static_cast<std::size_t>(indice)];
    estado().VentanaDialogo = this;
    estado().TituloDialogo = QStringLiteral("Abrir imagen");
    estado().FiltroDialogo = QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
    estado().FicheroDialogo = e->text();
    estado().CarpetaDialogo.clear();
    estado().IndiceFiltroDialogo = 0;
    QString elegido;
    try {
        dialogo_abrir_fichero();
        elegido = estado().FicheroDialogo;
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
    if (!elegido.isEmpty()) {
        e->setText(elegido);
        e->setFocus();
        focusNextChild();
    }
    if (!estado().CarpetaPrograma.isEmpty()) QDir::setCurrent(estado().CarpetaPrograma);
}

void DisenadorFormatos::imagen_editar(int indice) {
    const QString ruta = bdCampo[static_cast<std::size_t>(indice)]->text();
    if (!ruta.isEmpty()) abre_asociado(ruta, QStringLiteral("open"));
    if (!estado().CarpetaPrograma.isEmpty()) QDir::setCurrent(estado().CarpetaPrograma);
}

void DisenadorFormatos::imagen_borrar(int indice) {
    bdCampo[static_cast<std::size_t>(indice)]->clear();
    campo_sale(indice);
}

// ------------------------------------------------------------------------------------------
// Item grids

bool DisenadorFormatos::es_rejilla(const QObject* o) const {
    return std::find(rejillas_.begin(), rejillas_.end(), o) != rejillas_.end();
}

QString DisenadorFormatos::celda(const QTableWidget* g, int fila, int columna) const {
    const QTableWidgetItem* i = g->item(fila, columna);
    return i ? i->text() : QString();
}

void DisenadorFormatos::fija_celda(QTableWidget* g, int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= g->rowCount() || columna < 0 || columna >= g->columnCount()) return;
    QTableWidgetItem* i = g->item(fila, columna);
    if (!i) {
        i = new QTableWidgetItem;
        i->setTextAlignment(alineacion_columna(columna));
        g->setItem(fila, columna, i);
    }
    i->setText(texto);
}

void DisenadorFormatos::llena_rejilla(QTableWidget* g, const std::vector<FilaBanda>& filas) {
    g->blockSignals(true);
    g->clearContents();
    g->setRowCount(static_cast<int>(filas.size()));
    for (int r = 0; r < static_cast<int>(filas.size()); ++r) {
        const QColor fondo = r % 2 == 0 ? QColor(Qt::white) : color_ventana_;
        for (int c = 0; c < ColumnasElemento; ++c) {
            auto* item = new QTableWidgetItem(filas[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            pon_fondo(item, fondo);
            item->setTextAlignment(alineacion_columna(c));
            g->setItem(r, c, item);
        }
    }
    g->setCurrentCell(0, 0);
    g->blockSignals(false);
}

std::vector<FilaBanda> DisenadorFormatos::filas_rejilla(const QTableWidget* g) const {
    std::vector<FilaBanda> filas;
    filas.reserve(static_cast<std::size_t>(g->rowCount()));
    for (int r = 0; r < g->rowCount(); ++r) {
        FilaBanda f;
        for (int c = 0; c < ColumnasElemento; ++c) f[static_cast<std::size_t>(c)] = celda(g, r, c);
        filas.push_back(f);
    }
    return filas;
}

void DisenadorFormatos::colorea_fila(QTableWidget* g, int fila, const QColor& color) {
    for (int c = 0; c < ColumnasElemento; ++c) {
        fija_celda(g, fila, c, celda(g, fila, c));
        pon_fondo(g->item(fila, c), color);
    }
}

void DisenadorFormatos::nueva_linea(QTableWidget* g) {
    for (QTableWidget* r : rejillas_) r->setUpdatesEnabled(false);
    const int columna = std::max(g->currentColumn(), 0);
    const int actual = std::max(g->currentRow(), 0);
    if (celda(g, actual, 0).isEmpty()) {
        prepara_fila(g, actual);
        g->setCurrentCell(actual, columna);
    } else {
        const QTableWidgetItem* primero = g->item(actual, 0);
        const bool era_ventana = primero && primero->background().color() == color_ventana_;
        g->insertRow(actual + 1);
        colorea_fila(g, actual + 1, era_ventana ? QColor(Qt::white) : color_ventana_);
        prepara_fila(g, actual + 1);
        g->setCurrentCell(actual + 1, 0);
    }
    g->setFocus();
    for (QTableWidget* r : rejillas_) r->setUpdatesEnabled(true);
}

void DisenadorFormatos::elimina_linea(QTableWidget* g) {
    for (QTableWidget* r : rejillas_) r->setUpdatesEnabled(false);
    // An editor open on the row that goes is dropped with it.
    oculta_editores();
    const int actual = std::max(g->currentRow(), 0);
    g->blockSignals(true);
    if (g->rowCount() <= 1) {
        for (int c = 0; c < ColumnasElemento; ++c) fija_celda(g, 0, c, QString());
        prepara_fila(g, 0);
    } else {
        g->removeRow(actual);
    }
    g->setCurrentCell(std::min(actual, g->rowCount() - 1), 0);
    g->blockSignals(false);
    g->setFocus();
    for (QTableWidget* r : rejillas_) r->setUpdatesEnabled(true);
}

QComboBox* DisenadorFormatos::lista_de_columna(int columna) const {
    switch (columna) {
        case 0:
            return comCampo;
        case 4:
            return comAlineacion;
        case 5:
            return comFuente;
        case 7:
        case 8:
        case 9:
            return comSiNo;
        case 12:
            return comColor;
        default:
            return nullptr;
    }
}

int DisenadorFormatos::indice_lista(const QComboBox* lista) const {
    const std::array<const QComboBox*, 5> l = {comCampo, comFuente, comAlineacion, comSiNo, comColor};
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == lista) return static_cast<int>(i);
    return -1;
}

bool DisenadorFormatos::editor_visible() const {
    if (editor_texto_->abierta()) return true;
    for (const QComboBox* c : {comCampo, comFuente, comAlineacion, comSiNo, comColor})
        if (c->isVisible()) return true;
    return false;
}

void DisenadorFormatos::oculta_editores() {
    if (!Pic1) return;
    editor_texto_->cierra();
    for (QComboBox* c : {comCampo, comFuente, comAlineacion, comSiNo, comColor}) c->hide();
    avance_ = false;
}

void DisenadorFormatos::abre_editor(QTableWidget* g, int tecla) {
    const int columna = g->currentColumn();
    if (g->currentRow() < 0 || columna < 0) return;
    if (QComboBox* l = lista_de_columna(columna)) {
        abre_lista(g, l, tecla);
        return;
    }
    if (columna_numero(columna)) tecla = tecla_numerica(tecla, true, celda(g, g->currentRow(), columna));
    abre_texto(g, tecla);
}

void DisenadorFormatos::abre_lista(QTableWidget* g, QComboBox* lista, int tecla) {
    if (tecla >= 0 && tecla <= 32) {
        const QString t = celda(g, g->currentRow(), g->currentColumn());
        if (t.isEmpty()) {
            lista->setCurrentIndex(0);
        } else {
            const int i = lista->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0) lista->setCurrentIndex(i);
        }
    }
    CajaCelda::coloca_sobre(lista, g, g->model()->index(g->currentRow(), g->currentColumn()),
                            QSize(0, lista->sizeHint().height()));
    lista->show();
    lista->raise();
    EstadoLista& e = listas_[static_cast<std::size_t>(indice_lista(lista))];
    e.asentada = false;
    e.rejilla = g;
    e.fila = g->currentRow();
    e.columna = g->currentColumn();
    lista->setFocus();
}

void DisenadorFormatos::abre_texto(QTableWidget* g, int tecla) {
    const int fila = g->currentRow();
    const int columna = g->currentColumn();
    if (columna == 1 && !reglas_.con_texto.contains(celda(g, fila, 0))) return;
    const int largo = columna == 1 ? 0 : reglas_.largo_editor;
    // A blank, Enter or Backspace opens the cell's text; another key replaces it.
    if (tecla >= 0 && tecla <= 32)
        editor_texto_->abre(g, g->model()->index(fila, columna), celda(g, fila, columna), -1, largo);
    else
        editor_texto_->abre(g, g->model()->index(fila, columna), QString(QChar(tecla)), -1, largo);
}

void DisenadorFormatos::rejilla_deja_celda(QTableWidget* g, int fila, int columna) {
    if (!editor_texto_->abierta() || editor_texto_->vista() != g) return;
    if (fila >= 0 && columna >= 0) {
        const QString t = txtEdit->text();
        // Left by moving, a "Texto" goes whole: the save keeps its length.
        fija_celda(g, fila, columna,
                   columna_numero(columna) ? texto_celda_numero(t)
                                           : (columna == 1 ? t.left(reglas_.largo_texto) : t));
    }
    editor_texto_->cierra();
}

// A "Texto" written back: kept to its length, or on over new rows below.
void DisenadorFormatos::escribe_texto(QTableWidget* g, int fila, const QString& texto) {
    if (!reglas_.trocea) {
        fija_celda(g, fila, 1, texto.left(reglas_.largo_texto));
        return;
    }
    const QStringList trozos = trozos_texto(texto, reglas_.largo_texto);
    fija_celda(g, fila, 1, trozos.first());
    int actual = fila;
    for (qsizetype i = 1; i < trozos.size(); ++i) {
        // A new row under the current one, even when its item is empty.
        const QTableWidgetItem* primero = g->item(actual, 0);
        const bool era_ventana = primero && primero->background().color() == color_ventana_;
        g->blockSignals(true);
        g->insertRow(actual + 1);
        ++actual;
        colorea_fila(g, actual, era_ventana ? QColor(Qt::white) : color_ventana_);
        fija_celda(g, actual, 1, trozos[i]);
        g->blockSignals(false);
    }
    g->blockSignals(true);
    g->setCurrentCell(fila, 1);
    g->blockSignals(false);
}

void DisenadorFormatos::rejilla_recibe_foco(QTableWidget* g) {
    if (!g) return;
    // A list left without a closing key goes back to the cell it was opened on, only while that
    // cell is still in the grid it came from.
    const std::array<QComboBox*, 5> l = {comCampo, comFuente, comAlineacion, comSiNo, comColor};
    for (std::size_t i = 0; i < l.size(); ++i) {
        EstadoLista& e = listas_[i];
        if (e.asentada) continue;
        if (e.rejilla == g && e.fila < g->rowCount()) {
            const int fila_actual = g->currentRow();
            const int columna_actual = g->currentColumn();
            fija_celda(g, e.fila, e.columna, l[i]->currentText());
            if (e.columna == 0) tras_escribir_campo(g, e.fila);
            g->blockSignals(true);
            g->setCurrentCell(fila_actual, columna_actual);
            g->blockSignals(false);
        }
        l[i]->hide();
        e.asentada = true;
        return;
    }
    if (!editor_visible()) return;
    int fila = g->currentRow();
    int columna = g->currentColumn();
    if (QComboBox* lista = lista_de_columna(columna); lista && lista->isVisible()) {
        fija_celda(g, fila, columna, lista->currentText());
        if (columna == 0) {
            tras_escribir_campo(g, fila);
            columna = 0;
        }
    } else if (editor_texto_->abierta() && editor_texto_->vista() == g) {
        const QString t = txtEdit->text();
        if (columna == 1)
            escribe_texto(g, fila, t);
        else if (columna_numero(columna))
            fija_celda(g, fila, columna, texto_celda_numero(t));
        else
            fija_celda(g, fila, columna, t);
    }
    const bool avanza = avance_;
    oculta_editores();
    if (avanza && columna < ColumnasElemento - 1) g->setCurrentCell(fila, columna + 1);
}

void DisenadorFormatos::mueve_fila(QTableWidget* g, int delta) {
    const int destino = g->currentRow() + delta;
    if (destino >= 0 && destino < g->rowCount()) g->setCurrentCell(destino, g->currentColumn());
}

void DisenadorFormatos::tecla_lista(QComboBox* lista, QKeyEvent* e, bool& consumida) {
    QTableWidget* g = rejilla_visible();
    const int k = e->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape && k != Qt::Key_Up &&
        k != Qt::Key_Down)
        return;
    consumida = true;
    EstadoLista& estado_lista = listas_[static_cast<std::size_t>(indice_lista(lista))];
    estado_lista.asentada = true;
    if (k == Qt::Key_Escape) {
        lista->hide();
        g->setFocus();
        return;
    }
    // The value goes into the cell it was opened on before anything moves.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) avance_ = true;
    rejilla_recibe_foco(g);
    g->setFocus();
    if (k == Qt::Key_Up) mueve_fila(g, -1);
    if (k == Qt::Key_Down) mueve_fila(g, 1);
}

void DisenadorFormatos::tecla_texto(QKeyEvent* e, bool& consumida) {
    auto* g = qobject_cast<QTableWidget*>(editor_texto_->vista());
    if (!g) g = rejilla_visible();
    const int k = e->key();
    if (k == Qt::Key_Escape) {
        consumida = true;
        editor_texto_->cierra();
        g->setFocus();
        return;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Up || k == Qt::Key_Down) {
        consumida = true;
        if (k == Qt::Key_Return || k == Qt::Key_Enter) avance_ = true;
        rejilla_recibe_foco(g);
        g->setFocus();
        if (k == Qt::Key_Up) mueve_fila(g, -1);
        if (k == Qt::Key_Down) mueve_fila(g, 1);
        return;
    }
    const int c = codigo_tecla(e);
    if (c < 32) return;
    const int columna = g->currentColumn();
    if (columna >= 2 && columna <= 11) {
        const int f = tecla_numerica(c, true, txtEdit->text());
        consumida = true;
        if (f != 0 && txtEdit->text().size() < txtEdit->maxLength()) txtEdit->insert(QString(QChar(f)));
    }
}

// ------------------------------------------------------------------------------------------
// Events

bool DisenadorFormatos::pagina_para_control(QWidget* foco) const {
    return es_rejilla(foco);
}

// A new line on Ctrl+N, F5 or the keypad's "+", a line gone on Ctrl+E, as the buttons of the
// grid on show do when they are enabled.
bool DisenadorFormatos::tecla_propia(QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                      Qt::AltModifier);
    const bool ctrl = m == Qt::ControlModifier;
    const int k = e->key();
    const bool nueva = (ctrl && k == Qt::Key_N) || k == Qt::Key_F5 ||
                       (k == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier));
    const bool quita = ctrl && k == Qt::Key_E;
    if (!nueva && !quita) return false;
    QPushButton* boton = nueva ? boton_nueva_linea() : boton_elimina_linea();
    if (!boton || !boton->isEnabled() || tabLista->currentIndex() != 0) return false;
    if (nueva)
        nueva_linea(rejilla_visible());
    else
        elimina_linea(rejilla_visible());
    marca_modificado();
    return true;
}

bool DisenadorFormatos::tecla_control(QObject* objeto, QKeyEvent* e) {
    bool consumida = false;
    if (objeto == txtEdit) {
        tecla_texto(e, consumida);
    } else if (auto* c = qobject_cast<QComboBox*>(objeto); c && indice_lista(c) >= 0) {
        tecla_lista(c, e, consumida);
    } else if (objeto == comFichero) {
        const int k = codigo_tecla(e);
        if (k == 13) focusNextChild();
        consumida = k == 13 || k == 27;
    } else if (qobject_cast<QCheckBox*>(objeto)) {
        // Enter goes on to the next control; other characters are not the box's.
        const int k = codigo_tecla(e);
        if (k == 13) focusNextChild();
        consumida = k >= 0 && e->key() != Qt::Key_Space;
    } else if (auto* g = qobject_cast<QTableWidget*>(objeto); g && es_rejilla(g)) {
        const int k = codigo_tecla(e);
        if (k == 8 || k == 13 || k >= 32) {
            abre_editor(g, k == 13 ? 13 : k);
            consumida = true;
        }
    } else {
        for (std::size_t i = 0; i < bdCampo.size(); ++i)
            if (bdCampo[i] && objeto == bdCampo[i]) campo_tecla(static_cast<int>(i), e, consumida);
    }
    return consumida;
}

bool DisenadorFormatos::suceso_control(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (auto* g = qobject_cast<QTableWidget*>(objeto); g && es_rejilla(g)) rejilla_recibe_foco(g);
        for (QLineEdit* e : bdCampo)
            if (e && objeto == e) QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (evento->type() == QEvent::FocusOut) {
        for (std::size_t i = 0; i < bdCampo.size(); ++i)
            if (bdCampo[i] && objeto == bdCampo[i]) campo_sale(static_cast<int>(i));
    } else if (evento->type() == QEvent::MouseButtonPress) {
        const QVariant indice = objeto->property("indice_imagen");
        if (!indice.isValid()) return false;
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            const int i = indice.toInt();
            switch (objeto->property("accion_imagen").toInt()) {
                case 0:
                    imagen_abrir(i);
                    break;
                case 1:
                    imagen_editar(i);
                    break;
                default:
                    imagen_borrar(i);
                    break;
            }
        }
        return true;
    }
    return false;
}

bool DisenadorFormatos::eventFilter(QObject* objeto, QEvent* evento) {
    // The record window's keys come first; what they leave goes to the control.
    if (VentanaRegistro::eventFilter(objeto, evento)) return true;
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusIn && tipo != QEvent::FocusOut &&
        tipo != QEvent::MouseButtonPress)
        return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!CargaCorrecta || !w || w->window() != this) return false;
    if (tipo == QEvent::KeyPress) return tecla_control(objeto, static_cast<QKeyEvent*>(evento));
    return suceso_control(objeto, evento);
}

void DisenadorFormatos::closeEvent(QCloseEvent* e) {
    // The widths are kept even when the close is then cancelled.
    if (CargaCorrecta) {
        try {
            guarda_anchos();
        } catch (const std::exception& ex) {
            muestra_error(ex);
        }
        if (editor_visible()) rejilla_recibe_foco(rejilla_visible());
    }
    VentanaRegistro::closeEvent(e);
}

void DisenadorFormatos::showEvent(QShowEvent* e) {
    VentanaRegistro::showEvent(e);
    if (CargaCorrecta) centra_formulario(this, true);
}

}  // namespace tarnex
