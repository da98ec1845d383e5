#pragma once

// The two windows that invoice pending sales delivery notes: "Facturar un cliente"
// (frmFacturarCliente: the client's notes moved by hand into the invoice, or one document per
// article; also sales notes) and "Facturación General" (frmFacturarTodo: every client with
// pending notes in turn, invoiced or skipped). One frame; what they decide is
// FacturacionAlbaranes.h.

#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventana/SalidaCampo.h"
#include "documents/ventas/ClientesPaseo.h"
#include "documents/ventas/FacturacionAlbaranes.h"

#include <QString>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QTimer;
class QToolButton;

namespace Ui {
class frmFacturarAlbaranes;
}

namespace tarnex {

class ACPRibbon;
class ModeloAlbaranesPendientes;
class ModeloTextos;

class frmFacturarAlbaranes : public QWidget, public CabeceraEnEdicion {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(int CreandoAlta MEMBER CreandoAlta)

public:
    ~frmFacturarAlbaranes() override;

    QString NombreDocumento = QStringLiteral("Facturas de Venta");
    // Set by a quick creation from one of the header fields: the field that asked for it.
    int CreandoAlta = 0;

    // The load: texts of the kind, ribbon, print choices, idle. Runs at the first show; false
    // (after the standard error message) when the window cannot work.
    bool carga();

    Q_INVOKABLE void nueva_facturacion();
    // True when a document was written.
    Q_INVOKABLE bool generar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void agregar();
    Q_INVOKABLE void agregar_todos();
    Q_INVOKABLE void quitar();
    Q_INVOKABLE void quitar_todos();
    // The walk over all clients.
    Q_INVOKABLE void iniciar();
    Q_INVOKABLE void facturar();
    Q_INVOKABLE void no_facturar();
    Q_INVOKABLE void cancelar_proceso();

