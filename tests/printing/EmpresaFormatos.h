#pragma once

// A company made from the template, its print-format tables in the shape the upgrade chain
// gives them, with a users database holding "pepe" and the rights each test names.

#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "printing/formatos/FormatosDocumentos.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <memory>

namespace tarnex::pruebas {

class PruebaFormatos : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    // A company file made from the template (FicheroEmpresa and BaseDatosEmpresa on it).
    std::shared_ptr<BaseDatos> empresa(const QString& fichero);
    // "pepe" holds exactly these rights.
    void derechos(const QStringList& d);
    // A stored format with `items` header items ("Texto Fijo" rows) and a footer line.
    void formato(qint32 codigo, const QString& descripcion, const QString& fichero, int items = 1);
    // The program's printer writes a PDF ("Oficina", the one printer installed); the print
    // dialog confirms it or, with `acepta` false, is cancelled. Undone at the end of the test.
    QString imprime_en_pdf(const QString& nombre);
    void dialogo_acepta(bool acepta);
    // The text of a PDF, by pdftotext.
    QString texto_pdf(const QString& ruta);
    // Rows of a query on a file, each as its columns joined by "|", through the data layer.
    QStringList filas(const QString& sql, const QVariantList& p = {});

    std::shared_ptr<BaseDatos> bd;
    std::shared_ptr<BaseDatos> usuarios;
};

// A designer window on that company, shown as the user meets it, closed dropping its edits.
template <class Ventana>
class PruebaDisenador : public PruebaFormatos {
protected:
    void muestra(std::unique_ptr<Ventana> ventana) {
        w = std::move(ventana);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 60000));
    }
    void TearDown() override {
        if (w) {
            msg.responde(Respuesta::No);
            w->close();
            w.reset();
        }
        PruebaFormatos::TearDown();
    }
    template <class T>
    T* control(const QString& nombre) {
        T* c = w->template findChild<T*>(nombre);
        EXPECT_NE(c, nullptr) << nombre.toStdString();
        return c;
    }
    QLineEdit* campo(int i) { return control<QLineEdit>(QStringLiteral("bdCampo%1").arg(i)); }
    void tecla(QWidget* destino, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        destino->setFocus();
        QTest::keyClick(destino, k, m);
    }

    std::unique_ptr<Ventana> w;
};

}  // namespace tarnex::pruebas
