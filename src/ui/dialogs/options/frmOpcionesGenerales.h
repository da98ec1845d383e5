#pragma once

// The options window: general, regional, company, favourite formats and SMS options, edited by
// category, saved together under the right "C153", and the settings snapshots.

#include "ui/dialogs/options/CuentaSms.h"
#include "ui/dialogs/options/OpcionesEmpresa.h"
#include "ui/dialogs/options/OpcionesGenerales.h"
#include "ui/dialogs/options/OpcionesRegion.h"

#include <QColor>
#include <QDialog>
#include <QMap>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace Ui {
class frmOpcionesGenerales;
}

namespace tarnex {

class ACPRibbon;

class frmOpcionesGenerales : public QDialog {
    Q_OBJECT
    // The category shown ("General", "Región / País", "Empresa", "Favoritos", "SMS",
    // "Configuracion"); a caller may set it before showing the window.
    Q_PROPERTY(QString Categoria READ Categoria WRITE setCategoria)
    // Set by the cash-box check while it creates a cash box from a field of this window.
    Q_PROPERTY(qint16 CreandoAlta MEMBER CreandoAlta)

public:
    explicit frmOpcionesGenerales(QWidget* padre = nullptr);
    ~frmOpcionesGenerales() override;

    QString Categoria() const;
    void setCategoria(const QString& categoria);
    qint16 CreandoAlta = -1;

    // Load driver, also the cancel: every category from the store; the window is clean after it.
    Q_INVOKABLE void carga_opciones();
    // Save driver: the right "C153", then every category. True when everything was saved.
    Q_INVOKABLE bool guarda_opciones();
    // Closes the window (asking first when there are changes).
    Q_INVOKABLE void salir();
    // The snapshot list from the folder "cnfg".
    Q_INVOKABLE void cargarRegistros();
    Q_INVOKABLE void CmdGuardarConf_Click();
    Q_INVOKABLE void CmdCargarConf_Click();
    Q_INVOKABLE void CmdEliminarConf_Click();

    bool modificado() const { return modificado_; }
    ACPRibbon* ribbon() const { return ACPRibbon1; }

    // The colour dialog behind "Cambiar ...": gives the chosen colour or nothing when cancelled.
    // By default QColorDialog; tests install their own. An empty function puts it back.
    using SelectorColor = std::function<std::optional<QColor>(QWidget* propietario)>;
    static void fija_selector_color(SelectorColor selector);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void construye();
    void recoge_casillas(QWidget* pagina, bool de_empresa);
    QWidget* pagina_general();
    QWidget* pagina_region();
    QWidget* pagina_empresa();
    QWidget* pagina_favoritos();
    QWidget* pagina_sms();
    QWidget* pagina_configuracion();
    void construye_ribbon();
    void inicializa_formulario();
    void vigila_cambios();
    void marca_modificado();
    void pon_modificado(bool modificado);
    bool tecla(QKeyEvent* e);
    void boton_ribbon(const QString& caption);

    // Each category between its controls and its plain values.
    opciones::ValoresGenerales lee_generales() const;
    void pon_generales(const opciones::ValoresGenerales& v);
    opciones::ValoresRegion lee_region() const;
    void pon_region(const opciones::ValoresRegion& v);
    opciones::ValoresEmpresa lee_empresa() const;
    void pon_empresa(const opciones::ValoresEmpresa& v);
    std::vector<std::optional<qint32>> lee_favoritos() const;
    void carga_favoritos();
    opciones::ValoresSms lee_sms() const;
    void pon_sms(const opciones::ValoresSms& v);

    void deja_relacion();
    void elige_color(int indice);
    void examina_nube();
    void busca_caja(int indice);
    void deja_caja(int indice);
    void abre_marco_contrasena();
    void confirma_contrasena();
    void cancela_contrasena();
    void muestra_contrasena(bool clara);
    bool con_permiso_guardar();
    QString fichero_elegido() const;

    std::unique_ptr<Ui::frmOpcionesGenerales> ui_;
    bool modificado_ = false;
    bool cargando_ = false;

    ACPRibbon* ACPRibbon1;
    QTreeWidget* lvCategorias;
    QStackedWidget* tabFichero;

    // General and the general values of the company page, by key.
    QMap<QString, QCheckBox*> casillas_;
    QMap<QString, QLineEdit*> textos_;
    QCheckBox *chkBloqueoDatos, *chkPermitirDescuentos;
    QLabel* etiConfiguracionCabecera;

    // Region
    QCheckBox* chkRegional;
    std::array<QLineEdit*, 4> textosRegion_{};
    QLineEdit* relacion_;   // bdCampo(11)
    QString relacion_cargada_;
    std::array<QLabel*, 3> etiColor{};
    std::array<QPushButton*, 3> btnColor{};
    std::array<qint32, 3> colores_{};
    QLineEdit* nube_;       // bdCampo(0)
    QPushButton *cmdExaminar, *cMDFacturaElectro, *cmdTransaciones;

    // Company
    std::array<QLineEdit*, 5> decimales_{};   // bdCampo(17) to bdCampo(21)
    std::array<QLabel*, 2> etiMonedas_{};
    QComboBox *comMonedaPrincipal, *comEstado;
    QCheckBox *chkDual, *chkRiesgo, *chkBeneficio, *chkNumeroSerie, *chkContrasena;
    std::array<QLineEdit*, 2> cajas_{};       // bdCampo(22), bdCampo(23)
    std::array<QLabel*, 2> nombresCajas_{};
    std::array<QToolButton*, 2> buscaCajas_{};
    QLineEdit *txtSerieDefecto, *txtSerieRectificativa;
    QLineEdit* contrasena_;                   // bdCampo(25): a placeholder, never the stored value
    QPushButton* cmdContra;
    QGroupBox* frmCambioContra;
    QLineEdit *txtContra1, *txtContra2;
    QLabel* Label4;
    QCheckBox* ChkMostrar;
    QPushButton *CmdConfirmar, *CmdCancelar;
    QVector<QWidget*> controlesRegistro_;     // disabled when the company has no record
    opciones::ValoresEmpresa empresa_;        // as loaded, password state included

    // Favourites
    QVector<QComboBox*> favoritos_;
    QVector<QVector<qint32>> codigosFavoritos_;

    // SMS
    QLineEdit *smsUsuario_, *smsContrasena_, *smsRemitente_, *smsDestino_;
    bool smsIndescifrable_ = false;
    bool smsContrasenaEditada_ = false;
    QPushButton* btnUsuarioContrasena;

    // Snapshots
    QListWidget* FileRegistro;
    QPushButton *CmdGuardarConf, *CmdCargarConf, *CmdEliminarConf;
};

}  // namespace tarnex
