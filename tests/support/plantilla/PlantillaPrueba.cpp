/*
 * Builds an empty company database once, keeps its bytes in memory and writes them out as a fresh
 * file for each test that asks. Opening a company goes through copia_plantilla, then records the
 * file name and the open database in the global estado(). The last two functions fill in rows of a
 * database already open.
 */
#include "PlantillaPrueba.h"

#include "MensajesGuionizados.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/Recordset.h"
#include "schema/PlantillaEmpresa.h"

#include <QFile>
#include <QTemporaryDir>

namespace tarnex::pruebas {

const QByteArray& plantilla_empresa() {
    static QByteArray bytes;
    // A failed attempt leaves the bytes empty, so the next call tries again.
    if (bytes.isEmpty()) {
        registra_esquema();
        // The upgrade's wait texts belong to writing the template, not to the test that
        // happens to write it first.
        InterfazMensajes& anterior = mensajes();
        MensajesGuionizados aparte;
        fija_interfaz_mensajes(&aparte);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("MODELO.MDB"));
        if (dir.isValid() && escribe_modelo(ruta)) {
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
        }
        // The earlier interface must return before aparte goes out of scope, or the program would
        // keep a dangling pointer. The texts it gathered go to the log.
        fija_interfaz_mensajes(&anterior);
        for (const QString& t : aparte.textos_mostrados()) qWarning("%s", qPrintable(t));
    }
    return bytes;
}

bool copia_plantilla(const QString& fichero) {
    const QByteArray& origen = plantilla_empresa();
    if (origen.isEmpty()) return false;
    QFile f(ruta_programa(fichero));
    // A short write counts as failure, for instance on a full disk.
    return f.open(QIODevice::WriteOnly) && f.write(origen) == origen.size();
}

std::shared_ptr<BaseDatos> empresa_de_plantilla(const QString& fichero) {
    // On failure the current company in estado() stays as it was.
    if (!copia_plantilla(fichero)) return nullptr;
    estado().FicheroEmpresa = fichero;
    estado().BaseDatosEmpresa.reset();
    auto b = BaseDatos::abre(ruta_programa(fichero));
    estado().BaseDatosEmpresa = b;
    return b;
}

void fija_datos_empresa(BaseDatos& bd, const QVariantMap& datos) {
    auto rs = bd.OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
    // Edits the record if there is one and adds it otherwise; fields not in datos keep their
    // values.
    if (rs->Eof()) rs->AddNew();
    else rs->Edit();
    for (auto it = datos.begin(); it != datos.end(); ++it) rs->fija(it.key(), it.value());
    rs->Update();
}

void fichero_banco_a_medias(BaseDatos& bd, const QString& fichero) {
    bd.Execute(QStringLiteral("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero]) VALUES "
                              "(1, 10, 'SEPA', ?), (2, 20, 'SEPA', ?)"),
               {fichero, fichero});
    // The temporary and lock names are only recorded, and no file is created here: for "r.xml" the
    // temporary is "r.xml.muerta.tmp".
    bd.Execute(QStringLiteral("INSERT INTO [Ficheros Banco Pendientes] ([Formato], [Fichero], [Temporal], [Cerrojo], "
                              "[Huella], [Desde], [Hasta]) VALUES ('SEPA', ?, ?, ?, '', 0, 2)"),
               {fichero, fichero + QStringLiteral(".muerta.tmp"), ruta_programa(QStringLiteral("tmp/banco-muerta.lock"))});
}

}  // namespace tarnex::pruebas
