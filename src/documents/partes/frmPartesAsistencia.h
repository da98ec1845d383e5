#pragma once

// The service report window: a document window whose header is the report's (client, work,
// dates, place of the service, shipping and commercial data) and whose lines sit in two grids,
// labour (employee, times, hours) and material, totalled together. What it stores, totals and
// refuses is PartesAsistencia's; both grids are the document windows' line grid, each on its
// profile (`PerfilLineas::partes_trabajo`, `partes_material`).

#include "documents/lineas/RejillaLineas.h"
#include "documents/partes/CamposParte.h"
#include "documents/partes/PartesAsistencia.h"
#include "documents/ventana/VentanaDocumento.h"

#include <array>
#include <vector>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace Ui {
class FichaPartes;
}

namespace tarnex {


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
    // The lines of each grid (row 0 the captions, lines from 1) and the logic that edits them.
    ModeloLineas& trabajos() { return gridTrabajos->modelo(); }
    ModeloLineas& materiales() { return gridArticulos->modelo(); }
    RejillaLineas* rejilla(bool trabajo) const { return trabajo ? gridTrabajos : gridArticulos; }
    LineasDocumento& lineas(bool trabajo) { return rejilla(trabajo)->lineas(); }
    QTableWidget* bases() const { return gridBases; }
    QComboBox* lista_conversion() const { return comConvertir; }

protected:
    // The next free counter of `serie`, as the document service proposes it.
    QString contador_nuevo(const QString& serie) const;
    // VentanaDocumento
    QString tabla_cabecera() const override;
    QString codigo_en_pantalla() const override;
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
    class Anfitrion;
    friend class Anfitrion;

    void configura_rejillas();
    void nueva_linea(bool trabajo);
    void elimina_linea(bool trabajo);
    // F4 or the search button on a line: the search of its column.
    void busca_en_linea(bool trabajo);
    // A heading of the material grid clicked: its lines sorted by that column.
    void ordena_materiales(int columna);
    // A labour line's own cells left: the employee's name, the hours of its times.
    bool sale_de_celda_trabajo(int fila, int columna, const QString& texto);
    // The totals of both grids shown: labels and tax bases.
    void muestra_totales(const TotalesPantalla& t);
    // The shown client's rate and taxes for new lines; false after the standard error.
    bool lee_condiciones_cliente();
    void sale_de_cliente();
    void sale_de_codigo(CampoParte c);
    void cambio_cabecera();
    Documento pantalla() const;

    std::unique_ptr<Ui::FichaPartes> ficha_;
    bool cargada_ = false;
    bool llenando_ = false;  // the window itself writes the cells or fields
    // A header field's controls, null where the form has none.
    struct ControlesCampo {
        QLineEdit* campo = nullptr;
        QLabel* etiqueta = nullptr;  // the label that names it
        QLabel* nombre = nullptr;    // a code's name
        QToolButton* busca = nullptr;
    };
    const ControlesCampo& controles(CampoParte c) const;
    // In the field table's order (`campos_parte()`), once the form is loaded.
    std::vector<ControlesCampo> controles_;
    // The header's line edits, name labels and search buttons in the form's order, for what they
    // all take alike.
    std::vector<QLineEdit*> lineas_;
    std::vector<QLabel*> nombres_;
    std::vector<QToolButton*> busquedas_;
    // The totals labels, the totals 1 to 8 (gross to total) in order.
    std::array<QLabel*, 8> importes_{};
    QPlainTextEdit* observaciones_ = nullptr;
    QTabWidget* tabFichero = nullptr;
    std::unique_ptr<Anfitrion> host_trabajos_, host_materiales_;
    RejillaLineas* gridTrabajos = nullptr;
    RejillaLineas* gridArticulos = nullptr;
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
