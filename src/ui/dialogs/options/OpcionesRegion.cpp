#include "ui/dialogs/options/OpcionesRegion.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/text/Formato.h"
#include "ui/dialogs/options/ClavesOpciones.h"

namespace tarnex::opciones {

std::optional<double> lee_relacion(const QString& texto) {
    const auto v = lee_numero(texto.trimmed());
    if (!v || !(*v > 0)) return std::nullopt;
    return v;
}

QString texto_relacion(double relacion) {
    return formatea(relacion, formato::DosASeisDecimales);
}

QString mensaje_relacion_no_valida() {
    return QStringLiteral("La relación entre monedas debe ser un número mayor que 0.");
}

ValoresRegion carga_region(const std::array<qint32, 3>& colores_actuales) {
    ValoresRegion v;
    v.no_regional = GetSetting(SeccionOpciones, NoConfiguracionRegional) == Si;
    for (std::size_t i = 0; i < v.textos.size(); ++i) {
        const Texto& t = textos_region()[i];
        const QString valor = GetSetting(SeccionOpciones, QString::fromUtf8(t.clave));
        v.textos[i] = valor.isEmpty() ? QString::fromUtf8(t.defecto) : valor;
    }
    v.relacion = GetSetting(SeccionOpciones, RelacionPrincipalSecundaria);
    if (v.relacion.isEmpty()) {
        const double actual = estado().RelacionMonedas;
        v.relacion = texto_relacion(actual > 0 ? actual : RelacionMonedasDefecto);
    }
    for (std::size_t i = 0; i < v.colores.size(); ++i) {
        const QString valor = GetSetting(SeccionOpciones, QString::fromUtf8(colores_region()[i].clave));
        v.colores[i] = valor.isEmpty() ? colores_actuales[i] : a_largo(valor);
    }
    v.directorio_nube = GetSetting(SeccionOpciones, DirectorioNube);
    return v;
}

std::optional<QString> comprueba_region(const ValoresRegion& v) {
    if (!v.relacion.trimmed().isEmpty() && !lee_relacion(v.relacion))
        return mensaje_relacion_no_valida();
    return std::nullopt;
}

void guarda_region(const ValoresRegion& v) {
    auto& e = estado();
    SaveSetting(SeccionOpciones, NoConfiguracionRegional, v.no_regional ? Si : No);
    for (std::size_t i = 0; i < v.textos.size(); ++i) {
        const Texto& t = textos_region()[i];
        SaveSetting(SeccionOpciones, QString::fromUtf8(t.clave),
                    v.textos[i].isEmpty() ? QString::fromUtf8(t.defecto) : v.textos[i]);
    }
    // An empty field keeps the rate in use.
    if (const auto r = lee_relacion(v.relacion)) e.RelacionMonedas = *r;
    if (!(e.RelacionMonedas > 0)) e.RelacionMonedas = RelacionMonedasDefecto;
    SaveSetting(SeccionOpciones, RelacionPrincipalSecundaria, texto_relacion(e.RelacionMonedas));
    for (std::size_t i = 0; i < v.colores.size(); ++i)
        SaveSetting(SeccionOpciones, QString::fromUtf8(colores_region()[i].clave),
                    QString::number(v.colores[i]));
    e.ColorVentana = v.colores[0];
    e.ColorDatos = v.colores[1];
    SaveSetting(SeccionOpciones, DirectorioNube, v.directorio_nube);
}

void guarda_directorio_nube(const QString& carpeta) {
    estado().CarpetaCopias = carpeta;
    SaveSetting(SeccionOpciones, DirectorioNube, carpeta);
}

}  // namespace tarnex::opciones
