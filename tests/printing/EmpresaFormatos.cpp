#include "EmpresaFormatos.h"

#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "PlantillaPrueba.h"

#include <QFile>

namespace tarnex::pruebas {

void PruebaFormatos::SetUp() {
    PruebaTarnex::SetUp();
    usuarios = crea_usuarios();
    inserta_usuario(*usuarios, QStringLiteral("pepe"), derechos_usuario());
    estado().UsuarioActual = QStringLiteral("pepe");
    bd = empresa(QStringLiteral("01.MDB"));
}

void PruebaFormatos::TearDown() {
    bd.reset();
    usuarios.reset();
    PruebaTarnex::TearDown();
}

std::shared_ptr<BaseDatos> PruebaFormatos::empresa(const QString& fichero) {
    auto b = empresa_de_plantilla(fichero);
    EXPECT_TRUE(b) << "the template was not written";
    return b;
}

void PruebaFormatos::derechos(const QStringList& d) {
    usuarios->Execute(QStringLiteral("DELETE FROM [Usuarios] WHERE [Usuario] = ?"), {"pepe"});
    inserta_usuario(*usuarios, QStringLiteral("pepe"), d);
}

void PruebaFormatos::formato(qint32 codigo, const QString& descripcion, const QString& fichero,
                             int items) {
    formatos::FormatoDocumento f;
    f.fila = {{"Codigo", codigo}, {"Descripcion", descripcion}, {"Fichero", fichero},
              {"Ancho", 21.0}, {"Alto", 29.7}};
    for (int i = 1; i <= items; ++i) {
        formatos::ElementoFormato e;
        e.Linea = static_cast<qint16>(i);
        e.fija(formatos::Col::Campo, formatos::TextoFijo);
        e.fija(formatos::Col::Texto, QStringLiteral("Texto %1").arg(i));
        e.fija(formatos::Col::Horizontal, 1.0 + i);
        e.fija(formatos::Col::Tamano, 10);
        f.banda(formatos::Banda::Cabecera).push_back(e);
    }
    formatos::ElementoFormato linea;
    linea.Linea = 1;
    linea.fija(formatos::Col::Campo, formatos::Linea);
    f.banda(formatos::Banda::Pie).push_back(linea);
    formatos::escribe_formato(*bd, f, true);
}

QStringList PruebaFormatos::filas(const QString& sql, const QVariantList& p) {
    QStringList r;
    auto rs = bd->OpenRecordset(sql, TipoRecordset::Dinamico, p);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList c;
        for (int i = 0; i < rs->Campos(); ++i) c << rs->valor(i).toString();
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

}  // namespace tarnex::pruebas
