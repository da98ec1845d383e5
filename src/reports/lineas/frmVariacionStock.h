#pragma once

// Each article's stock, initial stock, sold and bought quantities in a list: printed whole or
// only its selected rows, in copies, on the printer chosen here, or written to a text file.

#include "reports/comun/VentanaInforme.h"

#include <memory>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QTreeView;

namespace Ui {
class frmVariacionStock;
}

namespace tarnex {
class ModeloTextos;
}

namespace tarnex::informes {

class frmVariacionStock : public VentanaInforme {
    Q_OBJECT
public:
    explicit frmVariacionStock(QWidget* parent = nullptr);
    ~frmVariacionStock() override;

    Q_INVOKABLE void genera_listado();
    Q_INVOKABLE void imprime_listado();
    Q_INVOKABLE void imprime_seleccion();
    Q_INVOKABLE void listado_fichero();
    Q_INVOKABLE void cambia_fuente();
    QTreeView* lista() const;
    // One line per ticked row ("Artículo Desde:x Hasta:y").
    QString subtitulo() const;

    // The save dialog (tests script it): the proposed name in, the chosen path out (empty: cancel).
    static std::function<QString(QWidget*, const QString&)>& dialogo_guardar();

protected:
    bool prepara() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void muestra_fila(int i);
    void imprime(bool seleccion);
    void llena(std::vector<QStringList> filas);
    std::unique_ptr<Ui::frmVariacionStock> ui;
    ModeloTextos* filas_ = nullptr;  // the listed articles, as lvListados shows them
};

}  // namespace tarnex::informes
