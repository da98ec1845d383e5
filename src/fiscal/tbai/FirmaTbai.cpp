#include "fiscal/tbai/FirmaTbai.h"

#include "core/config/Configuracion.h"

namespace tarnex {

PoliticaFirmaTbai politica_firma_tbai(int provincia) {
    static const PoliticaFirmaTbai publicadas[3] = {
        {QStringLiteral("https://ticketbai.araba.eus/tbai/sinadura/"),
         QStringLiteral("d69VEBc4ED4QbwnDtCA2JESgJiw+rwzfutcaSl5gYvM=")},
        {QStringLiteral("https://www.batuz.eus/fitxategiak/batuz/ticketbai/"
                        "sinadura_elektronikoaren_zehaztapenak_especificaciones_de_la_firma_"
                        "electronica_v1_0.pdf"),
         QStringLiteral("Quzn98x3PMbSHwbUzaj5f5KOpiH0u8bvmwbbbNkO9Es=")},
        {QStringLiteral("https://www.gipuzkoa.eus/ticketbai/sinadura"),
         QStringLiteral("vSe1CH7eAFVkGN0X2Y7Nl9XGUoBnziDA5BGUSsyt8mg=")},
    };
    const int p = provincia >= 0 && provincia <= 2 ? provincia : 1;
    PoliticaFirmaTbai r = publicadas[p];
    const QString id = GetSetting(QStringLiteral("tBai"), QStringLiteral("PoliticaFirma") + QString::number(p)).trimmed();
    const QString hash = GetSetting(QStringLiteral("tBai"), QStringLiteral("PoliticaFirmaHash") + QString::number(p)).trimmed();
    if (!id.isEmpty()) r.identificador = id;
    if (!hash.isEmpty()) r.hash = hash;
    return r;
}

}  // namespace tarnex
