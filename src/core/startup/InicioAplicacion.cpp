#include "core/startup/InicioAplicacion.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/config/Configuracion.h"
#include "core/platform/cQueryReg.h"

#include <QFontDatabase>
#include <QStringList>

namespace tarnex {

namespace {

const QString kOpciones = QStringLiteral("Opciones");
const QString kGrupoProgramas =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\");

// A step that fails is skipped and the start goes on.
template <typename F>
void sin_errores(F&& paso) {
    try {
        paso();
    } catch (const std::exception&) {
        // Each step sets one piece of the start; the pieces it leaves unset keep their defaults.
    }
}

}  // namespace

QString titulo_programa_anterior() { return QStringLiteral("Quenvila Gestión"); }

void copia_configuracion_anterior() {
    cQueryReg reg;
    const QString grupo = kGrupoProgramas + titulo_programa_anterior();
    QStringList lista;
    if (!reg.EnumValues(lista, grupo)) return;   // the older title left nothing
    QStringList secciones;
    reg.EnumKeys(secciones, grupo);
    for (qsizetype i = 1; i < secciones.size(); ++i) {
        const QString& seccion = secciones.at(i);
        QStringList valores;
        if (!reg.EnumValues(valores, grupo + QLatin1Char('\\') + seccion)) continue;
        for (qsizetype j = 3; j + 1 < valores.size(); j += 2) {
            const QString& nombre = valores.at(j);
            if (nombre.isEmpty()) continue;
            if (GetSetting(seccion, nombre).isEmpty()) SaveSetting(seccion, nombre, valores.at(j + 1));
        }
    }
}

void inicia_aplicacion(QWidget* principal) {
    EstadoPrograma& e = estado();
    sin_errores([&] { e.FuentesPantalla = QFontDatabase::families(); });
    sin_errores([] { copia_configuracion_anterior(); });
    e.FormularioPrincipal = principal;
    sin_errores([&] { e.CarpetaPrograma = carpeta_programa_por_defecto(); });

    e.RelacionMonedas = 166.386;
    e.DecTotalDocumento = 2;
    e.DecSumasDocumento = 2;
    e.PreguntarEmpresa = true;

    sin_errores([&] {
        const QString modo_b = GetSetting(kOpciones, QStringLiteral("ModoB"));
        e.ModoBActivo = modo_b.isEmpty() || modo_b == QLatin1String("Si");
    });
    sin_errores([&] {
        e.PedirLote = GetSetting(kOpciones, QStringLiteral("PreguntarLote")) == QLatin1String("Si");
    });
    // The desktop's regional settings are never changed: the program writes and reads its
    // numbers with "," and "." itself, so "NoConfiguracionRegional" is not even read.

    sin_errores([] { refresca_ribbon(); });

    e.MonedaDual = true;
    e.DecPesetas = 0;
    e.DecEuros = 2;
    e.DecCantidades = 2;
    e.DecDescuento = 2;

    sin_errores([&] {
        e.ColorVentana = EstadoPrograma::ColorVentanaDefecto;
        const QString v = GetSetting(kOpciones, QStringLiteral("ColorFondoVentana"));
        if (!v.isEmpty()) e.ColorVentana = a_largo(v);
    });
    sin_errores([&] {
        e.ColorDatos = EstadoPrograma::ColorDatosDefecto;
        const QString v = GetSetting(kOpciones, QStringLiteral("ColorFondoDatos"));
        if (!v.isEmpty()) e.ColorDatos = a_largo(v);
    });

    e.DocumentoActivado = true;
}

}  // namespace tarnex
