#pragma once

// The line grid's tests: the documents company, a small host window and helpers that write lines
// and articles.

#include "../EmpresaDocumentos.h"
#include "documents/lineas/HostLineas.h"
#include "documents/lineas/LineasDocumento.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tarnex::pruebas {

class HostPrueba : public HostLineas {
public:
    qint16 tarifa = 1;
    qint32 grupo = 1;
    QString regimen = QStringLiteral("I");
    std::map<int, QString> campos;
    qint16 moneda = 2;
    QString aplicar = QStringLiteral("Total");
    bool viendo = false;

    int modificados = 0, ediciones = 0, omitidas = 0, altas_desde_linea = 0, pasadas_totales = 0,
        focos_pp = 0, focos_nuevo = 0;
    // What the pickers answer, and what they were asked.
    EleccionLineas busqueda;
    EleccionLineas tarifa_descuento;
    QStringList pedidos;
    // The quick creation: runs when the user accepts it (creates the article, or not).
    std::function<void(const QString&)> crea;

    qint16 tarifa_cliente() const override { return tarifa; }
    qint32 tabla_descuento_cliente() const override { return grupo; }
    QString impuestos_cliente() const override { return regimen; }
    QString campo_cabecera(int i) const override {
        auto it = campos.find(i);
        return it == campos.end() ? QString() : it->second;
    }
    void fija_campo_cabecera(int i, const QString& t) override { campos[i] = t; }
    qint16 moneda_documento() const override { return moneda; }
    QString aplicar_comision() const override { return aplicar; }
    bool mostrando() const override { return viendo; }
    QString titulo_ventana() const override { return QStringLiteral("Facturas de Venta"); }
    void marca_modificado() override { ++modificados; }
    void marca_edicion() override { ++ediciones; }
    void omitir_serie() override { ++omitidas; }
    void alta_desde_linea() override { ++altas_desde_linea; }
    void tras_totales(const TotalesPantalla&) override { ++pasadas_totales; }
    void foco_descuento_pp() override { ++focos_pp; }
    void foco_nuevo_articulo() override { ++focos_nuevo; }
    EleccionLineas busca_articulos(const QString&) override {
        pedidos << QStringLiteral("articulos");
        return busqueda;
    }
    EleccionLineas elige_tarifa_descuento(const QString& modelo, const QString& articulo,
                                          qint32 cliente) override {
        pedidos << modelo + QLatin1Char('|') + articulo + QLatin1Char('|') + QString::number(cliente);
        return tarifa_descuento;
    }
    bool alta_articulo(const QString& codigo) override {
        if (crea) crea(codigo);
        return true;
    }
};

class PruebaLineas : public PruebaDocumentos {
protected:
    void SetUp() override;

    // A new logic object on the invoice profile (or another), set up as the window's load does.
    LineasDocumento& lineas(const PerfilLineas& perfil = PerfilLineas::facturas_venta());
    // Writes a line's cells: {column, text} pairs.
    void linea(int fila, std::initializer_list<std::pair<int, QString>> celdas);
    // An article row; the fields not given are left empty.
    void articulo(const QString& codigo, const QString& descripcion,
                  std::initializer_list<std::pair<QString, QVariant>> otros = {});
    // Sets an option of section "Opciones".
    void opcion(const QString& clave, const QString& valor);
    // Types an article code into the current cell and confirms it with Enter.
    void teclea(const QString& texto);

    HostPrueba host;
    std::unique_ptr<LineasDocumento> l;
};

}  // namespace tarnex::pruebas
