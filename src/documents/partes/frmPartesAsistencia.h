#pragma once

// The service report window: a document window whose header is the report's (client, work,
// dates, place of the service, shipping and commercial data) and whose lines sit in two grids,
// labour (employee, times, hours) and material, totalled together. What it stores, totals and
// refuses is PartesAsistencia's.

#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/PerfilLineas.h"
#include "documents/partes/CamposParte.h"
#include "documents/partes/PartesAsistencia.h"
#include "documents/ventana/VentanaDocumento.h"

#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace Ui {
class FichaPartes;
}

namespace tarnex {

class Recordset;

class frmPartesAsistencia : public VentanaDocumento {
    Q_OBJECT

public:
    explicit frmPartesAsistencia(QWidget* parent = nullptr);
    ~frmPartesAsistencia() override;

    // The load: layout, settings, the header table and the last report. Runs at the first show;
    // callers that drive the window unshown call it once `NombreDocumento` is set.
    void carga();

    // Commands of the window.
    Q_INVOKABLE void convertir();
    Q_INVOKABLE void nueva_linea_trabajo() { nueva_linea(true); }
    Q_INVOKABLE void nueva_linea_material() { nueva_linea(false); }
    Q_INVOKABLE void elimina_linea_trabajo() { elimina_linea(true); }
    Q_INVOKABLE void elimina_linea_material() { elimina_linea(false); }
    // Recomputes the line amounts, the breakdown and the labels from the grids.
    Q_INVOKABLE void calcula_totales();

    // A header field, its name label (codes), the label that names it, the currency's name.
    QLineEdit* campo(CampoParte c) const;
    QLabel* nombre(CampoParte c) const;
    QLabel* etiqueta(CampoParte c) const;
    QLabel* moneda_nombre() const;
    // The totals labels, 1 to 8 as the totals number them.
    QLabel* importe(int indice) const;
    // The lines of each grid (row 0 the captions, lines from 1).
    ModeloLineas& trabajos() { return trabajos_; }
    ModeloLineas& materiales() { return materiales_; }
    QTableView* rejilla(bool trabajo) const { return trabajo ? gridTrabajos : gridArticulos; }
    QTableWidget* bases() const { return gridBases; }
    QComboBox* lista_conversion() const { return comConvertir; }

protected:
    // VentanaDocumento
    QString tabla_cabecera() const override;
    QString codigo_en_pantalla() const override;
    bool existe_en_empresa(qint32 numero) const override;
    bool faltan_obligatorios(bool nuevo) override;
    Escritura escribe(bool nuevo, qint32 numero, bool avisos) override;
    void propone_numero() override;
    void registra(const QString& accion, qint32 numero) override;
    QStringList fila_lista() const override;
    void prepara_alta() override;
    QString pregunta_eliminar() const override;
    bool escribe_baja(qint32 numero) override;
    void escribe_duplicado() override;
    void mostrar() override;
    QString sustantivo() const override { return QStringLiteral("Parte de Asitencia"); }
    QString pregunta_modificaciones() const override;
    QString texto_no_encontrado(const QString& codigo) const override;
    qint32 numero_en_pantalla() const override;
    void bloquea_numero(bool bloquear) override;
    void nueva_con_obra(const QString& obra, const QString& cliente) override;
    void nueva_con_cliente(const QString& cliente, const QString& agente) override;
    bool preparada() const override { return cargada_ && ficha_ != nullptr; }
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    void carga_lista() override;
    bool tecla_propia(QKeyEvent* e) override;
    QWidget* foco_registro() const override;
    void al_cerrar() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void configura_rejillas();
    void nueva_linea(bool trabajo);
    void elimina_linea(bool trabajo);
    void celda_cambiada(bool trabajo, int fila, int columna);
    void reparte_descripcion(bool trabajo, int fila, const QString& texto);
    // A quantity typed: raised to the article's minimum sale, the stock warning.
    void busca_stock(bool trabajo, int fila, const QString& texto);
    // The search dialog on the articles of the grid's kind; the code chosen, empty when none.
    QString busca_articulo(bool trabajo);
    // The offer's quantity rule for a confirmed quantity.
    void oferta_cantidad(bool trabajo, int fila, const Recordset& articulo, double cantidad);
    void aviso_stock(const Recordset& articulo, const QString& codigo, double cantidad);
    // F4 or the search button on a line: the employee or article search of its column.
    void busca_en_linea(bool trabajo);
    // F4 on the amount: the price worked out from the amount the user gives.
    void pide_importe(bool trabajo);
    // A heading of the material grid clicked: its lines sorted by that column.
    void ordena_materiales(int columna);
    // The rate would be the report's sixth distinct VAT rate: says so.
    bool sexto_tipo(bool trabajo, int fila, const QString& iva);
    void celda_trabajo(int fila, int columna, const QString& texto);
    void celda_material(int fila, int columna, const QString& texto);
    // What both grids do with a typed cell: article, description, figures; then the totals.
    void celda_linea(bool trabajo, int fila, int columna, const QString& texto);
    // Article entry on a line: description, cost, price, discount and rates; false when the code
    // is unknown (said there).
    bool carga_articulo(int fila, const QString& codigo, bool trabajo);
    // The shown client's rate and taxes for new lines; false after the standard error.
    bool lee_condiciones_cliente();
    // The current cell of a grid (line row from 1).
    void situa(bool trabajo, int fila, int columna);
    void sale_de_cliente();
    void sale_de_codigo(CampoParte c);
    void cambio_cabecera();
    ParteAsistencia pantalla() const;

    std::unique_ptr<Ui::FichaPartes> ficha_;
    bool cargada_ = false;
    bool llenando_ = false;  // the window itself writes the cells or fields
    std::map<int, QLineEdit*> bdCampo;
    std::map<int, QLabel*> etiCampo;
    std::map<int, QLabel*> etiNombre;
    std::map<int, QLabel*> etiImportes;
    std::map<int, QToolButton*> btnBuscar;
    QPlainTextEdit* observaciones_ = nullptr;
    QTabWidget* tabFichero = nullptr;
    QTableView* gridTrabajos = nullptr;
    QTableView* gridArticulos = nullptr;
    PerfilLineas perfil_trabajos_ = PerfilLineas::partes_trabajo();
    PerfilLineas perfil_materiales_ = PerfilLineas::partes_material();
    ModeloLineas trabajos_, materiales_;
    QTableWidget* gridBases = nullptr;
    QCheckBox* chkGarantia = nullptr;
    QCheckBox* chkFacturado = nullptr;
    QComboBox* comConvertir = nullptr;
    QPushButton* btnConvertir = nullptr;
    qint16 moneda_ = 2;
    QString moneda_principal_, moneda_secundaria_;
    qint16 tarifa_cliente_ = 1;
    qint32 tabla_descuento_ = 1;
    QString impuestos_cliente_ = QStringLiteral("I");
    // False while the client's terms could not be read: no line is priced until they are.
    bool condiciones_leidas_ = true;
    QString cliente_copiado_;
};

// Registers the window by name.
void registra_ventana_partes_asistencia();

}  // namespace tarnex
