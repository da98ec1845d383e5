#include "ui/main/ExportaFormato.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/MensajesEstandar.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace tarnex {

namespace {

DialogoGuardarFichero& dialogo() {
    static DialogoGuardarFichero d;
    return d;
}

const QString kFormatos = u"Formatos Impresion Documentos"_s;
const QString kCampos = u"Campos Impresion Documentos"_s;

bool destino_prohibido(const QString& destino) {
    const QString nombre = QFileInfo(destino).fileName();
    if (es_fichero_empresa(nombre)) return true;
    for (const QString& n : {estado().FicheroUsuarios, u"USUARIOS.MDB"_s, u"MODELO.MDB"_s})
        if (!n.isEmpty() && nombre.compare(n, Qt::CaseInsensitive) == 0) return true;
    const QString empresa = estado().FicheroEmpresa;
    return !empresa.isEmpty() &&
           QFileInfo(destino).absoluteFilePath().compare(ruta_base_datos(empresa), Qt::CaseInsensitive) == 0;
}

}  // namespace

void fija_dialogo_guardar_fichero(DialogoGuardarFichero d) { dialogo() = std::move(d); }

bool exporta_formato(qint32 formato, const QString& destino) {
    if (destino.isEmpty()) return false;
    if (destino_prohibido(destino)) {
        MsgBox(u"No se puede guardar el formato sobre una base de datos de empresa o de usuarios. Elija otro nombre de fichero."_s,
               Botones::Aceptar, Icono::Exclamacion);
        return false;
    }
    BaseDatos& empresa = base_datos_empresa();
    const QString tablas[] = {kFormatos, kCampos};
    // The rows of the format as the program sees them, to be found again in the file.
    qint64 en_empresa[2];
    for (int i = 0; i < 2; ++i)
        en_empresa[i] = empresa
                            .valor_consulta(u"SELECT count(*) FROM "_s + cita_identificador(tablas[i]) +
                                                u" WHERE [Codigo] = ?"_s,
                                            {formato})
                            .toLongLong();
    const QString temporal = destino + u"."_s + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) + u".tmp"_s;
    try {
        {
            auto nueva = BaseDatos::crea(temporal);
            Transaccion tr(*nueva);
            nueva->adjunta(empresa.Name(), u"empresa"_s);
            for (const QString& t : tablas) {
                nueva->crea_tabla(empresa.definicion_tabla(t));
                nueva->Execute(u"INSERT INTO "_s + cita_identificador(t) + u" SELECT * FROM empresa."_s +
                                   cita_identificador(t) + u" WHERE [Codigo] = ?"_s,
                               {formato});
            }
            tr.confirma();
            nueva->desadjunta(u"empresa"_s);
            // A file missing rows would import as a different format: it is not kept.
            for (int i = 0; i < 2; ++i) {
                const qint64 escritas =
                    nueva->valor_consulta(u"SELECT count(*) FROM "_s + cita_identificador(tablas[i]))
                        .toLongLong();
                if (escritas != en_empresa[i])
                    throw ErrorTarnex(errores::ErrorEntradaSalida,
                                      u"No se ha guardado el formato de impresión: la tabla '%1' tiene "
                                      u"%2 filas del formato y en el fichero se han escrito %3"_s
                                          .arg(tablas[i])
                                          .arg(en_empresa[i])
                                          .arg(escritas));
            }
            nueva->Close();
        }
        if (QFileInfo::exists(destino) && !QFile::remove(destino))
            throw ErrorTarnex(75, u"No se puede reemplazar el fichero '%1'"_s.arg(destino));
        if (!QFile::rename(temporal, destino))
            throw ErrorTarnex(75, u"No se puede crear el fichero '%1'"_s.arg(destino));
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    return true;
}

void exporta_formato_dialogo(QWidget* propietario) {
    const QString titulo = u"Guardar Formato de Impresión"_s;
    const QString filtro = u"Formatos Impresión Documentos (*.FID)"_s;
    const QString propuesto = estado().FicheroExportarFormato;
    const QString fichero = dialogo() ? dialogo()(propietario, titulo, filtro, propuesto)
                                      : QFileDialog::getSaveFileName(propietario, titulo, propuesto, filtro);
    if (!fichero.isEmpty()) {
        muestra_mensaje_espera(u"Guardando Formato de Impresión"_s);
        try {
            exporta_formato(estado().FormatoExportar, fichero);
        } catch (const std::exception& ex) {
            oculta_mensaje_espera();
            muestra_error(ex);
        }
        oculta_mensaje_espera();
    }
    QDir::setCurrent(estado().CarpetaPrograma.isEmpty() ? carpeta_programa_por_defecto()
                                                        : estado().CarpetaPrograma);
}

}  // namespace tarnex
