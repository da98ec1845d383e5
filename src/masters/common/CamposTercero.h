#pragma once

// The record boxes (`bdCampo`) of the clients and suppliers windows by name: each value is the
// box's index, which is also the number in its object name. Both windows number their common
// fields alike; where they differ, each names its own.

namespace tarnex::caja {

enum : int {
    Codigo = 0,
    RazonSocial = 1,
    Titular = 2,
    Domicilio = 3,
    CodigoPostal = 4,
    Poblacion = 5,
    Provincia = 6,
    Pais = 7,
    Telefono1 = 8,
    Telefono2 = 9,
    Fax = 10,
    Email = 11,
    Web = 12,
    Nif = 13,
    Zona = 14,            // clients
    CodigoCliente = 14,   // suppliers: the code the supplier gives the company
    PersonaContacto = 15,
    TelefonoContacto = 16,
    Representante = 17,   // clients
    TipoProveedor = 17,   // suppliers
    ArchivoImagen = 18,
    Observaciones = 19,
    Tarifa = 20,
    TablaDescuento = 21,
    DescuentoPP = 22,
    Copias = 23,
    FormaPago = 24,
    DiaPago1 = 25,
    DiaPago2 = 26,
    Banco = 27,
    DomicilioBanco = 28,
    CodigoPostalBanco = 29,
    PoblacionBanco = 30,
    ProvinciaBanco = 31,
    PaisBanco = 32,
    Entidad = 33,
    Sucursal = 34,
    DigitoControl = 35,
    Cuenta = 36,
    DomicilioEnvio = 37,
    CodigoPostalEnvio = 38,
    PoblacionEnvio = 39,
    ProvinciaEnvio = 40,
    PaisEnvio = 41,
    Antiguedad = 42,
    Riesgo = 43,
    Aviso = 44,
    Libre1 = 45,
    Libre2 = 46,
    Libre3 = 47,
    Iban = 48,
    FechaFirma = 49,
    Bic = 50,
    PaisAlfa2 = 52,
};

// The balance labels (`etiNombre`) of the documents tab.
enum : int { Saldo = 50, SaldoSeleccionados = 51 };

}  // namespace tarnex::caja
