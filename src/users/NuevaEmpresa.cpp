#include "users/NuevaEmpresa.h"
#include "core/platform/LibroSalidas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/ReemplazoBase.h"
#include "core/services/AperturaEmpresa.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/MensajesEstandar.h"
#include "schema/PlantillaEmpresa.h"

#include <QFile>
#include <QFileInfo>

namespace tarnex {

namespace {

void foco_en(int* foco, int campo) {
    if (foco) *foco = campo;
}

QString valor(const ValoresEmpresa& v, int i) {
    const auto it = v.find(i);
    return it == v.end() ? QString() : it->second;
}

}  // namespace

bool crea_empresa_desde_modelo(const ValoresEmpresa& valores, const QString& titulo_ventana,
                               int* foco) {
    foco_en(foco, -1);
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C22"))) {
        muestra_sin_permiso();
        return false;
    }
    const QString codigo = valor(valores, 0).trimmed();
    const QString nombre = valor(valores, 1);
    if (falta_campo(codigo, QStringLiteral("Código:"), titulo_ventana)) {
        foco_en(foco, 0);
        return false;
    }
    if (falta_campo(nombre, QStringLiteral("Nombre:"), titulo_ventana)) {
        foco_en(foco, 1);
        return false;
    }
    if (!codigo_empresa_valido(codigo)) {
        MsgBox(QStringLiteral("El código sólo puede tener letras y números."), Botones::Aceptar,
               Icono::Informacion, titulo_ventana);
        foco_en(foco, 0);
        return false;
    }
    if (existe_empresa(codigo)) {
        MsgBox(QStringLiteral("Este código ya existe."), Botones::Aceptar, Icono::Informacion,
               titulo_ventana);
        foco_en(foco, 0);
        return false;
    }
    mensajes().puntero(Puntero::Espera);
    const QString destino = ruta_programa(fichero_de_codigo(codigo));
    const QString temporal = destino + QStringLiteral(".nuevo");
    try {
        QFile::remove(temporal);
        // Through SQLite's backup API: a consistent copy even while another program writes the
        // template, and no lock this program holds on it is dropped.
        copia_base_datos(ruta_base_datos(QString::fromLatin1(FicheroModelo)), temporal);
        QFile::setPermissions(temporal, QFile::permissions(temporal) | QFileDevice::WriteOwner);
        {
            auto bd = BaseDatos::abre(temporal);
            auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
            rs->MoveFirst();
            rs->Edit();
            escribe_valores_empresa(*rs, campos_nueva_empresa(), valores);
            // Its own from its making: what left a company deleted under this code is never its.
            if (rs->posicion_campo(QStringLiteral("IdentidadEmpresa")) >= 0)
                rs->fija(QStringLiteral("IdentidadEmpresa"), identidad_nueva());
            rs->Update();
            rs->Close();
            bd->Close();
        }
        if (!QFile::rename(temporal, destino))
            throw ErrorTarnex(errores::ErrorEntradaSalida,
                              QStringLiteral("Error de entrada/salida de archivo"));
    } catch (const std::exception& e) {
        QFile::remove(temporal);
        QFile::remove(temporal + QStringLiteral("-journal"));
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
        return false;
    }
    mensajes().puntero(Puntero::Normal);
    MsgBox(QStringLiteral("Nueva Empresa ") + codigo + QStringLiteral(" - ") + nombre +
               QStringLiteral(" creada correctamente."),
           Botones::Aceptar, Icono::Informacion, QStringLiteral("Crear Nueva Empresa"));
    return true;
}

QString codigo_nueva_empresa() {
    const QString codigo = primer_codigo_empresa_libre();
    if (codigo.isEmpty())
        MsgBox(QStringLiteral("No queda ningún código de empresa libre: ya existen las empresas del 1 al 99."),
               Botones::Aceptar, Icono::Informacion);
    return codigo;
}

bool guarda_fila_modelo(const ValoresEmpresa& valores) {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C13"))) {
        muestra_sin_permiso();
        return false;
    }
    try {
        auto bd = BaseDatos::abre(QString::fromLatin1(FicheroModelo));
        Transaccion tr(*bd);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->MoveFirst();
        rs->Edit();
        escribe_valores_empresa(*rs, campos_nueva_empresa(), valores);
        rs->Update();
        tr.confirma();
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    if (!estado().FicheroEmpresa.isEmpty()) recarga_opciones_empresa();
    return true;
}

}  // namespace tarnex
