#pragma once

// Changes one field of many articles, clients, suppliers or agents at once, simulated first if
// the user likes, listing each record's value before and after. Callers set the properties by
// name before showing it.

#include "admin/modificar/ConfiguracionModificar.h"
#include "admin/modificar/ModificacionMasiva.h"

#include <memory>
#include <QHash>
#include <QWidget>

class QLineEdit;

namespace Ui {
class frmModificar;
}

namespace tarnex {

class ModeloTextos;

class frmModificar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tabla WRITE setTabla READ tabla)
    Q_PROPERTY(qint32 modelo WRITE setModelo READ modelo)
    Q_PROPERTY(QString NombreDocumento WRITE setNombreDocumento READ nombreDocumento)
    Q_PROPERTY(QString NumeroDocumento WRITE setNumeroDocumento READ numeroDocumento)

public:
    explicit frmModificar(QWidget* parent = nullptr);
    ~frmModificar() override;

    void setTabla(const QString& v) { tabla_ = v; }
    QString tabla() const { return tabla_; }
    void setModelo(qint32 v) { modelo_ = v; }
    qint32 modelo() const { return modelo_; }
    void setNombreDocumento(const QString& v) { nombre_documento_ = v; }
    QString nombreDocumento() const { return nombre_documento_; }
    void setNumeroDocumento(const QString& v) { numero_documento_ = v; }
    QString numeroDocumento() const { return numero_documento_; }

    // The set-up for the table and mode; run once when the window is first shown. False (after
    // the standard error message) when it failed; the window then closes.
    bool configura_modo();
    Q_INVOKABLE void ejecuta_modificacion(bool simular);

    // What the controls ask for.
    SeleccionModificar seleccion() const;
    ReglasModificar reglas() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Filtro { Decimal, Entero, Libre };

    void pinta_colores();
    void muestra_resultado(const ResultadoModificacion& r, bool resumen);
    // Record choice: all, ranges or a search.
    void elige_todos();
    void elige_seleccion();
    void elige_busqueda();
    void quita_rangos();
    void muestra_rango(int i, bool visible);
    void activa_comercial(bool activo);
    // Enter, Esc and Ctrl+S, wherever the focus is; true when the key was taken.
    bool tecla_ventana(QKeyEvent* k);
    Filtro filtro_de(const QLineEdit* campo) const;
    bool filtra_tecla(QLineEdit* campo, QKeyEvent* k);
    void sale_de_campo(QLineEdit* campo);
    // The range bound's field type, Desconocido for a field the table lacks.
    TipoCampo tipo_limite(const QLineEdit* campo) const;

    std::unique_ptr<Ui::frmModificar> ui;
    ModeloTextos* filas_ = nullptr;
    QString tabla_, nombre_documento_, numero_documento_;
    qint32 modelo_ = 0;
    bool configurada_ = false;
    bool cargada_ = false;
    QHash<QString, TipoCampo> tipos_;
    std::vector<FilaModificacion> articulos_;   // the document mode's articles
};

}  // namespace tarnex
