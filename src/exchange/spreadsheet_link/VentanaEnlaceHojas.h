#pragma once

// The two spreadsheet accounting link windows: the account numbering of the accounting program
// (settings section "ContaSol" or "a3", per user, stored at every close), the date range, the
// exports to run and "&Generar", which runs them behind the progress frame. The exports
// themselves are the plain functions of ExportacionesHojas.

#include "exchange/spreadsheet_link/ExportacionesHojas.h"

#include <memory>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace Ui {
class VentanaEnlaceHojas;
}

namespace tarnex {

class Avance;

class ModeloHojaExportacion;

class VentanaEnlaceHojas : public QWidget {
    Q_OBJECT

public:
    ~VentanaEnlaceHojas() override;

    Q_INVOKABLE void CmdGenerar_Click();
    Q_INVOKABLE void cmdExit_Click();
    void cmdAceptar_Click();
    void btnAbrir_Click();

    // The exports, each run alone by its own button.
    void CmdGenerarCliente_Click();
    void CmdGenerarProveedores_Click();
    void cmdGenerarMaestros_Click();
    void CmdGenerarEfeaCobrar_Click();
    void CmdGenerarEfeaPagar_Click();
    void CmdGenerarFacturasEmitidas_Click();
    void CmdGenerarIVARepercutido_Click();
    void CmdGenerarIVASoportado_Click();

    void carga_cuentas();
    void guarda_cuentas();

    QString calSubcu(const QString& prefijo, const QString& codigo) const;

    // Fields 0 to 14 (`bdCampo`), the labels of fields 11 to 14 (`etiNombre`) and the export boxes.
    QLineEdit* campo(int indice) const;
    QLabel* etiqueta_nombre(int indice) const;
    QCheckBox* opcion(int indice) const;
    // What the exports read from the window.
    DatosEnlace datos() const;
    bool VerRejilla() const { return ver_rejilla_; }

protected:
    VentanaEnlaceHojas(ProgramaEnlace programa, QWidget* parent);
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    // Runs one export off the interface and writes its sheet as `fichero` in the link folder:
    // the panel follows the rows written, and its «Cancelar» (or Escape) stops the reading at
    // once or the writing between two rows, the old file left as it was.
    void exporta(const QString& fichero, const std::function<std::optional<HojaExportacion>(const DatosEnlace&)>& hoja);
    // The same into `carpeta`, written only with `escribe`; runs on a long run's worker too, where
    // `avance` (if given) follows the rows written.
    void exporta_en(const QString& carpeta, bool escribe, const QString& fichero,
                    const std::function<std::optional<HojaExportacion>()>& hoja, Avance* avance = nullptr);
    void paso(int valor, const QString& mensaje);
    void termina_proceso();
    void etiCampo_Click(int indice);
    void SSTab1_DblClick();
    void Opciones_Click();
    void sale_rango(int indice);
    void btnBuscar_Click(int indice);

    std::unique_ptr<Ui::VentanaEnlaceHojas> ui;
    const ProgramaEnlace programa_;
    QLineEdit* campos_[15]{};
    std::vector<QCheckBox*> opciones_;
    ModeloHojaExportacion* modelo_ = nullptr;
    bool ver_rejilla_ = false;
    int alto_sin_rejilla_ = 0;
    bool en_marcha_ = false;
};

class frm_Contasol : public VentanaEnlaceHojas {
    Q_OBJECT
public:
    explicit frm_Contasol(QWidget* parent = nullptr);
};

class frm_a3 : public VentanaEnlaceHojas {
    Q_OBJECT
public:
    explicit frm_a3(QWidget* parent = nullptr);

    void cmdListadosVentas_Click();
    void cmdListadosCompra_Click();
    QString rellenarSub(const QString& prefijo, const QString& codigo) const;
};

}  // namespace tarnex
