#pragma once

// The general listing window: the fields, ranges, sorts and options of one table or report, the
// listing in a grid with its sums and count, printed, exported, saved as a custom listing, and the
// record of a row opened in its own window. What it decides lives in DefinicionListado and the
// query and row routines beside it; the window maps them to its controls.

#include "reports/listados/DefinicionListado.h"

#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class frmListados;
}

namespace tarnex {
class ACPRibbon;
}

namespace tarnex::informes {
class RejillaInforme;
}

namespace tarnex::listados {

class frmListados : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tabla READ tabla WRITE setTabla)
    Q_PROPERTY(QString tabla2 READ tabla2 WRITE setTabla2)
    Q_PROPERTY(qint32 modelo READ modelo WRITE setModelo)
    Q_PROPERTY(QString ficheropersonalizado READ ficheropersonalizado WRITE setFicheropersonalizado)
public:
    explicit frmListados(QWidget* parent = nullptr);
    ~frmListados() override;

    QString tabla() const { return def_.Tabla; }
    void setTabla(const QString& t) { def_.Tabla = t; }
    QString tabla2() const { return def_.tabla2; }
    void setTabla2(const QString& t) { def_.tabla2 = t; }
    qint32 modelo() const { return def_.modelo; }
    void setModelo(qint32 m) { def_.modelo = m; }
    QString ficheropersonalizado() const { return fichero_; }
    void setFicheropersonalizado(const QString& f) { fichero_ = f; }

    // The set-up; the window runs it once when first shown. False after a failure (shown with the
    // standard message), and the window then closes.
    bool carga();
    bool carga_correcta() const { return carga_correcta_; }

    Q_INVOKABLE void muestra_listado();
    Q_INVOKABLE void imprime_listado();
    Q_INVOKABLE void exporta_excel();
    Q_INVOKABLE void exporta_word();
    Q_INVOKABLE void exporta_texto();
    Q_INVOKABLE void exporta_web();
    Q_INVOKABLE void cambia_fuente();
    Q_INVOKABLE void guarda_listado_personalizado();
    Q_INVOKABLE void abre_detalle();
    // Saves the current choices into that file (the save dialog's answer).
    void guarda_en(const QString& ruta);
    // Runs a ribbon button by caption; a caption of no button does nothing.
    void pulsa(const QString& rotulo);

    // The choices as the controls hold them.
    DefinicionListado definicion() const;
    informes::RejillaInforme* rejilla() const;
    ACPRibbon* ribbon() const { return ACPRibbon1; }
    // The second title of the print: row 0 when it is on, else a blank.
    QString subtitulo() const;

    // The save dialog (tests script it): the proposed name in, the chosen path out (empty: cancel).
    static std::function<QString(QWidget*, const QString&)>& dialogo_guardar();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_ribbon();
    void a_controles();
    void elige_campo_fila(int i);
    void cambia_fila(int i);
    void sale_de_caja(QLineEdit* caja, int i);
    void busca(int i, bool desde);
    void ordena_columna(int columna);
    void ejecuta(const std::function<void()>& orden);

    Ui::frmListados* ui;
    ACPRibbon* ACPRibbon1 = nullptr;
    DefinicionListado def_;
    QString fichero_;
    DefTabla definicion_tabla_;
    bool cargado_ = false;
    bool carga_correcta_ = false;
    bool aplicando_ = false;
    bool ocupado_ = false;
    QString destino_fecha_;
    int fila_fecha_ = 0;
    QCheckBox* chkSeleccion_[4]{};
    QComboBox* comSeleccion_[4]{};
    QLabel* etiDesde_[4]{};
    QLabel* etiHasta_[4]{};
    QLineEdit* txtDesde_[4]{};
    QLineEdit* txtHasta_[4]{};
    QToolButton* btnBusDesde_[3]{};
    QToolButton* btnBusHasta_[3]{};
    QLabel* etiCampo_[7]{};
};

}  // namespace tarnex::listados
