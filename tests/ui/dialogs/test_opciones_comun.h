/*
 * Gives the options tests a company database made from the template, a separate users database and
 * the program state that points at both. SetUp leaves ADMIN as the current user, so a test for
 * someone with fewer rights just changes estado().UsuarioActual afterwards. Tests then read
 * results back from the company row or from the stored settings.
 */
#pragma once

// The company, users and print formats shared by the options tests.

#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"

namespace tarnex::pruebas {

class PruebaOpciones : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = empresa_de_plantilla();
        ASSERT_TRUE(bd);
        fija_datos_empresa(*bd, EmpresaPrueba::normal(1, QStringLiteral("Empresa de Pruebas")).datos);
        estado().DescripcionEmpresa = QStringLiteral("1");
        inserta(*bd, "Cajas", {{"Codigo", 3}, {"Nombre", "Caja central"}});
        usuarios = crea_usuarios();
        // INVITADO gets C151 but neither C153 nor C51, and that difference is what the refusal
        // tests depend on.
        inserta_usuario(*usuarios, "ADMIN", {"C151", "C153", "C51"});
        inserta_usuario(*usuarios, "INVITADO", {"C151"});
        estado().UsuarioActual = QStringLiteral("ADMIN");
    }

    void formato(int codigo, const QString& descripcion, const QString& fichero,
                 bool documentos = true) {
        inserta(*bd,
                documentos ? "Formatos Impresion Documentos" : "Formatos Impresion Ficheros",
                {{"Codigo", codigo}, {"Descripcion", descripcion}, {"Fichero", fichero}});
    }

    QVariant dato_empresa(const QString& campo) {
        // The brackets let names with spaces through, such as "Moneda Principal". There is no
        // WHERE, so the company table is expected to hold one row.
        return bd->valor_consulta(QStringLiteral("SELECT [") + campo +
                                  QStringLiteral("] FROM [Datos Empresa]"));
    }

    static QString opcion(const QString& clave) {
        return GetSetting(QStringLiteral("Opciones"), clave);
    }

    std::shared_ptr<BaseDatos> bd;
    std::shared_ptr<BaseDatos> usuarios;
};

}  // namespace tarnex::pruebas