    bool nuevo() const { return nuevo_; }
    bool modificado() const { return modificado_; }
    // The form's control of a model field (nullptr when the form has none), and the two number
    // fields.
    QLineEdit* campo(Campo c) const;
    // The caption that names a model field on the form (nullptr when it has none).
    QLabel* etiqueta(Campo c) const;
    QLineEdit* campo_serie() const;
    QLineEdit* campo_contador() const;
    // Leaving a header field is the documents' one rule (SalidaCampo.h); the walk runs it for
    // the client.
    const ClaseDocumento* clase_cabecera() const override { return logica_ ? &clase() : nullptr; }
    QLineEdit* control_de(Campo c) const override { return campo(c); }
    QLabel* nombre_de_campo(Campo c) const override;
    bool en_edicion() const override { return nuevo_ || modificado_; }
    Reglas reglas() const override;
    void sale_de_tercero() override { sale_de_cliente(); }
    void sale_de_representante() override;
    void cambian_condiciones() override { planifica_recibos(); }
    void cambia_comision() override { actualiza_comision(); }
    ACPRibbon* ribbon() const { return ACPRibbon1; }

protected:
    explicit frmFacturarAlbaranes(bool general, QWidget* parent = nullptr);

    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString titulo() const { return windowTitle(); }
    // The kind's field table, that of invoices until the window is loaded.
    const ClaseDocumento& clase() const;
    int indice(Campo c) const;
    // A field of the kind's field table and its controls, null where the form has none.
    struct ControlesCampo {
        Campo campo;
        QLineEdit* linea = nullptr;
        QLabel* etiqueta = nullptr;  // the caption that names it
        QLabel* nombre = nullptr;    // a code's name; the date's names the currency
        QToolButton* busca = nullptr;
    };
    // The row of the field `c`; null for a field the table lacks.
    const ControlesCampo* controles(Campo c) const;
    void sale_de_serie();
    void sale_de_contador();
    // The stored document of that number (the number fields' check).
    bool numero_guardado(qint32 numero) const;
    void construye_ribbon();
    void prepara_listas();
    void llena_formatos();
    void habilita_campos(bool activo);
    void limpia_formulario();
    void vacia_listas();
    void muestra_listas();
    // Totals of the selection, the commission, then the receipts preview.
    void calcula_totales();
    void actualiza_comision();
    void planifica_recibos();
    void sale_de_cliente();
    void copia_cliente(const DatosClienteDoc& d);
    void copia_comision();
    void cambio();
    void busca(Campo c);
    void mueve(bool agregar, int fila);
    // Starts an invoice without asking anything (the walk and the client window's command).
    // `contador`: the next free counter already read for a series (used when it is that series).
    void empieza(const std::optional<std::pair<QString, QString>>& contador = std::nullopt);
    // The series a new invoice starts with.
    QString serie_nueva() const;
    // The invoice the fields show, of the number their series and counter make.
    FacturaDeAlbaranes factura(qint32 numero) const;
    // generar once the right is settled. In the all-clients window the invoice is written on the
    // walk's thread; with `siguiente`, that same step also reads the client the walk shows next.
    struct Siguiente {
        std::optional<qint32> cliente;
        std::vector<AlbaranPendiente> notas;
        // The client's record as the walk read it (none: read when it is shown), and the next free
        // counter of the series its invoice starts with.
        std::optional<DatosClienteDoc> datos;
        std::optional<std::pair<QString, QString>> contador;  // series, counter
    };
    bool escribe(std::optional<Siguiente>* siguiente = nullptr);
    // Runs `trabajo` on the walk's thread (started at the first need), the window alive meanwhile
    // and «Cancelar Proceso» (or Escape) asking for the stop; false when the stop was asked.
    bool en_paseo(const std::function<void(Avance&)>& trabajo, bool escribe);
    // The step running on the walk's thread: what its progress timer and the stop button reach.
    struct PasoEnCurso;
    // A step felt: its panel shown (the controls disabled the first time), then refreshed.
    void refresca_paso(PasoEnCurso& paso);
    // Reads on the walk's thread the lowest client with pending notes (above `por_encima`) and
    // its notes. `version_vista`: this step looked at the file's version already.
    Siguiente lee_siguiente(std::optional<qint32> por_encima, bool version_vista = false);
    // The refusal of a taken number: told, the next free counter shown, the series focused.
    void muestra_numero_tomado(const ResultadoDocumento& r);
    void anuncia_e_imprime(qint32 numero, const QString& texto_numero, qint32 copias, bool& sin_impresora);
    // Back to idle: lists and fields emptied, and disabled unless `inhabilita` is off (the walk
    // opens the next client's invoice before anything is painted).
    void termina(bool inhabilita = true);
    // The walk.
    void botones_paseo(bool mostrando);
    void muestra_cliente(qint32 c, Siguiente s);
    // After an invoice, whether the next client can be shown over the written one's fields, each
    // field set once to its new value: the walk read its record, no message comes with it, the
    // first page is shown and the focus is in no field whose leaving code would run.
    // `dia_directo_`: today, as read when the invoice before it landed.
    bool paso_directo(const Siguiente& s) const;
    // The next client's invoice and data over the fields as they are, as empieza and the client
    // field's leaving code would leave them.
    void pasa_a_cliente(qint32 c, Siguiente s);
    // The lowest client with pending notes (above `por_encima`), or the end of the walk.
    void siguiente_cliente(std::optional<qint32> por_encima);
    // The client the walk's thread read, or the end of the walk.
    void muestra_siguiente(Siguiente s);
    // The walk has ended (its last client, or the user's stop): no count is kept any more.
    void acaba_paseo();
    // The right to invoice, asked of the users file once per walk.
    bool derecho_facturar();

