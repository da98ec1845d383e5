#include "documents/compras/frmFacRectificativasCompras.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/modelo/CamposDocumento.h"
#include "ui_FichaCompras.h"
#include "ui_frmFacRectificativasCompras.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tarnex {

namespace {

// The invoice's fields and the one naming the invoice it credits.
std::vector<DefCampoCompras> campos_rectificativa() {
    std::vector<DefCampoCompras> r = campos_compras("Su Nº Factura:");
    r.push_back({CampoRectificadaCompras, CampoRectificadaCompras, "Factura Rectificada:"});
    return r;
}

}  // namespace

frmFacRectificativasCompras::frmFacRectificativasCompras(QWidget* parent) : frmFacCompras(campos_rectificativa(), parent) {
    setObjectName(QStringLiteral("frmFacRectificativasCompras"));
    // Opened without properties: the window keeps one kind.
    NombreDocumento = documentos::RectificativasCompra;
}

frmFacRectificativasCompras::~frmFacRectificativasCompras() = default;

void frmFacRectificativasCompras::cabecera_propia(Ui::FichaCompras& ficha) {
    auto* propia = new QWidget(pagina_ficha());
    ui_rect_ = std::make_unique<Ui::frmFacRectificativasCompras>();
    ui_rect_->setupUi(propia);
    // Beside the supplier's own number, which the credit note's paper gives with it.
    ficha.capaSuNumeroPropia->addWidget(propia);
    // The invoice as it is shown ("24/00003") or typed in digits.
    ui_rect_->bdCampo_31_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), ui_rect_->bdCampo_31_));
}

bool frmFacRectificativasCompras::acepta_tipo(const QString& tipo) const {
    return tipo == documentos::RectificativasCompra;
}

std::vector<BotonDocumento> frmFacRectificativasCompras::botones_propios() {
    return {
        {"3", QStringLiteral("E&tiqueta"), 41, QStringLiteral("Etiquetas (Ctrl+T)"), [this] { etiquetas(); }, true},
        {"3", QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }, true},
    };
}

QString frmFacRectificativasCompras::mensaje_no_activa() const {
    return QStringLiteral("No existe ningun ") + sustantivo() + QStringLiteral(" activa.\nDebe de guardar la ") +
           sustantivo() + QStringLiteral(" que se está creando.");
}

void registra_ventana_fac_rectificativas_compras() {
    registra_ventana(QStringLiteral("frmFacRectificativasCompras"), [] { return new frmFacRectificativasCompras(); });
}

}  // namespace tarnex
