#pragma once

// The four tax types and the promoters percentage. A save (right "C53") writes the four records
// in one transaction, then refreshes the shared rates and stores "Promotores".

#include <QWidget>
#include <array>

class QLineEdit;

namespace tarnex {

class ACPRibbon;

class frmTiposImpuestos : public QWidget {
    Q_OBJECT
public:
    explicit frmTiposImpuestos(QWidget* padre = nullptr);

    Q_INVOKABLE void guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void muestra_tipos();

    bool modificado() const { return modificado_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool graba();
    void marca_modificado();

    bool cargado_ = false, carga_correcta_ = false, modificado_ = false, mostrando_ = false;
    ACPRibbon* ACPRibbon1;
    std::array<QLineEdit*, 4> bdCampoNombre{}, bdCampoIVA{}, bdCampoRE{};
    QLineEdit* bdCampoPromotores;
};

}  // namespace tarnex