    std::unique_ptr<Ui::frmFacturarAlbaranes> ui;
    const bool general_;
    std::unique_ptr<FacturacionAlbaranes> logica_;
    ACPRibbon* ACPRibbon1 = nullptr;
    // The header's controls: the kind's fields through the rows of its field table (invoices'),
    // the window's own by name; the line edits, name labels and search buttons in the form's order
    // for what they all take alike.
    std::vector<ControlesCampo> controles_;
    QLineEdit *serie_ = nullptr, *contador_ = nullptr, *realizado_por_ = nullptr;
    // What the client's notes collected and leave pending.
    QLineEdit *cobrado_ = nullptr, *pendiente_ = nullptr;
    QLabel *rotulo_numero_ = nullptr, *separador_numero_ = nullptr;  // "Número:" and the "/" between
    QLabel* nombre_moneda_ = nullptr;                                // beside the date
    std::vector<QLineEdit*> lineas_;
    std::vector<QLabel*> nombres_;
    std::vector<QToolButton*> busquedas_;
    QPlainTextEdit* observaciones_ = nullptr;
    // The amounts: the agent's commission, what the available notes add up to, the selection's
    // net, base, two taxes, expenses, carriage and total, the receipts planned and what they leave.
    QLabel *comision_ = nullptr, *suma_disponibles_ = nullptr;
    std::array<QLabel*, 7> importes_{};
    QLabel *suma_recibos_ = nullptr, *pendiente_recibos_ = nullptr;
    std::vector<AlbaranPendiente> disponibles_, seleccionados_;
    // The notes of the client shown before, for the walk's next step to free.
    std::vector<AlbaranPendiente> notas_soltar_;
    // The two lists as their grids show them.
    ModeloAlbaranesPendientes *modelo_disponibles_ = nullptr, *modelo_seleccionados_ = nullptr;
    TotalesSeleccion totales_;
    // What each amount's label was last given (the selection's seven, then the commission): the
    // text of an equal value in a format of as many decimals is the one it shows already.
    struct ImporteMostrado {
        quint64 valor = 0;  // the double's bits
        int tipo = -1, decimales = -1;
        QString texto;
    };
    std::array<ImporteMostrado, 8> mostrados_;
    void pon_importe(QLabel* l, ImporteMostrado& m, double valor, int tipo);
    std::vector<FilaRecibo> recibos_;
    // The walk's receipts preview waits for its page to be shown.
    bool recibos_al_ver_ = false;
    ModeloTextos* modelo_recibos_ = nullptr;  // recibos_ as lvRecibos shows them
    QString nombre_moneda_principal_, nombre_moneda_secundaria_;
    bool nuevo_ = false;
    bool modificado_ = false;
    bool cargada_ = false;
    bool cargando_campos_ = false;
    // The windows of the program that last had the focus, to tell an activation that comes from
    // another window from one that comes back from a question or a dialog.
    QPointer<QWidget> ventana_enfocada_, ventana_previa_;
    bool ocupado_ = false;
    // What the walk has done, for the message of a stopped walk: the clients that had pending
    // notes at its start and those invoiced since.
    bool paseo_en_curso_ = false;
    qint64 paseo_clientes_ = 0;
    std::set<qint32> paseo_facturados_;
    // The user whose right to invoice this walk already checked.
    QString derecho_paseo_;
    // The user asked to stop the walk while its invoice was being written.
    bool paro_pedido_ = false;
    // The walk's thread with its own connection, and what it read of the pending notes; the
    // notes of the client being shown, read there, for the client field's leaving code.
    std::unique_ptr<PendientesPaseo> pendientes_;
    std::unique_ptr<ClientesPaseo> clientes_paseo_;
    // The highest counter of a series as the walk's connection last knew it, at that look's file
    // version: the next invoice's counter follows it while no other connection has written the
    // file. Advanced only by an invoice of the walk that landed; any other outcome drops it.
    struct ContadorPaseo {
        qint32 serie = 0;
        qint32 maximo = 0;  // 0: none in the series
        qint64 version = 0;
    };
    std::optional<ContadorPaseo> contador_paseo_;
    // The series the next client's invoice starts with, for the walk's thread to read its counter.
    QString serie_siguiente_;
    std::unique_ptr<HiloPaseo> hilo_paseo_;
    // Made at the first step and kept for every other: the step's panel timer, and the step now.
    QTimer* refresco_paso_ = nullptr;
    PasoEnCurso* paso_ = nullptr;
    std::optional<std::pair<qint32, std::vector<AlbaranPendiente>>> notas_leidas_;
    std::optional<std::pair<qint32, DatosClienteDoc>> datos_leidos_;
    // The written invoice is left on the fields for the next client to be shown over it.
    bool directo_ = false;
    QDate dia_directo_;
};

class frmFacturarCliente : public frmFacturarAlbaranes {
    Q_OBJECT
public:
    explicit frmFacturarCliente(QWidget* parent = nullptr) : frmFacturarAlbaranes(false, parent) {}
};

class frmFacturarTodo : public frmFacturarAlbaranes {
    Q_OBJECT
public:
    explicit frmFacturarTodo(QWidget* parent = nullptr) : frmFacturarAlbaranes(true, parent) {}
};

void registra_ventanas_facturacion_albaranes();

}  // namespace tarnex
