#include "ui/main/SalidaPrograma.h"

#include "admin/CopiaSeguridadNube.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/text/MensajesEstandar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace tarnex {

void vacia_carpeta_trabajo() {
    if (GetSetting(u"Opciones"_s, u"chkBorrar"_s) != QLatin1String("Si")) return;
    const QDir tmp(ruta_programa(u"tmp"_s));
    for (const QString& f : tmp.entryList(QDir::Files | QDir::Hidden | QDir::System)) QFile::remove(tmp.filePath(f));
}

void registra_salida() {
    const EstadoPrograma& e = estado();
    if (e.UsuarioActual.isEmpty() || e.FicheroEmpresa.isEmpty()) return;
    try {
        BaseDatos& bd = base_datos_empresa();
        const QString tabla = u"LogControlModificaciones"_s;
        if (!bd.existe_tabla(tabla)) {
            DefTabla t;
            t.Nombre = tabla;
            DefCampo id(u"Id"_s, TipoCampo::Largo);
            id.AutoIncremento = true;
            t.Campos = {id,
                        DefCampo(u"Usuario"_s, TipoCampo::Texto, 40),
                        DefCampo(u"Fecha"_s, TipoCampo::FechaHora),
                        DefCampo(u"Evento"_s, TipoCampo::Texto, 50),
                        DefCampo(u"accion"_s, TipoCampo::Texto, 50),
                        DefCampo(u"Observaciones"_s, TipoCampo::Memo)};
            t.Indices.push_back(DefIndice(u"PrimaryKey"_s, {u"Id"_s}, true));
            bd.crea_tabla(t);
        }
        auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);
        rs->AddNew();
        rs->fija(u"Usuario"_s, e.UsuarioActual.left(40));
        rs->fija(u"Fecha"_s, ahora());
        rs->fija(u"Evento"_s, u"Login"_s);
        rs->fija(u"accion"_s, u"Salida"_s);
        rs->fija(u"Observaciones"_s, QString());
        rs->Update();
        rs->Close();
    } catch (...) {
        // The log never stops the exit.
    }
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
    muestra_mensaje_espera(u"Haciendo copia de seguridad automática."_s);
    copia_seguridad_nube(fichero);
    oculta_mensaje_espera();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tarnex
