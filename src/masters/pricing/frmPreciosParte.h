#pragma once

// The special prices of one client (frmPreciosVentaClientes) or one supplier
// (frmPreciosCompraProveedores): one row per article, saved as a whole in one transaction. One
// class serves both windows; each name is one shared instance, re-targeted by `Codigo`.

#include "masters/pricing/PreciosEspeciales.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTableWidget;
class QToolButton;

namespace tarnex {

class ACPRibbon;
class RejillaPrecios;

struct DisenoPreciosParte {
    QString nombre;       // window name
    QString titulo;       // caption
    LadoPrecios lado;
    QString precio_propuesto;   // the article's price proposed for a typed code
    int margen_descripcion;     // twips added to the description column before printing
};
const DisenoPreciosParte& diseno_precios_clientes();
const DisenoPreciosParte& diseno_precios_proveedores();

class frmPreciosParte : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Codigo READ codigo WRITE fija_codigo)

public:
    explicit frmPreciosParte(const DisenoPreciosParte& diseno, QWidget* padre = nullptr);

    QString codigo() const { return codigo_; }
    // A new party for a window already showing one asks the save question first; after Cancel
    // the window keeps its party.
    void fija_codigo(const QString& codigo);

    Q_INVOKABLE void limpia_todo();
    Q_INVOKABLE void limpia_pestana_general();
    Q_INVOKABLE void guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void imprimir();
    Q_INVOKABLE void exporta_excel();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void articulo_nuevo();
    Q_INVOKABLE void articulo_eliminar();

    bool modificado() const { return modificado_; }
    bool guardar_activo() const;
    RejillaPrecios* rejilla() const { return rejilla_; }
    // The file the spreadsheet export writes.
    QString fichero_excel() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void construye_ribbon();
    void carga_precios();
    bool graba();
    bool pregunta_guardar();
    void marca_modificado();
    bool tecla_ventana(QObject* o, QKeyEvent* k);

    DisenoPreciosParte diseno_;
    QString codigo_;
    bool cargado_ = false;
    bool carga_correcta_ = false;
    bool modificado_ = false;

    ACPRibbon* ACPRibbon1;
    QLabel *Label2, *Label3, *etiNombre0, *etiNombre1;
    QTableWidget* gridArticulos;
    RejillaPrecios* rejilla_;
    QToolButton *btnArtBuscar, *btnArtNuevo, *btnArtEliminar;
};

// The question that every special-price window asks before its changes are lost.
QString pregunta_precios();

}  // namespace tarnex
