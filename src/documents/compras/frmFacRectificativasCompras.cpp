#include "documents/compras/frmFacRectificativasCompras.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/widgets/RegistroVentanas.h"

namespace tarnex {

frmFacRectificativasCompras::frmFacRectificativasCompras(QWidget* parent) : frmFacCompras(parent) {
    setObjectName(QStringLiteral("frmFacRectificativasCompras"));
    // Opened without properties: the window keeps one kind.
    NombreDocumento = documentos::RectificativasCompra;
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
