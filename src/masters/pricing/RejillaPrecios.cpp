#include "masters/pricing/RejillaPrecios.h"

#include "masters/pricing/ComunPrecios.h"

#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <algorithm>
#include <memory>

namespace tarnex {

namespace {

int px(int twips) {
    return (twips + 7) / 15;
}

}  // namespace

QString cabecera_precio(bool con_impuesto) {
    QString impuesto = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoImpuesto1"));
    if (impuesto.isEmpty()) impuesto = QStringLiteral("IVA");
    return QStringLiteral("Precio\n") +
           (con_impuesto ? QStringLiteral("con ") : QStringLiteral("sin ")) + impuesto;
}

RejillaPrecios::RejillaPrecios(QTableWidget* rejilla, const QString& nombre_editor,
                               DisenoRejillaPrecios diseno, std::function<QString(int)> articulo)
    : QObject(rejilla), rejilla_(rejilla), diseno_(std::move(diseno)),
      articulo_(std::move(articulo)) {
    rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla_->setSelectionMode(QAbstractItemView::SingleSelection);
    rejilla_->setTabKeyNavigation(false);
    rejilla_->verticalHeader()->hide();
    editor_ = new EditorCelda(rejilla_, nombre_editor);
    editor_->editable = [](int c) { return c != Nombre; };
    editor_->largo = [this](int c) { return c == Codigo ? diseno_.largo_codigo : 14; };
    editor_->numerica = [](int c) { return c >= Precio; };
    editor_->valida = [](int c, const QString& t) -> std::optional<QString> {
        if (c == Dto) return texto_descuento(a_simple(t));
        if (c >= Precio) return texto_importe_precio(a_simple(t));
        return t;
    };
    editor_->apertura = [this](const QKeyEvent& k) { return apertura(k); };
    editor_->tras_ultima_columna = [this] {
        if (boton_nuevo_) boton_nuevo_->setFocus();
    };
    connect(editor_, &EditorCelda::editado, this, &RejillaPrecios::modificado);
    connect(editor_, &EditorCelda::celda_escrita, this, [this](int f, int c) {
        if (c == Precio) calcula_con_impuesto(f);
        else if (c == ConImpuesto) calcula_sin_impuesto(f);
    });
    // Seen before the editor's own handling.
    editor_->caja()->installEventFilter(this);
    rejilla_->installEventFilter(this);
}

void RejillaPrecios::inicializa() {
    rejilla_->setColumnCount(5);
    rejilla_->setHorizontalHeaderLabels({diseno_.titulo_codigo, diseno_.titulo_nombre,
                                         cabecera_precio(false), cabecera_precio(true),
                                         QStringLiteral("Dto.")});
    rejilla_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    rejilla_->horizontalHeader()->setMinimumHeight(px(450));
    for (int c = 0; c < 5; ++c) rejilla_->setColumnWidth(c, px(diseno_.anchos[c]));
}

QString RejillaPrecios::texto(int f, int c) const {
    return texto_celda(rejilla_, f, c);
}

void RejillaPrecios::pon_texto(int f, int c, const QString& t) {
    pon_celda(rejilla_, f, c, t, Precio);
}

void RejillaPrecios::pon_filas(const std::vector<FilaPrecio>& filas) {
    editor_->oculta(false);
    const QSignalBlocker bloqueo(rejilla_);
    rejilla_->clearContents();
    const int n = std::max(1, static_cast<int>(filas.size()));
    rejilla_->setRowCount(n);
    for (int f = 0; f < n; ++f) {
        const FilaPrecio p = f < static_cast<int>(filas.size()) ? filas[static_cast<std::size_t>(f)]
                                                                : FilaPrecio{};
        const QString textos[5] = {p.codigo, p.nombre, p.precio, p.con_impuesto, p.descuento};
        for (int c = 0; c < 5; ++c) pon_texto(f, c, textos[c]);
    }
    rejilla_->setCurrentCell(n - 1, Codigo);
}

std::vector<FilaPrecio> RejillaPrecios::filas() const {
    std::vector<FilaPrecio> r;
    for (int f = 0; f < rejilla_->rowCount(); ++f)
        r.push_back({texto(f, 0), texto(f, 1), texto(f, 2), texto(f, 3), texto(f, 4)});
    return r;
}

bool RejillaPrecios::cierra_editor() {
    if (!editor_->abierto()) return true;
    if (!editor_->escribe()) return false;
    editor_->oculta(false);
    return true;
}

void RejillaPrecios::fila_nueva() {
    if (!cierra_editor()) return;
    auto f = filas();
    const int r = std::clamp(rejilla_->currentRow() + 1, 0, static_cast<int>(f.size()));
    f.insert(f.begin() + r, FilaPrecio{});
    pon_filas(f);
    rejilla_->setCurrentCell(r, Codigo);
    rejilla_->setFocus();
}

void RejillaPrecios::elimina_fila() {
    editor_->oculta(false);
    auto f = filas();
    const int r = rejilla_->currentRow();
    if (f.size() <= 1) f = {FilaPrecio{}};
    else if (r >= 0 && r < static_cast<int>(f.size())) f.erase(f.begin() + r);
    pon_filas(f);
    rejilla_->setCurrentCell(std::clamp(r, 0, rejilla_->rowCount() - 1), Codigo);
    emit modificado();
    rejilla_->setFocus();
}

void RejillaPrecios::busca() {
    if (rejilla_->currentColumn() == Nombre) return;
    if (!editor_->abierto()) editor_->edita();
    if (editor_->columna() == Codigo) busca_en_editor();
}

void RejillaPrecios::busca_en_editor() {
    const auto codigo = elige_en_busqueda(diseno_.tabla, diseno_.campo_clave, diseno_.campo_nombre,
                                          diseno_.campo_nombre);
    if (!codigo || codigo->isEmpty()) return;
    editor_->caja()->setText(codigo->first());
    emit modificado();
    editor_->caja()->show();
    editor_->caja()->setFocus();
}

bool RejillaPrecios::comprueba_codigo(int f, const QString& codigo) {
    const QVariant clave = diseno_.tabla == QLatin1String("Articulos")
                               ? QVariant(codigo)
                               : QVariant(a_largo(codigo));
    if (!existe_registro(diseno_.tabla, clave)) {
        for (int c : {1, 2, 3, 4, 0}) pon_texto(f, c, {});
        QApplication::beep();
        rejilla_->setCurrentCell(f, Codigo);
        rejilla_->setFocus();
        return false;
    }
    pon_texto(f, Nombre, descripcion_codigo(diseno_.tabla, clave, diseno_.campo_nombre));
    if (!diseno_.campo_precio.isEmpty()) {
        const double p =
            a_simple(descripcion_codigo(diseno_.tabla, clave, diseno_.campo_precio));
        pon_texto(f, Precio, texto_importe_precio(p));
        pon_texto(f, ConImpuesto, texto_con_impuesto(p, tasa_impuesto_articulo(codigo)));
    }
    rejilla_->setCurrentCell(f, Precio);
    return true;
}

void RejillaPrecios::calcula_con_impuesto(int f) {
    const double p = a_simple(texto(f, Precio));
    pon_texto(f, ConImpuesto, texto_con_impuesto(p, tasa_impuesto_articulo(articulo_(f))));
}

void RejillaPrecios::calcula_sin_impuesto(int f) {
    const auto t = texto_sin_impuesto(a_simple(texto(f, ConImpuesto)),
                                      tasa_impuesto_articulo(articulo_(f)));
    // An impossible rate leaves the other price as it was.
    if (t) pon_texto(f, Precio, *t);
}

std::optional<QString> RejillaPrecios::apertura(const QKeyEvent& k) const {
    const int c = rejilla_->currentColumn();
    if (c == Nombre) return std::nullopt;
    const bool modificada = k.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    const QString t = k.text();
    if (!modificada && !t.isEmpty() && t.at(0).isPrint()) {
        if (c == Codigo || t.at(0) == u' ') return t.at(0) == u' ' ? QString() : t;
        // A refused character opens the editor on the cell's text.
        const int filtrada = tecla_numerica(t.at(0).unicode(), true, QString());
        return filtrada > 32 ? QString(QChar(filtrada)) : QString();
    }
    if (k.key() == Qt::Key_Backspace && !modificada) return QString();
    return EditorCelda::apertura_corriente(k);
}

void RejillaPrecios::intro_en_codigo() {
    const int f = editor_->fila();
    const QString codigo = editor_->caja()->text();
    if (!editor_->escribe()) return;
    editor_->oculta();
    if (codigo.isEmpty()) {
        rejilla_->setCurrentCell(f, Nombre);
        return;
    }
    comprueba_codigo(f, codigo);
}

bool RejillaPrecios::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool sola = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (o == editor_->caja()) {
        if (k->key() == Qt::Key_F4 && sola) {
            if (editor_->columna() == Codigo) busca_en_editor();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            editor_->columna() == Codigo) {
            intro_en_codigo();
            return true;
        }
        return false;
    }
    if (o == rejilla_ && k->key() == Qt::Key_F4 && sola) {
        if (rejilla_->currentColumn() == Codigo) {
            editor_->edita();
            busca_en_editor();
        }
        return true;
    }
    return false;
}

}  // namespace tarnex
