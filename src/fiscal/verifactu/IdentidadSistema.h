#pragma once

// The program as a billing system (RD 1007/2023): who makes it, its name, its two-letter
// identifier and version, and the uses it allows. Kept in one place: every record's
// SistemaInformatico and the declaración responsable of «Acerca de» read it here.

#include <QString>

namespace tarnex {

struct IdentidadSistema {
    QString nombre_razon_productor;
    QString nif_productor;
    QString nombre_sistema;
    QString id_sistema;
    QString version;
    bool solo_verifactu;
    bool multi_ot;
};

const IdentidadSistema& identidad_sistema();

}  // namespace tarnex
