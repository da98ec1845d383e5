/*
 * Runs the payment method window: its code, name and number of instalments, up to twelve pairs of
 * days and percentage, and the lists of clients and suppliers that use the method. The number of
 * instalments governs the pairs: whether it is loaded or typed, habilita_plazos opens that many
 * and empties the rest, and the check before saving adds up only the open ones. The two lists
 * share their loading, opening and printing code, are filled on request and are emptied when
 * another record is shown.
 */
#include "masters/tesoreria/frmFormasPago.h"

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "masters/tesoreria/LogicaTesoreria.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui/controls/ModeloTextos.h"
#include "ui_frmFormasPago.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <cmath>

namespace tarnex {

namespace {

// Boxes come in pairs counted from instalment 1: days and percentage are 3 and 4 for the first, 25
// and 26 for the twelfth. Percentages therefore always have even numbers, which sale_campo uses to
// recognise them.
int dias(int k) { return 2 * k + 1; }
int porcentaje(int k) { return 2 * k + 2; }

QString columna_dias(int k) { return QStringLiteral("Dias Pago %1").arg(k); }
QString columna_porcentaje(int k) { return QStringLiteral("Porcentaje Pago %1").arg(k); }

// A whole percentage without decimals, any other with the decimal comma.
QString texto_porcentaje(double v) {
    // 50.0 becomes "50" and 33.34 becomes "33,34". Fractions keep at most seven significant
    // digits.
    if (v == std::round(v)) return formatea(static_cast<qint64>(std::llround(v)));
    return QString::number(v, 'g', 7).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

namespace {
// The clients or suppliers a list shows.
ModeloTextos* usos(const QTreeView* lista) { return static_cast<ModeloTextos*>(lista->model()); }
}  // namespace

frmFormasPago::frmFormasPago(QWidget* parent)
    : VentanaCamposNumerados(entidad_formas_pago(), parent), ui(new Ui::frmFormasPago) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmFormasPago"));
    QSet<int> enteros = {Campo::Codigo, Campo::NumeroPagos};
    for (int k = 1; k <= MaximoPlazos; ++k) enteros << dias(k);
    // Each model belongs to its list and goes away with it. usos() casts the list's model without
    // checking, so both lists must keep a ModeloTextos.
    for (QTreeView* l : {ui->lvClientes, ui->lvProveedores}) {
        auto* usos = new ModeloTextos(l);
        // The six headers follow the order of the columns selected in carga_usos. The code has to
        // stay first, because abre_parte opens the record by the text of column 0.
        usos->fija({QStringLiteral("Codigo"), QStringLiteral("Razon Social"), QStringLiteral("Domicilio"),
                    QStringLiteral("Telefono 1"), QStringLiteral("Cod. Postal"), QStringLiteral("Poblacion")},
                   {});
        l->setModel(usos);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setFocusPolicy(Qt::StrongFocus);
        connect(l, &QTreeView::doubleClicked, this, [this, l] {
            abre_parte(l, l == ui->lvClientes ? QStringLiteral("frmClientes") : QStringLiteral("frmProveedores"));
        });
    }
    connect(ui->toolClientesActualizar, &QToolButton::clicked, this, &frmFormasPago::carga_clientes);
    connect(ui->toolProveedoresActualizar, &QToolButton::clicked, this, &frmFormasPago::carga_proveedores);
    connect(ui->toolClientesVer, &QToolButton::clicked, this,
            [this] { abre_parte(ui->lvClientes, QStringLiteral("frmClientes")); });
    connect(ui->toolProveedoresVer, &QToolButton::clicked, this,
            [this] { abre_parte(ui->lvProveedores, QStringLiteral("frmProveedores")); });
    const QString tc = QStringLiteral("Clientes de la Forma de Pago: ");
    const QString tp = QStringLiteral("Proveedores de la Forma de Pago: ");
    connect(ui->toolClientesImprimir, &QToolButton::clicked, this, [=, this] { imprime_usos(ui->lvClientes, tc, false); });
    connect(ui->toolClientesImprimirSeleccion, &QToolButton::clicked, this,
            [=, this] { imprime_usos(ui->lvClientes, tc, true); });
    connect(ui->toolProveedoresImprimir, &QToolButton::clicked, this,
            [=, this] { imprime_usos(ui->lvProveedores, tp, false); });
    connect(ui->toolProveedoresImprimirSeleccion, &QToolButton::clicked, this,
            [=, this] { imprime_usos(ui->lvProveedores, tp, true); });
    QSet<int> decimales;
    for (int k = 1; k <= MaximoPlazos; ++k) decimales << porcentaje(k);
    campos_decimales(decimales);
    prepara(ui->capaVentana, ui->lvLista, {QStringLiteral("Cod."), QStringLiteral("Nombre")}, QStringLiteral("Nombre"), ui->tabFichero, enteros);
}

// Placed here, where Ui::frmFormasPago is complete and unique_ptr can delete it.
frmFormasPago::~frmFormasPago() = default;

// Opens the first n instalments and closes the others. With n = 3, boxes 9 to 26 are emptied and
// disabled, so a lowered count leaves no old percentages behind. Zero closes all of them, and a
// number above twelve simply opens them all.
void frmFormasPago::habilita_plazos(int n) {
    const bool antes = mostrando_;
    for (int k = 1; k <= MaximoPlazos; ++k) {
        const bool activo = k <= n;
        for (int i : {dias(k), porcentaje(k)}) {
            if (!activo) pon_texto(i, QString());
            campo(i)->setEnabled(activo);
            etiqueta(i)->setEnabled(activo);
        }
        // These labels count from 0, so instalment 1 has Label23_0. A label that is not found is
        // skipped.
        if (auto* l = findChild<QLabel*>(QStringLiteral("Label23_%1").arg(k - 1))) l->setEnabled(activo);
    }
    mostrando_ = antes;
}

void frmFormasPago::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    pon_texto(Campo::Codigo, formatea(fila.value(QStringLiteral("Codigo"))));
    pon_texto(Campo::NumeroPagos, formatea(fila.value(QStringLiteral("Numero Pagos"))));
    pon_texto(Campo::Nombre, formatea(fila.value(QStringLiteral("Nombre"))));
    for (int k = 1; k <= MaximoPlazos; ++k) {
        pon_texto(dias(k), formatea(fila.value(columna_dias(k))));
        const QVariant p = fila.value(columna_porcentaje(k));
        // A null percentage is shown as an empty box, to tell it apart from a stored 0.
        pon_texto(porcentaje(k), p.isNull() ? QString() : texto_porcentaje(p.toDouble()));
    }
    // Has to come after the loop: it empties the boxes beyond the number of instalments, which the
    // loop has just filled from the record.
    habilita_plazos(a_entero(texto(Campo::NumeroPagos)));
    mostrando_ = false;
}

QVariantMap frmFormasPago::lee_campos() const {
    QVariantMap v = {{QStringLiteral("Codigo"), a_largo(texto(Campo::Codigo))},
                     {QStringLiteral("Numero Pagos"), a_entero(texto(Campo::NumeroPagos))},
                     {QStringLiteral("Nombre"), texto(Campo::Nombre)}};
    // All twelve pairs are read, including the closed ones, so the columns beyond the number of
    // instalments are written too and do not keep former values.
    for (int k = 1; k <= MaximoPlazos; ++k) {
        v.insert(columna_dias(k), a_entero(texto(dias(k))));
        v.insert(columna_porcentaje(k), a_simple(texto(porcentaje(k))));
    }
    return v;
}

// Checks the required boxes in order, stopping at the first gap, and then the percentages. A
// duplicate needs only the number of instalments, besides the code while creating; its name and
// percentages are not checked here.
bool frmFormasPago::comprueba_obligatorios(bool duplicando) {
    if (creando() && campo_obligatorio(campo(Campo::Codigo), etiqueta(Campo::Codigo), windowTitle())) return false;
    if (campo_obligatorio(campo(Campo::NumeroPagos), etiqueta(Campo::NumeroPagos), windowTitle())) return false;
    if (duplicando) return true;
    if (campo_obligatorio(campo(Campo::Nombre), etiqueta(Campo::Nombre), windowTitle())) return false;
    // Only the instalments in use are added up, and never more than the twelve pairs of boxes that
    // exist.
    const int n = std::min<int>(a_entero(texto(Campo::NumeroPagos)), MaximoPlazos);
    if (n <= 0) return true;
    std::vector<double> p;
    for (int k = 1; k <= n; ++k) p.push_back(a_simple(texto(porcentaje(k))));
    const AjustePorcentajes a = comprueba_porcentajes(p);
    // Too high a sum refuses the save and leaves the user on the last percentage in use.
    if (a.estado == AjustePorcentajes::Estado::Excede) {
        MsgBox(QString::fromUtf8(MensajePorcentajesExcede), Botones::Aceptar, Icono::Critico, windowTitle());
        campo(porcentaje(n))->setFocus();
        return false;
    }
    if (a.estado == AjustePorcentajes::Estado::Ajustado) {
        MsgBox(QString::fromUtf8(MensajePorcentajes), Botones::Aceptar, Icono::Critico, windowTitle());
        // The save goes on with the corrected value, written into the box where lee_campos reads
        // it. Three instalments of 33,33 end with 33,34 in the last.
        pon_texto(porcentaje(n), texto_porcentaje(a.ultimo));
    }
    return true;
}

QString frmFormasPago::elige_codigo() {
    return busca_en_tabla(entidad().tabla(), QStringLiteral("Codigo"), QStringLiteral("Numero Pagos"), false,
                          QStringLiteral("Nombre"));
}

// The lists show who uses the record displayed before, so they are emptied and wait for a refresh.
void frmFormasPago::despues_de_mostrar() {
    VentanaCamposNumerados::despues_de_mostrar();
    for (QTreeView* l : {ui->lvClientes, ui->lvProveedores}) usos(l)->quita_filas();
}

// A new number of instalments opens or closes the pairs at once. A percentage is rewritten in its
// standard form, so "50,0" becomes "50". An empty box is left alone, and the text is set only if
// it differs.
void frmFormasPago::sale_campo(int indice) {
    const QString t = texto(indice);
    if (t.isEmpty()) return;
    if (indice == Campo::NumeroPagos) {
        habilita_plazos(a_entero(t));
    } else if (indice >= porcentaje(1) && indice % 2 == 0) {
        const QString nuevo = texto_porcentaje(a_simple(t));
        if (nuevo != t) pon_texto(indice, nuevo);
    }
}

bool frmFormasPago::tecla_campo(int indice, QKeyEvent* e) {
    if (indice == Campo::NumeroPagos && VentanaCamposNumerados::tecla_campo(indice, e) == false && !e->text().isEmpty() &&
        e->text().at(0).unicode() >= 32) {
        // At most twelve instalments: a number that would go above is not taken.
        QLineEdit* l = linea(Campo::NumeroPagos);
        // Builds the text as it would be after the key: the key replaces the selection or goes in
        // at the cursor. With "1" in the box, a 2 at the end gives 12 and passes, while a 3 gives
        // 13 and is swallowed.
        QString despues = l->text();
        despues.replace(l->selectionStart() < 0 ? l->cursorPosition() : l->selectionStart(),
                        l->selectedText().size(), e->text());
        return despues.toInt() > MaximoPlazos;
    }
    return VentanaCamposNumerados::tecla_campo(indice, e);
}

bool frmFormasPago::pagina_para_control(QWidget* foco) const {
    return foco == ui->lvClientes || foco == ui->lvProveedores;
}

// The base class gets the key first. F5 then reloads the clients on page 1 or the suppliers on
// page 2; on page 0 it is reported as not handled.
bool frmFormasPago::tecla_propia(QKeyEvent* e) {
    if (VentanaCamposNumerados::tecla_propia(e)) return true;
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        if (tabFichero->currentIndex() == 1) carga_clientes();
        else if (tabFichero->currentIndex() == 2) carga_proveedores();
        return tabFichero->currentIndex() != 0;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        QWidget* f = focusWidget();
        if (f == ui->lvClientes) abre_parte(ui->lvClientes, QStringLiteral("frmClientes"));
        else if (f == ui->lvProveedores) abre_parte(ui->lvProveedores, QStringLiteral("frmProveedores"));
    }
    return false;
}

