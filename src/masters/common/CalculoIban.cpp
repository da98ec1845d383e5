#include "masters/common/CalculoIban.h"

#include "core/base/Mensajes.h"
#include "core/text/CodigosBancarios.h"
#include "schema/PasosBancos.h"

#include <QLineEdit>

namespace tarnex {

void calcula_iban_campos(QLineEdit* banco, QLineEdit* sucursal, QLineEdit* digitos,
                         QLineEdit* cuenta, QLineEdit* iban) {
    const auto pais = mensajes().pide_texto(QString::fromLatin1(PreguntaPaisIban),
                                            QString::fromLatin1(TituloPaisIban),
                                            QStringLiteral("ES"), false);
    if (!pais || pais->isEmpty()) return;
    iban->setText(CalcularIBAN(banco->text() + sucursal->text() + digitos->text() + cuenta->text(),
                               *pais));
}

}  // namespace tarnex
