#pragma once

// The company data fields shared by the new-company window and the company window: which field
// shows which column of [Datos Empresa], and how its text is stored.

#include <QString>
#include <map>
#include <vector>

namespace tarnex {

class Recordset;

enum class TipoCampoEmpresa { Texto, Entero, CodigoPostal };

// The company fields by name; the value is the index the windows' controls carry (`bdCampo(24)`).
enum CampoDatosEmpresa : int {
    CampoCodigo = 0,
    CampoNombre = 1,
    CampoRazonSocial = 2,
    CampoDomicilio = 3,
    CampoCodigoPostal = 4,
    CampoPoblacion = 5,
    CampoProvincia = 6,
    CampoPais = 7,
    CampoTelefono1 = 8,
    CampoTelefono2 = 9,
    CampoFax = 10,
    CampoCorreo = 11,
    CampoWeb = 12,
    CampoNif = 13,
    CampoAfiliacion = 14,
    CampoRegistroMercantil = 15,
    CampoObservaciones = 16,
    CampoApellido1 = 17,
    CampoApellido2 = 18,
    CampoNombreFiscal = 19,
    CampoImagen = 24,
    CampoActividad = 27,
    CampoEjercicio = 28,
};

struct CampoEmpresa {
    int indice;           // the field's index in the window
    const char* rotulo;   // its caption
    const char* columna;  // column of [Datos Empresa]
    int limite;           // most characters typed; 0 none
    TipoCampoEmpresa tipo = TipoCampoEmpresa::Texto;
};

// Field texts by field index.
using ValoresEmpresa = std::map<int, QString>;

// The fields of the new-company window, in tab order (the order they are written).
const std::vector<CampoEmpresa>& campos_nueva_empresa();
// The fields of the company window, in the order they are written.
const std::vector<CampoEmpresa>& campos_empresa();
// The twenty columns that a new company takes from the window (the company window's fields less
// NombreF and the surnames).
std::vector<CampoEmpresa> campos_copia_empresa();

// The fields' texts of the current row (postal code with five digits).
ValoresEmpresa lee_valores_empresa(const Recordset& rs, const std::vector<CampoEmpresa>& campos);
// Writes the fields into the row being edited; whole numbers through a_largo. A column the row
// lacks is skipped.
void escribe_valores_empresa(Recordset& rs, const std::vector<CampoEmpresa>& campos,
                             const ValoresEmpresa& valores);

// The file of a company code: "03.MDB" for 3, "ab.MDB" for ab.
QString fichero_de_codigo(const QString& codigo);
// A code of one or two letters or digits, so that it names a file in the program folder.
bool codigo_empresa_valido(const QString& codigo);

// `valor` is empty: shows rotulo + ". Campo a rellenar obligatorio." and answers true.
bool falta_campo(const QString& valor, const QString& rotulo, const QString& titulo);

}  // namespace tarnex
