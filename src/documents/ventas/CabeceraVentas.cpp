/*
 * Fills the commission boxes of a sales header from the agent's code, with the last code copied
 * held by the caller between calls.
 */
#include "documents/ventas/CabeceraVentas.h"

#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/ventas/DocumentosVentas.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace tarnex {

void sale_de_representante_ventas(bool editando, QLineEdit* representante, QLabel* nombre, QLineEdit* comision,
                                  QComboBox* aplicar, QString& representante_copiado) {
    QLineEdit* e = representante;
    comprueba_codigo(e, 6, nombre, QStringLiteral("Representantes"), QStringLiteral("Nombre"), true);
    // Leaving the field again with the same code keeps a commission typed over by hand; a
    // different code replaces it.
    if (editando && !e->text().isEmpty() && e->text() != representante_copiado) {
        representante_copiado = e->text();
        if (auto c = comision_representante(e->text())) {
            comision->setText(c->first);
            // findText gives -1 for a text the combo lacks, and setting that index would blank the
            // current choice.
            const int i = aplicar->findText(c->second);
            if (i >= 0) aplicar->setCurrentIndex(i);
        }
    }
}

}  // namespace tarnex
