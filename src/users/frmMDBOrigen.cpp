#include "users/frmMDBOrigen.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/platform/ModBrowse.h"
#include "core/services/FicherosEmpresa.h"
#include "users/SeleccionEmpresa.h"
#include "ui_frmMDBOrigen.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTreeWidget>

namespace tarnex {

namespace {
enum Columna { Cod, Nombre, Anio, Fichero, Formato };
}

frmMDBOrigen::frmMDBOrigen(QWidget* parent) : QDialog(parent), ui(new Ui::frmMDBOrigen) {
    ui->setupUi(this);
    ui->lvLista->setHeaderLabels({QStringLiteral("Cod."), QStringLiteral("Nombre"), QStringLiteral("Año"),
                                  QStringLiteral("Fichero"), QStringLiteral("Formato")});
    ui->lvLista->setColumnWidth(Nombre, 260);
    connect(ui->btnSeleccionar, &QPushButton::clicked, this, &frmMDBOrigen::btnSeleccionar_Click);
    connect(ui->btnSalir, &QPushButton::clicked, this, &frmMDBOrigen::btnSalir_Click);
    connect(ui->btnCambiar, &QPushButton::clicked, this, &frmMDBOrigen::btnCambiar_Click);
    connect(ui->lvLista, &QTreeWidget::itemDoubleClicked, this, &frmMDBOrigen::btnSeleccionar_Click);
    carga_lista(estado().CarpetaPrograma);
    mensajes().puntero(Puntero::Normal);
}

frmMDBOrigen::~frmMDBOrigen() {
    delete ui;
}

void frmMDBOrigen::carga_lista(const QString& carpeta) {
    ui->texCarpeta->setText(QDir::toNativeSeparators(carpeta));
    ui->lvLista->clear();
    for (const FilaOrigen& f : filas_mdb_origen(carpeta))
        new QTreeWidgetItem(ui->lvLista, {f.codigo, f.nombre, f.anio, f.fichero, f.formato});
}

void frmMDBOrigen::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The open company's own file is the one shown first.
    const QString propio = QFileInfo(estado().FicheroEmpresa).fileName();
    for (int i = 0; i < ui->lvLista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = ui->lvLista->topLevelItem(i);
        if (it->text(Fichero).compare(propio, Qt::CaseInsensitive) == 0) {
            ui->lvLista->setCurrentItem(it);
            ui->lvLista->scrollToItem(it);
            break;
        }
    }
}

void frmMDBOrigen::btnSeleccionar_Click() {
    QTreeWidgetItem* it = ui->lvLista->currentItem();
    if (!it && ui->lvLista->topLevelItemCount() > 0) it = ui->lvLista->topLevelItem(0);
    if (!it) {
        MsgBox(QStringLiteral("Debe seleccionar alguna empresa."), Botones::Aceptar, Icono::Critico);
        return;
    }
    if (it->text(Formato).toUpper() == QLatin1String("ERROR")) {
        MsgBox(QStringLiteral("La base de datos ") + it->text(Fichero) +
                   QStringLiteral(" está estropeada.\nNo se puede seleccionar esta empresa.\n"
                                  "Ejecute la opción Gestor de Bases de Datos del menu Empresa \n"
                                  "e intente reparar esta base de datos."),
               Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    // The list shows names in upper case; the result names the file as it is on disk.
    const QDir dir(QDir::fromNativeSeparators(ui->texCarpeta->text()));
    QString nombre = it->text(Fichero);
    for (const QString& n : dir.entryList(QDir::Files))
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) {
            nombre = n;
            if (n == it->text(Fichero)) break;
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
    QDir::setCurrent(estado().CarpetaPrograma);
    if (!carpeta.isEmpty()) carga_lista(carpeta);
}

}  // namespace tarnex
