#pragma once

// The issued invoices by tax rate with accounting codes; its codes and the totals switch are kept
// per user in the section "conta".

#include "reports/comun/VentanaInforme.h"

#include <memory>
#include <QString>
#include <functional>
#include <vector>

namespace Ui {
class informeFacturaLineas;
}

namespace tarnex::informes {

class RejillaInforme;
struct FilaFacturaIva;

class informeFacturaLineas : public VentanaInforme {
    Q_OBJECT
public:
    explicit informeFacturaLineas(QWidget* parent = nullptr);
    ~informeFacturaLineas() override;

    Q_INVOKABLE void Cargar_Consulta();
    Q_INVOKABLE void imprime();
    Q_INVOKABLE void exporta_excel();
    // Opens the newest stored version of the row's invoice; nothing when it has none.
    void abre_version(int fila);
    RejillaInforme* rejilla() const;

    // Shows the stored-version viewer on a version ID, modally (tests replace it).
    static std::function<void(QWidget*, qint64)>& visor();

protected:
    bool prepara() override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::informeFacturaLineas> ui;
    std::vector<FilaFacturaIva> filas_;
};

}  // namespace tarnex::informes
