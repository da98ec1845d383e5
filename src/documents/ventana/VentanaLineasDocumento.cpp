#include "documents/ventana/VentanaLineasDocumento.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventana/PiezasDocumento.h"
#include "documents/ventana/SalidaCampo.h"
#include "ui/controls/NombresIndexados.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QAbstractItemView>

namespace tarnex {

namespace {

template <class Mapa>
auto busca(const Mapa& m, int indice) -> typename Mapa::mapped_type {
    auto it = m.find(indice);
    return it == m.end() ? nullptr : it->second;
}

}  // namespace

VentanaLineasDocumento::VentanaLineasDocumento(QWidget* parent) : VentanaDocumento(parent) {}

VentanaLineasDocumento::~VentanaLineasDocumento() = default;

const ClaseDocumento* VentanaLineasDocumento::clase_ventana() const { return clase_documento(NombreDocumento); }

void VentanaLineasDocumento::deja_control(int indice) {
    if (!preparada() || SoloLectura) return;
    QLineEdit* e = campo(indice);
    const ClaseDocumento* clase = clase_ventana();
    if (!e || !clase) return;
    try {
        if (indice == IndiceSerie) {
            if (ignorar_serie_) {
                ignorar_serie_ = false;
                return;
            }
            if (Creando) {
                const qint32 serie = a_largo(e->text());
                campo(IndiceContador)->setText(siguiente_contador(serie));
                e->setText(QStringLiteral("%1").arg(serie, 2, 10, QLatin1Char('0')));
            }
        } else if (indice == IndiceContador) {
            e->setText(QStringLiteral("%1").arg(a_largo(e->text()), 5, 10, QLatin1Char('0')));
            const qint32 n = numero_en_pantalla();
            if (Creando && existe_en_empresa(n) && !pregunta_guardar()) {
                // What was typed is asked about first; the stored document then shows.
                Creando = false;
                if (cursor().busca(n)) mostrar();
            }
        } else if (const CampoTabla* def = def_campo_indice(*clase, indice)) {
            tarnex::sale_de_campo(*this, def->campo);
        }
    } catch (...) {
        muestra_error();
    }
    btnArtBuscar->setEnabled(false);
}

QLineEdit* VentanaLineasDocumento::control_de(Campo c) const {
    const ClaseDocumento* clase = clase_ventana();
    const CampoTabla* def = clase ? def_campo(*clase, c) : nullptr;
    return def ? campo(def->indice) : nullptr;
}

QLabel* VentanaLineasDocumento::nombre_de_campo(Campo c) const {
    const ClaseDocumento* clase = clase_ventana();
    const CampoTabla* def = clase ? def_campo(*clase, c) : nullptr;
    return def ? nombre(def->indice) : nullptr;
}

void VentanaLineasDocumento::cambia_comision() { gridArticulos->lineas().calcula_comision(); }

void VentanaLineasDocumento::cambian_totales() { gridArticulos->lineas().calcula_totales(); }

int VentanaLineasDocumento::formato_importes() const {
    // The currency's name stands beside the date.
    const QLabel* moneda = nombre_de_campo(Campo::Fecha);
    return moneda && moneda->text() == texto_moneda_secundaria_ ? formato::Pesetas : formato::Euros;
}

QLineEdit* VentanaLineasDocumento::campo(int indice) const { return busca(bdCampo, indice); }
QLabel* VentanaLineasDocumento::nombre(int indice) const { return busca(etiNombre, indice); }
QLabel* VentanaLineasDocumento::etiqueta(int indice) const { return busca(etiCampo, indice); }
QLabel* VentanaLineasDocumento::importe(int indice) const { return busca(etiImportes, indice); }

bool VentanaLineasDocumento::tiene_marca(int indice, unsigned marca) const {
    for (const CampoFicha& d : campos_ficha_)
        if (d.indice == indice) return (d.marcas & marca) != 0;
    return false;
}

void VentanaLineasDocumento::toma_controles(QWidget* p) {
    restaura_nombres_indexados(p);
    bdCampo = controles_indexados<QLineEdit>(p, QStringLiteral("bdCampo"));
    etiCampo = controles_indexados<QLabel>(p, QStringLiteral("etiCampo"));
    etiNombre = controles_indexados<QLabel>(p, QStringLiteral("etiNombre"));
    btnBuscar = controles_indexados<QToolButton>(p, QStringLiteral("btnBuscar"));
    etiImportes = controles_indexados<QLabel>(p, QStringLiteral("etiImportes"));
    // The series field has its own caption ("/"): it is named for what it holds.
    constexpr int kSerie = IndiceSerie;
    for (const CampoFicha& d : campos_ficha_) {
        QLineEdit* e = bdCampo.at(d.indice);
        const QString texto = QString::fromUtf8(d.texto);
        if (d.etiqueta >= 0) etiCampo.at(d.etiqueta)->setText(texto);
        e->setProperty("indiceCampo", d.indice);
        e->setAccessibleName(d.indice == kSerie ? QStringLiteral("Serie") : QString(texto).remove(QLatin1Char(':')));
        if (d.ultimo) e->setProperty("Tag", QStringLiteral("ULTIMO"));
        connect(e, &QLineEdit::textChanged, this, [this] { enter_modificado_por_control(); });
    }
    for (auto& [i, b] : btnBuscar)
        connect(b, &QToolButton::clicked, this, [this, i] {
            if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
                muestra_sin_permiso();
                return;
            }
            busca_desde_boton(i);
        });
}

