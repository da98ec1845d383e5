#pragma once

// The master frame of windows whose fields are numbered by their form (the treasury masters,
// manufacturing, classifications, offers, work reports): the field boxes `bdCampo` (field 0 the
// code, field 1 the next header field), their labels `etiCampo`, the record list beside them and
// the ribbon with "&Duplicar".

#include "masters/common/VentanaMaestro.h"

#include <QMap>
#include <QSet>

class QLabel;
class QTabWidget;

namespace tarnex {

class VentanaCamposNumerados : public VentanaMaestro {
    Q_OBJECT
public:
    VentanaCamposNumerados(EntidadMaestro entidad, QWidget* parent = nullptr);

    // The boxes every such window has: the code, and the first field after it.
    static constexpr int CajaCodigo = 0;
    static constexpr int CajaPrimera = 1;

    QWidget* campo(int indice) const { return campos_.value(indice); }
    QLineEdit* linea(int indice) const;
    QLabel* etiqueta(int indice) const { return etiquetas_.value(indice); }
    QString texto(int indice) const;
    void pon_texto(int indice, const QString& t);

protected:
    // After setupUi: finds the numbered fields, builds the ribbon and the list, and loads.
    void prepara(QLayout* capa, QTreeView* lista, const QStringList& cabeceras, const QString& campo_nombre,
                 QTabWidget* pestanas, const QSet<int>& enteros);
    // The same in two steps, for a window that loads once its kind is known.
    void prepara_campos(QLayout* capa, QTabWidget* pestanas, const QSet<int>& enteros, bool duplicar);
    // Fields that take a number with "," as decimal and a minus sign.
    void campos_decimales(const QSet<int>& decimales) { decimales_ = decimales; }
    // The name of a currency number: 1 the secondary one, any other the main one (the settings,
    // read once).
    QString texto_moneda(int moneda) const;
    bool es_moneda_secundaria(const QString& texto) const { return texto == secundaria_; }
    // F12 goes to the list beside the fields, and from it back to the record.
    bool tecla_propia(QKeyEvent* e) override;
    bool carga();
    // A field was left (after the frame's check of the code).
    virtual void sale_campo(int /*indice*/) {}
    // A key typed in a field; true swallows it.
    virtual bool tecla_campo(int indice, QKeyEvent* e);

    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    QLineEdit* campo_codigo() const override { return linea(CajaCodigo); }
    QWidget* foco_registro() const override { return campo(CajaPrimera); }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QMap<int, QWidget*> campos_;
    QMap<int, QLabel*> etiquetas_;
    QSet<int> enteros_;
    QSet<int> decimales_;
    QString principal_, secundaria_;
    QTabWidget* tabFichero = nullptr;
    bool mostrando_ = false;
};

}  // namespace tarnex
