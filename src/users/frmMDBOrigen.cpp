/*
 * Lists the company files of one folder and turns the chosen row into an absolute path.
 * carga_lista writes the folder into texCarpeta, and both the selection and the folder change read
 * it back from there, so that box is the one record of which folder the rows belong to. A choice
 * fills resultado_ and eleccion_ before accept(); leaving through btnSalir_Click clears eleccion_.
 */
#include "users/frmMDBOrigen.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/platform/ModBrowse.h"
#include "core/services/FicherosEmpresa.h"
#include "ui/controls/ModeloTextos.h"
#include "users/SeleccionEmpresa.h"
#include "ui_frmMDBOrigen.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTreeView>

namespace tarnex {

namespace {
// Column numbers of modelo_. Their order must match the row lists and headings built in
// carga_lista, because cells are read and sized by these numbers.
enum Columna { Cod, Nombre, Anio, Fichero, Formato };
}

frmMDBOrigen::frmMDBOrigen(QWidget* parent) : QDialog(parent), ui(new Ui::frmMDBOrigen) {
    ui->setupUi(this);
    modelo_ = new ModeloTextos(this);
    ui->lvLista->setModel(modelo_);
    connect(ui->btnSeleccionar, &QPushButton::clicked, this, &frmMDBOrigen::btnSeleccionar_Click);
    connect(ui->btnSalir, &QPushButton::clicked, this, &frmMDBOrigen::btnSalir_Click);
    connect(ui->btnCambiar, &QPushButton::clicked, this, &frmMDBOrigen::btnCambiar_Click);
    connect(ui->lvLista, &QTreeView::doubleClicked, this, &frmMDBOrigen::btnSeleccionar_Click);
    carga_lista(estado().CarpetaPrograma);
    mensajes().puntero(Puntero::Normal);
}

frmMDBOrigen::~frmMDBOrigen() {
}

void frmMDBOrigen::carga_lista(const QString& carpeta) {
    ui->texCarpeta->setText(QDir::toNativeSeparators(carpeta));
    std::vector<QStringList> filas;
    for (const FilaOrigen& f : filas_mdb_origen(carpeta)) filas.push_back({f.codigo, f.nombre, f.anio, f.fichero, f.formato});
    modelo_->fija({QStringLiteral("Cod."), QStringLiteral("Nombre"), QStringLiteral("Año"), QStringLiteral("Fichero"),
                   QStringLiteral("Formato")},
                  std::move(filas));
    ui->lvLista->setColumnWidth(Nombre, 260);
}

void frmMDBOrigen::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The open company's own file is the one shown first.
    const QString propio = QFileInfo(estado().FicheroEmpresa).fileName();
    // File names are compared without regard to case; when none matches, the current row is left
    // alone.
    for (int i = 0; i < modelo_->rowCount(); ++i)
        if (modelo_->texto(i, Fichero).compare(propio, Qt::CaseInsensitive) == 0) {
            const QModelIndex fila = modelo_->index(i, 0);
            ui->lvLista->setCurrentIndex(fila);
            ui->lvLista->scrollTo(fila);
            break;
        }
}

void frmMDBOrigen::btnSeleccionar_Click() {
    // -1 stands for no current row. A list with rows then falls back to row 0, so the message
    // below appears only when the list is empty.
    int fila = ui->lvLista->currentIndex().isValid() ? ui->lvLista->currentIndex().row() : -1;
    if (fila < 0 && modelo_->rowCount() > 0) fila = 0;
    if (fila < 0) {
        MsgBox(QStringLiteral("Debe seleccionar alguna empresa."), Botones::Aceptar, Icono::Critico);
        return;
    }
    const QString fichero = modelo_->texto(fila, Fichero);
    // A damaged file is listed but refused here; the window stays open for another choice.
    if (modelo_->texto(fila, Formato).toUpper() == QLatin1String("ERROR")) {
        MsgBox(QStringLiteral("La base de datos ") + fichero +
                   QStringLiteral(" está estropeada.\nNo se puede seleccionar esta empresa.\n"
                                  "Ejecute la opción Gestor de Bases de Datos del menu Empresa \n"
                                  "e intente reparar esta base de datos."),
               Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    // The list shows names in upper case; the result names the file as it is on disk.
    const QDir dir(QDir::fromNativeSeparators(ui->texCarpeta->text()));
    QString nombre = fichero;
    // An exact match ends the search; otherwise the last name differing only in case is kept. With
    // "EMP1.MDB" listed and "emp1.mdb" on disk, the result ends in "emp1.mdb". If nothing matches,
    // the listed name is used as it stands.
    for (const QString& n : dir.entryList(QDir::Files))
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) {
            nombre = n;
            if (n == fichero) break;
        }
    resultado_ = dir.absoluteFilePath(nombre);
    eleccion_ = true;
    accept();
}

void frmMDBOrigen::btnSalir_Click() {
    eleccion_ = false;
    reject();
}

void frmMDBOrigen::btnCambiar_Click() {
    const QString carpeta =
        buscar_carpeta(QDir::fromNativeSeparators(ui->texCarpeta->text()), this, QStringLiteral("Seleccione una carpeta:"));
    // Runs whether or not a folder came back, so the working directory is the program folder in
    // both cases. An empty result keeps the present list.
    QDir::setCurrent(estado().CarpetaPrograma);
    if (!carpeta.isEmpty()) carga_lista(carpeta);
}

}  // namespace tarnex
