#pragma once

// Fixture of the tests of the later upgrade steps: old company files, an update database of
// default formats with one format of each family, and looks at a file's tables and rows.

#include "EsquemaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosActualizacion.h"

#include <QStringList>
#include <ostream>

// Texts read as texts in the test reports.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace tarnex::pruebas {

// One format of each family, with its items.
inline void formatos_prueba(BaseDatos& bd) {
    bd.Execute(
        "INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion, Fichero) "
        "VALUES (900, 'Factura de prueba', 'Facturas de Venta')");
    bd.Execute(
        "INSERT INTO [Campos Impresion Documentos] (Codigo, Ubicacion, Linea, Campo) "
        "VALUES (900, 'Cabecera', 1, 'Numero')");
    bd.Execute(
        "INSERT INTO [Formatos Impresion Etiquetas] (Codigo, Descripcion, Fichero) "
        "VALUES (50, 'Etiqueta de prueba', 'Articulos')");
    bd.Execute(
        "INSERT INTO [Campos Impresion Etiquetas] (Codigo, Linea, Campo) "
        "VALUES (50, 1, 'Referencia')");
    bd.Execute(
        "INSERT INTO [Formatos Impresion Ficheros] (Codigo, Descripcion, Fichero) "
        "VALUES (7, 'Ficha de prueba', 'Clientes')");
    bd.Execute(
        "INSERT INTO [Campos Impresion Ficheros] (Codigo, Linea, Campo) "
        "VALUES (7, 1, 'Razon Social')");
}

class PasosPosteriores : public PruebaEsquema {
protected:
    void TearDown() override {
        registra_formatos_act340("prueba", 0, {});
        PruebaEsquema::TearDown();
    }

    void act340_de_prueba() {
        registra_formatos_act340("prueba", 1, formatos_prueba);
        ASSERT_TRUE(escribe_act340());
    }

    ResultadoPaso paso(const QString& nombre) {
        for (const PasoEsquema& p : cadena_actualizacion())
            if (p.nombre == nombre) return ejecuta_paso(p);
        ADD_FAILURE() << "no step " << nombre.toStdString();
        return ResultadoPaso::Fallido;
    }

    DefTabla def(const QString& tabla, const QString& fichero = QStringLiteral("01.MDB")) {
        return abre(fichero)->definicion_tabla(tabla);
    }

    long cuenta(const QString& sql) { return abre()->valor_consulta(sql).toInt(); }

    // Every stored row of a table, its columns joined, in key order.
    QStringList filas(const QString& tabla, const QString& fichero = QStringLiteral("01.MDB")) {
        auto bd = abre(fichero);
        QStringList r;
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY 1, 2").arg(tabla));
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs->Campos(); ++i) f << rs->valor(i).toString();
            r << f.join('|');
        }
        return r;
    }

    // Schema and rows of every table, for "nothing changed".
    QStringList contenido(const QString& fichero = QStringLiteral("01.MDB")) {
        auto bd = abre(fichero);
        QStringList r;
        for (const QString& t : bd->TableDefs()) {
            for (const DefCampo& c : bd->definicion_tabla(t).Campos)
                r << t + "." + c.Nombre + " " + tipo_declarado(c.Tipo, c.Tamano);
            r += filas(t, fichero);
        }
        return r;
    }
};

}  // namespace tarnex::pruebas
