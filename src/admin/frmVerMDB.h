#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class frmVerMDB;
}

namespace tarnex {

class ACPRibbon;
class ContenidoBase;
class ModeloFilas;

// The SQL viewer: the tables of one database file in a grid, and one typed statement at a time
// run against it. For the user Supervisor only, whoever opens it.
class frmVerMDB : public QWidget {
    Q_OBJECT
    // The file to show (relative to the program folder or absolute), set by the opener.
    Q_PROPERTY(QString NombreMDB READ NombreMDB WRITE setNombreMDB)
public:
    explicit frmVerMDB(QWidget* padre = nullptr);
    ~frmVerMDB() override;

    QString NombreMDB() const { return nombre_; }
    void setNombreMDB(const QString& n) { nombre_ = n; }

    Q_INVOKABLE void ejecutar();
    Q_INVOKABLE void limpiar();
    Q_INVOKABLE void salir();
    // Shows a table of the list by its name.
    void muestra_tabla(const QString& tabla);

    bool cargada() const { return cargada_; }
    std::unique_ptr<Ui::frmVerMDB> ui;
    ACPRibbon* ACPRibbon1 = nullptr;
    ModeloFilas* modelo() const { return modelo_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    bool carga();
    void llena_tablas(const QString& elegida);
    void ajusta_columnas();

    QString nombre_;
    bool intentada_ = false;
    bool cargada_ = false;
    std::unique_ptr<ContenidoBase> contenido_;
    ModeloFilas* modelo_ = nullptr;
};

}  // namespace tarnex