void VentanaLineasDocumento::lee_en_cursor(const std::function<bool(qint32)>& lee) {
    try {
        bool leido = HayRegistros && cursor().actual() && lee(*cursor().actual());
        if (!leido && HayRegistros) {
            // The document went meanwhile: the first one that is left.
            HayRegistros = cursor().primero();
            if (HayRegistros) lee(*cursor().actual());
        }
    } catch (...) {
        muestra_error();
    }
}

void VentanaLineasDocumento::showEvent(QShowEvent* e) {
    if (!cargada_) carga();
    VentanaDocumento::showEvent(e);
}

void VentanaLineasDocumento::pasa_pestanas(QTabWidget* origen) {
    while (origen->count() > 0) {
        const QString titulo = origen->tabText(0);
        QWidget* pagina = origen->widget(0);
        origen->removeTab(0);
        tabFichero->addTab(pagina, titulo);
    }
}

void VentanaLineasDocumento::pon_portes_y_monedas() {
    const QString opciones = QStringLiteral("Opciones");
    comPortes->clear();
    comPortes->addItems({QStringLiteral("Debidos"), QStringLiteral("Pagados")});
    comPortes->setCurrentIndex(0);
    texto_moneda_secundaria_ = GetSetting(opciones, QStringLiteral("TextoMonedaSecundaria"));
    if (texto_moneda_secundaria_.isEmpty()) texto_moneda_secundaria_ = QStringLiteral("Pesetas");
    texto_moneda_principal_ = GetSetting(opciones, QStringLiteral("TextoMonedaPrincipal"));
    if (texto_moneda_principal_.isEmpty()) texto_moneda_principal_ = QStringLiteral("Euros");
}

QString VentanaLineasDocumento::texto_moneda() const {
    return moneda_ == 1 ? texto_moneda_secundaria_ : texto_moneda_principal_;
}

QString VentanaLineasDocumento::campo_cabecera(int indice) const {
    QLineEdit* c = campo(indice);
    return c ? c->text() : QString();
}

void VentanaLineasDocumento::fija_campo_cabecera(int indice, const QString& texto) {
    if (QLineEdit* c = campo(indice)) c->setText(texto);
}

void VentanaLineasDocumento::foco_nuevo_articulo() { btnArtNuevo->setFocus(); }

void VentanaLineasDocumento::limpia_bases() {
    gridBases->clearContents();
    gridBases->setRowCount(1);
}

void VentanaLineasDocumento::nuevo_articulo() {
    if (!SoloLectura) gridArticulos->lineas().nuevo_articulo();
}
void VentanaLineasDocumento::eliminar_articulo() {
    if (!SoloLectura) gridArticulos->lineas().eliminar_articulo();
}
void VentanaLineasDocumento::articulo_descuento() {
    if (!SoloLectura) gridArticulos->lineas().articulo_descuento();
}

bool VentanaLineasDocumento::tecla_propia(QKeyEvent* e) {
    if (!preparada()) return false;
    QWidget* foco = QApplication::focusWidget();
    const QVariant indice = foco ? foco->property("indiceCampo") : QVariant();
    const int i = indice.isValid() ? indice.toInt() : -1;
    const bool en_rejilla = foco && (foco == gridArticulos || foco == gridArticulos->txtEdit());
    if (const auto r = tecla_lineas(e, *gridArticulos, btnArtNuevo, btnArtEliminar, SoloLectura)) return *r;
    if (const auto r = tecla_lado(e, i)) return *r;
    const ClaseDocumento* clase = clase_ventana();
    const CampoTabla* fecha = clase ? def_campo(*clase, Campo::Fecha) : nullptr;
    const int kFecha = fecha ? fecha->indice : -1;
    constexpr int kSerie = IndiceSerie;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (en_rejilla || !foco) return false;
            if (foco->property("Tag").toString() == QLatin1String("ULTIMO")) {
                if ((Creando || Modificado) && !SoloLectura &&
                    MsgBox(mensaje_guardar(), Botones::SiNo, Icono::Pregunta, windowTitle()) == Respuesta::Si)
                    guardar();
                return true;
            }
            if (qobject_cast<QPushButton*>(foco) || qobject_cast<QAbstractItemView*>(foco)) return false;
            if (pagina_ficha()->isAncestorOf(foco)) {
                focusNextChild();
                return true;
            }
            return false;
        case Qt::Key_Escape:
            if (i == kSerie || (i == kFecha && !Creando)) {
                cancelar();
                return true;
            }
            return false;
        default: break;
    }
    return false;
}

void VentanaLineasDocumento::al_activar() {
    if (!alta_articulo_pendiente_) return;
    alta_articulo_pendiente_ = false;
    gridArticulos->setFocus();
    gridArticulos->lineas().reabre_codigo();
}

void VentanaLineasDocumento::al_cerrar() {
    if (gridArticulos) gridArticulos->guarda_anchos();
}

}  // namespace tarnex
