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
    // Parts typed without their leading zeros are padded, as the control digits check pads them.
    auto ceros = [](const QLineEdit* e, int n) { return e->text().trimmed().rightJustified(n, QLatin1Char('0')); };
    iban->setText(CalcularIBAN(ceros(banco, 4) + ceros(sucursal, 4) + ceros(digitos, 2) + ceros(cuenta, 10),
                               *pais));
}

}  // namespace tarnex
