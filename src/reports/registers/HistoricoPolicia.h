#pragma once

// The recycling register window, and the frame of the registers built on it: date range, party and
// article boxes with their searches and checks, the totals switch, Actualizar, Imprimir, Excel and
// Salir. A variant supplies its grid layout, its rows and its print titles.

#include "reports/comun/SalidaRejilla.h"
#include "reports/comun/VentanaInforme.h"
#include "reports/registers/RegistroReciclaje.h"

#include <memory>
#include <QString>
#include <vector>

namespace Ui {
class HistoricoPolicia;
}

namespace tarnex::informes {

class RejillaInforme;

class HistoricoPolicia : public VentanaInforme {
    Q_OBJECT
    Q_PROPERTY(QString documento MEMBER documento_)
public:
    explicit HistoricoPolicia(QWidget* parent = nullptr);
    ~HistoricoPolicia() override;

    Q_INVOKABLE virtual void iniciarColumnas();
    Q_INVOKABLE void Cargar_Consulta();
    Q_INVOKABLE void imprime();
    Q_INVOKABLE void exporta_excel();
    RejillaInforme* rejilla() const;
    CriteriosRegistro criterios() const;

protected:
    bool prepara() override;
    bool compra() const { return documento_ == QLatin1String("Compra"); }
    virtual QString formato() const;
    virtual std::vector<double> anchos() const;
    virtual ResultadoRegistro consulta(const CriteriosRegistro& c, Avance* avance) const;
    virtual ImpresionRejilla impresion() const;
    // The table of the first article box and the field its label shows.
    virtual QString tabla_articulo() const { return QStringLiteral("Articulos"); }
    virtual QString nombre_articulo() const { return QStringLiteral("Descripcion"); }

    std::unique_ptr<Ui::HistoricoPolicia> ui;

private:
    QString documento_ = QStringLiteral("Compra");
};

// Summed by article and description, for one family or all.
class historicoPoliciaAgrupado : public HistoricoPolicia {
    Q_OBJECT
public:
    explicit historicoPoliciaAgrupado(QWidget* parent = nullptr);

protected:
    bool prepara() override;
    QString formato() const override { return formato_agrupado(); }
    std::vector<double> anchos() const override { return {1390, 4420, 980, 980}; }
    ResultadoRegistro consulta(const CriteriosRegistro& c, Avance* avance) const override;
    QString tabla_articulo() const override { return QStringLiteral("Familias"); }
    QString nombre_articulo() const override { return QStringLiteral("Nombre"); }
};

// One row per delivery note with its total, for the tax adviser.
class HistoricoAsesoria : public HistoricoPolicia {
    Q_OBJECT
public:
    explicit HistoricoAsesoria(QWidget* parent = nullptr);
    // Headings and widths again; the rows stay.
    void iniciarColumnas() override;

protected:
    QString formato() const override { return formato_asesoria(compra()); }
    std::vector<double> anchos() const override { return {1200, 1300, 900, 6350, 1500, 1500}; }
    ResultadoRegistro consulta(const CriteriosRegistro& c, Avance* avance) const override;
};

}  // namespace tarnex::informes