void frmFormasPago::carga_clientes() { carga_usos(ui->lvClientes, QStringLiteral("Clientes")); }
void frmFormasPago::carga_proveedores() { carga_usos(ui->lvProveedores, QStringLiteral("Proveedores")); }

// Fills a list with the clients or suppliers that have this payment method. With no code in the
// box the list just stays empty.
void frmFormasPago::carga_usos(QTreeView* lista, const QString& tabla) {
    usos(lista)->quita_filas();
    try {
        if (!texto(Campo::Codigo).isEmpty()) {
            // A table name cannot be a bound parameter, so it goes into the text and must come
            // from the fixed names of the two callers. The code, which is typed, is bound.
            auto rs = base_datos_empresa().OpenRecordset(
                QStringLiteral("SELECT [Codigo], [Razon Social], [Domicilio], [Telefono 1], [Codigo Postal], "
                               "[Poblacion] FROM [%1] WHERE [Forma de Pago] = ? ORDER BY [Codigo]")
                    .arg(tabla),
                TipoRecordset::Dinamico, {a_largo(texto(Campo::Codigo))});
            // Rows are collected first and added together, so an error halfway shows its message
            // and leaves the list empty, not half filled.
            std::vector<QStringList> filas;
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList c;
                for (int i = 0; i < 6; ++i) c << formatea(rs->valor(i));
                filas.push_back(std::move(c));
            }
            usos(lista)->anade(std::move(filas));
        }
    } catch (...) {
        muestra_error();
    }
    lista->setFocus();
}

// Opens the client or supplier of the current row in its own window, provided the user holds the
// right C51.
void frmFormasPago::abre_parte(QTreeView* lista, const QString& ventana) {
    if (!permiso(QStringLiteral("C51"))) return;
    const ModeloTextos* m = usos(lista);
    // With no current row, the first one.
    int fila = lista->currentIndex().isValid() ? lista->currentIndex().row() : 0;
    // This also covers an empty list, where row 0 does not exist.
    if (fila >= m->rowCount()) return;
    abrir_formulario(ventana, m->texto(fila, 0), QString(), QString());
}

// The title is completed with the code and name in the boxes, as in "Clientes de la Forma de Pago:
// 3 - " followed by the name.
void frmFormasPago::imprime_usos(QTreeView* lista, const QString& titulo, bool seleccion) {
    imprime_lista(lista, titulo + texto(Campo::Codigo) + QStringLiteral(" - ") + texto(Campo::Nombre), seleccion, QString(), QString(),
                  QString(), QString(), true, true, true);
}

}  // namespace tarnex
