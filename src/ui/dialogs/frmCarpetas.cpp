/*
 * Lets the user browse drives and folders and hands back the folder left open. Row activations,
 * drive choices and the first display all go through abre_carpeta, which resolves the path,
 * refills the list model and moves the drive box to match. The folder open at any moment is kept
 * in abierta_, and Aceptar copies it to Resultado.
 */
#include "ui/dialogs/frmCarpetas.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/dialogs/BotonesDialogos.h"
#include "ui/dialogs/Carpetas.h"
#include "ui_frmCarpetas.h"

#include <QComboBox>
#include <QLabel>
#include <QAbstractListModel>
#include <QListView>
#include <QToolButton>

namespace tarnex {

// The folders of the list, with the open or closed folder picture and the path as Qt::UserRole.
class ModeloCarpetas final : public QAbstractListModel {
public:
    ModeloCarpetas(const QIcon& abierta, const QIcon& cerrada, QObject* padre)
        : QAbstractListModel(padre), abierta_(abierta), cerrada_(cerrada) {}

    // The whole list is replaced under a model reset, which drops the view's current row; the
    // caller has to set it again afterwards, as abre_carpeta does.
    void fija(std::vector<carpetas::Entrada> entradas) {
        beginResetModel();
        entradas_ = std::move(entradas);
        endResetModel();
    }
    // The comparison is exact, letter case included, and -1 means that the path is not in the
    // list.
    int fila_de(const QString& ruta) const {
        for (size_t i = 0; i < entradas_.size(); ++i)
            if (entradas_[i].ruta == ruta) return int(i);
        return -1;
    }

    // The list is flat, so a valid parent has no children; the depth of a folder shows only as
    // indentation in data().
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(entradas_.size()); }
    QVariant data(const QModelIndex& i, int rol) const override {
        if (!i.isValid() || i.row() >= rowCount()) return {};
        const carpetas::Entrada& e = entradas_[size_t(i.row())];
        switch (rol) {
        // Three spaces per level: a folder at level 2 is drawn after six spaces. The accessible
        // text leaves them out.
        case Qt::DisplayRole: return QString(e.nivel * 3, QLatin1Char(' ')) + e.nombre;
        case Qt::AccessibleTextRole: return e.nombre;
        case Qt::DecorationRole: return e.abierta ? abierta_ : cerrada_;
        case Qt::UserRole: return e.ruta;
        default: return {};
        }
    }

private:
    QIcon abierta_, cerrada_;
    std::vector<carpetas::Entrada> entradas_;
};

frmCarpetas::frmCarpetas(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::frmCarpetas>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    etiCampo0 = ui_->etiCampo0;
    driveCarpetas = ui_->driveCarpetas;
    dirCarpetas = ui_->dirCarpetas;
    btnAceptar = ui_->btnAceptar;
    btnCancelar = ui_->btnCancelar;
    pon_imagen_boton(btnAceptar, QStyle::SP_DialogApplyButton);
    pon_imagen_boton(btnCancelar, QStyle::SP_DialogCancelButton);

    for (const QString& u : carpetas::unidades()) driveCarpetas->addItem(u);
    filas_ = new ModeloCarpetas(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                style()->standardIcon(QStyle::SP_DirClosedIcon), this);
    dirCarpetas->setModel(filas_);

    connect(btnAceptar, &QToolButton::clicked, this, &frmCarpetas::Aceptar);
    connect(btnCancelar, &QToolButton::clicked, this, &frmCarpetas::Cancelar);
    connect(dirCarpetas, &QListView::activated, this, [this](const QModelIndex& i) {
        abre_carpeta(i.data(Qt::UserRole).toString());
    });
    // activated comes only from the user's choice, so the setCurrentIndex in pon_unidad does not
    // come back here.
    connect(driveCarpetas, &QComboBox::activated, this, [this](int i) {
        // A drive that cannot be read keeps the folder shown, and its drive.
        if (!abre_carpeta(driveCarpetas->itemText(i))) pon_unidad(abierta_);
    });
}

frmCarpetas::~frmCarpetas() = default;

void frmCarpetas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window can be shown again after being hidden; the guard keeps the folder then open instead
    // of starting over.
    if (cargado_) return;
    cargado_ = true;
    centra_formulario(this, true);
    muestra_carpeta();
}

void frmCarpetas::muestra_carpeta() {
    // With nothing asked for, or before a folder that cannot be shown, the program folder.
    if (abierta_.isEmpty()) {
        QString inicio = estado().CarpetaPrograma;
        if (inicio.isEmpty()) inicio = carpeta_programa_por_defecto();
        try {
            // abierta_ and the drive box are set before the listing, so they already hold the
            // program folder if abre_carpeta fails.
            abierta_ = carpetas::carpeta_existente(inicio);
            pon_unidad(abierta_);
            abre_carpeta(abierta_);
        } catch (const ErrorTarnex&) {
            // A program folder that cannot be listed leaves the tree empty; the user picks a drive.
        }
    }
    // Opened on top of the starting folder: if this one fails, the user sees the error and the
    // earlier list stays.
    if (!carpeta.isEmpty()) abre_carpeta(carpeta);
}

void frmCarpetas::pon_unidad(const QString& ruta) {
    // MatchFixedString ignores letter case, so "c:" finds "C:". A drive that is not in the box
    // leaves its selection as it was.
    const int i = driveCarpetas->findText(carpetas::unidad_de(ruta), Qt::MatchFixedString);
    if (i >= 0) driveCarpetas->setCurrentIndex(i);
}

bool frmCarpetas::abre_carpeta(const QString& ruta) {
    QString nueva;
    try {
        nueva = carpetas::carpeta_existente(ruta);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return false;
    }
    // Nothing has changed up to here, so a path that fails to resolve leaves the list, the drive
    // and abierta_ untouched.
    abierta_ = nueva;
    pon_unidad(nueva);
    filas_->fija(carpetas::entradas(nueva));
    const int actual = filas_->fila_de(nueva);
    if (actual >= 0) dirCarpetas->setCurrentIndex(filas_->index(actual));
    return true;
}

void frmCarpetas::Aceptar() {
    // The result is stored before accept(), so whoever reacts to the dialog's end finds it in
    // place.
    Resultado = abierta_;
    Eleccion = true;
    accept();
}

void frmCarpetas::Cancelar() {
    Resultado.clear();
    Eleccion = false;
    reject();
}

}  // namespace tarnex
