#include "masters/common/CalculoIban.h"

#include "core/base/Mensajes.h"
#include "core/text/CodigosBancarios.h"
#include "schema/PasosBancos.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace tarnex {

void calcula_iban_campos(QLineEdit* banco, QLineEdit* sucursal, QLineEdit* digitos,
                         QLineEdit* cuenta, QLineEdit* iban) {
    const auto pais = mensajes().pide_texto(QString::fromLatin1(PreguntaPaisIban),
                                            QString::fromLatin1(TituloPaisIban),
                                            QStringLiteral("ES"), false);
    if (!pais || pais->isEmpty()) return;
    // Numbers typed without their leading zeros are padded, as the control digits check pads
    // them; an empty account, or one that is not all digits, is passed on as typed.
    const QLineEdit* partes[4] = {banco, sucursal, digitos, cuenta};
    const int anchos[4] = {4, 4, 2, 10};
    QString tecleado;
    for (const QLineEdit* p : partes) tecleado += p->text().trimmed();
    static const QRegularExpression solo_cifras(QStringLiteral("^[0-9]+$"));
    const bool rellena = solo_cifras.match(tecleado).hasMatch();
    QString ccc;
    for (int i = 0; i < 4; ++i)
        ccc += rellena ? partes[i]->text().trimmed().rightJustified(anchos[i], QLatin1Char('0')) : partes[i]->text();
    iban->setText(CalcularIBAN(ccc, *pais));
}

}  // namespace tarnex
