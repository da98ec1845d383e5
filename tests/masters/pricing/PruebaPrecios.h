#pragma once

// A template company with two articles, two clients and the user PEPE holding every right, for
// the pricing and article-auxiliary windows.

#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"

#include <QApplication>
#include <QByteArray>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace tarnex::pruebas {

class PruebaPrecios : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    BaseDatos& bd() { return base_datos_empresa(); }
    QVariant valor(const QString& sql, const QVariantList& p = {}) {
        return bd().valor_consulta(sql, p);
    }
    // The user PEPE without these rights.
    void sin_derechos(const QStringList& quitados);
    void articulo(const QString& ref, const QString& desc, double pvp, int tipo_impuesto,
                  double stock = 0);
    // A registered window, created and shown.
    QWidget* abre(const QString& nombre, const QString& propiedad = {}, const QVariant& valor = {});
    static void eventos() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Lines of the activity log, their last field only.
    QStringList log() const;
    // A program's output (python3 is Debian's own).
    static QByteArray ejecuta(const QString& programa, const QStringList& argumentos);
    // What the program prints goes into this PDF file (A4) until the guard goes.
    [[nodiscard]] static Restaurador imprime_en_pdf(const QString& pdf);
    // The text of a PDF, blanks run together.
    static QString texto_pdf(const QString& pdf);

    std::shared_ptr<BaseDatos> usuarios;
    std::unique_ptr<QWidget> ventana;
};

}  // namespace tarnex::pruebas
