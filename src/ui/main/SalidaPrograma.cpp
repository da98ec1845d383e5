#include "ui/main/SalidaPrograma.h"

#include "admin/CopiaSeguridadNube.h"
#include "admin/RestosEjecuciones.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "users/BaseUsuarios.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace tarnex {

void vacia_carpeta_trabajo() {
    if (GetSetting(u"Opciones"_s, u"chkBorrar"_s) == QLatin1String("Si")) {
        const QDir tmp(ruta_programa(u"tmp"_s));
        for (const QString& f : tmp.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (!es_resto_ejecucion(f)) QFile::remove(tmp.filePath(f));
    }
    // What dead runs left (copies of companies among them) goes at every exit; a run going on in
    // another copy keeps its files.
    limpia_restos_ejecuciones();
}

void registra_salida() {
    RegistrarLogUsuario(estado().UsuarioActual, u"Login"_s, u"Salida"_s, QString());
}

void olvida_claves_opcion() {
    olvida_claves_aceptadas();
    for (int nivel = 0; nivel <= 5; ++nivel) {
        const QString clave = u"UltimaPwd"_s + QString::number(nivel);
        if (!GetSetting(u"Opciones"_s, clave).isEmpty()) DeleteSetting(u"Opciones"_s, clave);
    }
}

void copia_automatica() {
    if (GetSetting(u"Opciones"_s, u"CopiasSeguridadAutomaticas"_s) == QLatin1String("No")) return;
    const QString fichero = estado().FicheroEmpresa;
    if (fichero.isEmpty()) return;
    // The exit's own wait caption stays; the work goes on its worker, under a panel that can
    // stop it.
    muestra_mensaje_espera(u"Haciendo copia de seguridad automática."_s);
    bool hecha = false;
    OpcionesEjecucion o;
    o.texto = u"Haciendo copia de seguridad automática."_s;
    o.titulo = titulo_programa();
    const bool completa =
        ejecuta_en_fondo(nullptr, [&](Avance& a) { hecha = copia_seguridad_nube(fichero, &a); }, o);
    oculta_mensaje_espera();
    // The user must not leave believing the company was saved.
    if (!completa)
        MsgBox(mensaje_cancelado(u"No se ha hecho la copia de seguridad automática."_s), Botones::Aceptar,
               Icono::Exclamacion);
    else if (!hecha)
        MsgBox(u"No se ha podido hacer la copia de seguridad automática."_s, Botones::Aceptar, Icono::Exclamacion);
}

}  // namespace tarnex
