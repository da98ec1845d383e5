/*
 * Shows the companies twice, as a list and as picture buttons for the first ten, and opens or
 * retires the chosen one according to modelo_. carga fills filas_, the list model and the buttons
 * in the same order, so one row number serves all three. Double click, Enter and the picture
 * buttons all end in lvEmpresas_DblClick, which closes the window only when the action succeeds.
 * Creating a company reloads everything and then goes down that same path.
 */
#include "users/frmSeleccionEmpresa.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/TamletButton.h"
#include "users/NuevaEmpresa.h"
#include "users/VentanasComunes.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace tarnex {

namespace {
// Twips to pixels at 96 dots per inch: 1440 / 96 = 15. The division drops the remainder, so
// px(8655) is 577.
int px(int twips) { return twips / 15; }
}  // namespace

frmSeleccionEmpresa::frmSeleccionEmpresa(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmSeleccionEmpresa"));
    setWindowTitle(QStringLiteral("Selección de Empresa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    modelo_lista_ = new ModeloTextos(this);
    modelo_lista_->con_ayuda({1});
    lista_ = new QTreeView(this);
    lista_->setObjectName(QStringLiteral("lvEmpresas"));
    lista_->setAccessibleName(QStringLiteral("Empresas"));
    lista_->setRootIsDecorated(false);
    lista_->setUniformRowHeights(true);
    lista_->setModel(modelo_lista_);
    QFont f = lista_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lista_->setFont(f);
    // A screen lower than the window (a laptop at 150 %): the list gives up rows, down to its
    // heading and three, and what stands under it moves up, so that «SALIR» and «Nueva Empresa»
    // are still on the screen.
    const int alto = px(8655);
    const int filas = 4 * (QFontMetrics(f).height() + 6);
    // The cut is what the screen lacks, limited to what the list can give. With a font height of
    // 20, four rows take 4 * 26 = 104 pixels, so a list of px(2490) = 166 gives up at most 62; a
    // window that must shrink from 577 to 540 cuts 37. The inner max keeps the upper limit from
    // going below 0, which std::clamp requires.
    recorte_ = std::clamp(alto - tamano_en_pantalla(this, QSize(px(8730), alto)).height(), 0, std::max(0, px(2490) - filas));
    setFixedSize(px(8730), alto - recorte_);
    lista_->setGeometry(px(45), px(45), px(8625), px(2490) - recorte_);
    // Code, year and file take what their texts need, so that the name has the rest.
    lista_->header()->setStretchLastSection(false);
    lista_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(lista_, &QTreeView::doubleClicked, this, [this] { lvEmpresas_DblClick(); });

    salir_ = new TamletButton(this);
    salir_->setObjectName(QStringLiteral("btnCancelar"));
    salir_->setCaption(QStringLiteral("SALIR"));
    salir_->setPicture(imagen_salir());
    salir_->setPictureWidth(48);
    salir_->setPictureHeight(48);
    salir_->setPicturePosition(0);
    salir_->setGeometry(px(7350), px(7155) - recorte_, px(1290), px(1440));
    connect(salir_, &TamletButton::Click, this, &QDialog::reject);

    // Without it a fresh installation, whose list is empty, could only be left.
    nueva_ = new TamletButton(this);
    nueva_->setObjectName(QStringLiteral("btnNuevaEmpresa"));
    nueva_->setCaption(QStringLiteral("Nueva Empresa"));
    nueva_->setToolTip(QStringLiteral("Crea una empresa nueva desde la plantilla y la abre"));
    nueva_->setPicture(imagen_empresa(true).pixmap(48, 48));
    nueva_->setPictureWidth(48);
    nueva_->setPictureHeight(48);
    nueva_->setPicturePosition(0);
    nueva_->setGeometry(px(5430), px(7155) - recorte_, px(1800), px(1440));
    connect(nueva_, &TamletButton::Click, this, &frmSeleccionEmpresa::btnNuevaEmpresa_Click);

    // Comes after the list, its model and recorte_ are set, since carga fills the first two and
    // places the buttons with the third.
    carga();
    centra_formulario(this, true);
    estado().PreguntarEmpresa = false;
    mensajes().puntero(Puntero::Normal);
}

void frmSeleccionEmpresa::setModelo(int m) {
    modelo_ = m;
    // Mode 1 turns the window into the delete list, where making a company is not offered. Any
    // other value only stores the number.
    if (m == 1) {
        setWindowTitle(QStringLiteral("Eliminar Empresa"));
        salir_->setCaption(QStringLiteral("&Salir"));
        nueva_->hide();
    }
}

void frmSeleccionEmpresa::carga() {
    // Removes the buttons and labels of an earlier fill, since carga runs again after a company is
    // created. The names run without gaps from s2 and l2, so the first number with neither ends
    // the loop. They are deleted at once, not later, so that findChild cannot meet an old and a
    // new widget of the same name.
    for (int n = 2;; ++n) {
        auto* b = findChild<QToolButton*>(QStringLiteral("s%1").arg(n), Qt::FindDirectChildrenOnly);
        auto* l = findChild<QLabel*>(QStringLiteral("l%1").arg(n), Qt::FindDirectChildrenOnly);
        if (!b && !l) break;
        delete b;
        delete l;
    }
    filas_ = filas_empresas();
    std::vector<QStringList> textos;
    for (const FilaEmpresa& f : filas_) textos.push_back({f.codigo, f.nombre, f.anio, f.fichero});
    modelo_lista_->fija({QStringLiteral("Cod."), QStringLiteral("Nombre"), QStringLiteral("Año"),
                         QStringLiteral("Fichero")},
                        std::move(textos));
    // Must follow fija: the header needs a column 1 before its mode can be set. The name column
    // then takes the width the others leave.
    lista_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    const QString anio = QString::number(hoy().year());
    // Two rows of five buttons; companies from the eleventh on are reached through the list alone.
    // For i = 6 the button is s8, in the second column of the second row: 290 + 1685 = 1975 twips
    // across (131 pixels) and 4795 down (319 pixels, less the cut).
    for (int i = 0; i < static_cast<int>(filas_.size()) && i < 10; ++i) {
        const int n = i + 2;
        const int izquierda = 290 + (i % 5) * 1685;
        const int arriba = i < 5 ? 2700 : 4795;
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("s%1").arg(n));
        b->setText(filas_[i].anio);
        b->setToolTip(filas_[i].nombre);
        b->setAccessibleName(filas_[i].nombre);
        b->setProperty("esteAnio", filas_[i].anio == anio);
        b->setIcon(imagen_empresa(filas_[i].anio == anio));
        b->setIconSize(QSize(56, 56));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setGeometry(px(izquierda), px(arriba) - recorte_, px(1365), px(1545));
        connect(b, &QToolButton::clicked, this, [this, n] { s_Click(n); });
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("l%1").arg(n));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The label starts 100 twips below the button and reaches 100 beyond it on both sides:
        // 1365 + 200 = 1565.
        l->setGeometry(px(izquierda - 100), px(arriba + 1545 + 100) - recorte_, px(1565), px(420));
        rotulo_dos_lineas(l, filas_[i].nombre);
    }
    if (const int n = modelo_lista_->rowCount(); n > 0) {
        lista_->setCurrentIndex(modelo_lista_->index(0, 0));
        lista_->scrollTo(modelo_lista_->index(n - 1, 0));
    }
    lista_->setFocus();
}

