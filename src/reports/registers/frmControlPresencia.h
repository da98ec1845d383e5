#pragma once

// The staff time clock: an employee picks a button, types the key on the keypad and records an
// entry or an exit with an optional note; every recording closes the window.

#include "reports/registers/ControlPresencia.h"

#include <memory>
#include <QDateTime>
#include <QWidget>
#include <vector>

class QTimer;

namespace Ui {
class frmControlPresencia;
}

namespace tarnex {
class TamletButton;
}

namespace tarnex::informes {

class frmControlPresencia : public QWidget {
    Q_OBJECT
public:
    explicit frmControlPresencia(QWidget* parent = nullptr);
    ~frmControlPresencia() override;

    Q_INVOKABLE void ControlOperaciones();
    // Light grey for "<" and ">", green for an employee who is in, dark red otherwise.
    Q_INVOKABLE qint32 ColorFondo(const QString& textoboton, const QString& ID);
    Q_INVOKABLE void Mensaje(const QString& texto);

    // The button of page position i (0 to 13), if shown.
    TamletButton* boton(int i) const;
    int pagina() const { return pagina_; }
    void pulsa_hueco(int posicion);
    void registra(int elemento);   // 0 "Entrada", 1 "Salida"
    void agrega_motivo_pulsado();
    void elimina_motivo_pulsado();
    void abre_informe();

private:
    void muestra_pagina();
    void recarga_motivos();
    void teclado();
    std::unique_ptr<Ui::frmControlPresencia> ui;
    std::vector<Hueco> huecos_;
    std::vector<TamletButton*> botones_;
    TamletButton* CmdOperacion[2] = {};
    TamletButton* cmdAtras = nullptr;
    TamletButton* cmdAdelante = nullptr;
    QTimer* tmrMensaje = nullptr;
    int pagina_ = 0;
    int pos_atras_ = -1, pos_adelante_ = -1;
    qint32 empleado_ = 0;
    QDateTime identificado_;
    bool copia_motivo_ = false;
};

}  // namespace tarnex::informes
