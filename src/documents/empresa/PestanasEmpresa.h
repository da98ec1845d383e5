#pragma once

// The statistics and accumulated-totals tabs of the company window. The window (a lower area)
// creates them by name ("frmEmpresasEstadisticas", "frmEmpresasAcumulados"), tells them the
// company's name through `NombreEmpresa`, and runs `calcula` on F5 and `limpia` when another record
// is shown.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeView;

namespace tarnex {

class GraficoAcumulados;
class ModeloAcumulados;
class ModeloFiguras;

class frmEmpresasEstadisticas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreEmpresa MEMBER nombre_empresa_)
public:
    explicit frmEmpresasEstadisticas(QWidget* parent = nullptr);
    Q_INVOKABLE void calcula();
    Q_INVOKABLE void limpia();
    Q_INVOKABLE void imprime(bool seleccion);
    QTreeView* lista() const { return lvEstadisticas; }

private:
    QTreeView* lvEstadisticas;
    ModeloFiguras* modelo_;
    QCheckBox* chkFecha;
    QLineEdit* texFecha[2];
    QLabel* etiFecha[2];
    QCheckBox* chkIncluir;
    QString nombre_empresa_;
};

class frmEmpresasAcumulados : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreEmpresa MEMBER nombre_empresa_)
public:
    explicit frmEmpresasAcumulados(QWidget* parent = nullptr);
    Q_INVOKABLE void calcula();
    Q_INVOKABLE void limpia();
    Q_INVOKABLE void muestra_grafico();
    Q_INVOKABLE void muestra_tabla();
    QTreeView* lista() const { return lvAcumulados; }
    GraficoAcumulados* grafico() const { return graAcumulados; }

private:
    void dibuja();
    void imprime(bool seleccion);
    void vista(bool grafico);

    QTreeView* lvAcumulados;
    ModeloAcumulados* modelo_;
    GraficoAcumulados* graAcumulados;
    QStackedWidget* vista_;
    QComboBox* comAcumulados1;
    QComboBox* comAcumulados2;
    QLabel* etiAcumulados[2];
    QCheckBox* chkIncluir;
    QString nombre_empresa_;
};

void registra_pestanas_empresa();

}  // namespace tarnex