void frmSeleccionEmpresa::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Delete mode goes back to the first row whenever the window is shown.
    if (modelo_ == 1 && modelo_lista_->rowCount() > 0) lista_->setCurrentIndex(modelo_lista_->index(0, 0));
    lista_->setFocus();
}

void frmSeleccionEmpresa::lvEmpresas_DblClick() {
    const QModelIndex actual = lista_->currentIndex();
    if (!actual.isValid()) return;
    const int i = actual.row();
    if (i >= static_cast<int>(filas_.size())) return;
    // Both actions tell whether they were carried out; on false the window stays open with the
    // same row current.
    const bool hecho = modelo_ == 1 ? retira_empresa(filas_[i], windowTitle())
                                    : abre_empresa_elegida(filas_[i], windowTitle());
    if (hecho) accept();
}

void frmSeleccionEmpresa::s_Click(int indice) {
    // Buttons are numbered from 2, so s2 stands for row 0. A number without a row gives an invalid
    // index and is ignored.
    const QModelIndex fila = modelo_lista_->index(indice - 2, 0);
    if (!fila.isValid()) return;
    lista_->setCurrentIndex(fila);
    lvEmpresas_DblClick();
}

void frmSeleccionEmpresa::btnNuevaEmpresa_Click() {
    // The button is hidden in delete mode, but the method can also be invoked by name, so it
    // checks the mode itself.
    if (modelo_ == 1) return;
    // The right and the proposed code of the main window's command for a new company.
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C22"))) {
        muestra_sin_permiso();
        return;
    }
    const QString codigo = codigo_nueva_empresa();
    if (codigo.isEmpty()) return;
    QString fichero;
    try {
        // The pointer becomes null if the window is destroyed while it is open. That is why it is
        // tested again before the result is read; deleting a null pointer does nothing.
        QPointer<QWidget> w = crea_ventana_o_avisa(QStringLiteral("frmNuevaEmpresa"));
        if (!w) return;
        pon_encima_de(w, this);
        // The code is handed over before the window is shown, and the file name is read once it
        // has closed.
        fija_propiedad(w, QStringLiteral("AltaRapida"), codigo);
        muestra_ventana(w, true);
        if (w) fichero = lee_propiedad(w, QStringLiteral("FicheroCreado")).toString();
        delete w.data();
    } catch (const std::exception& e) {
        // An exception thrown before the file name is read leaves fichero empty, so the method
        // ends just below.
        muestra_error(e);
    }
    if (fichero.isEmpty()) return;
    // The new company opens as if chosen in the list.
    carga();
    // The search uses the filas_ just rebuilt by carga, so i is also the row in the list.
    for (int i = 0; i < static_cast<int>(filas_.size()); ++i)
        if (filas_[i].fichero.compare(fichero, Qt::CaseInsensitive) == 0) {
            lista_->setCurrentIndex(modelo_lista_->index(i, 0));
            lvEmpresas_DblClick();
            return;
        }
}

// The namespace prefix selects the free function; without it the method would call itself without
// end.
void frmSeleccionEmpresa::chequea_recibospagos_dia() { tarnex::chequea_recibospagos_dia(); }

void frmSeleccionEmpresa::keyPressEvent(QKeyEvent* e) {
    // Taken before QDialog sees it, which would answer Enter by pressing a default button. Other
    // keys, Escape among them, keep the dialog's usual behaviour.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        lvEmpresas_DblClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace tarnex
