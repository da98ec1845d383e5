#pragma once

#include "core/base/ErrorTarnex.h"

// Error numbers of the data layer. They are the numbers that users of the older program know from
// its database messages, so that a message read out over the phone still means the same thing.
namespace tarnex::errores {

// Desbordamiento = 6 (ErrorTarnex.h)
constexpr long SinNumeroLibre = Desbordamiento;
constexpr long ActualizarSinEditar = 3020;  // Update without AddNew or Edit
// SinRegistroActual = 3021 (ErrorTarnex.h)
constexpr long ClaveDuplicada = 3022;
constexpr long RegistroEliminado = 3167;  // the record was deleted by someone else
constexpr long FicheroNoEncontrado = 3024;
constexpr long DiscoLleno = 3026;
constexpr long SoloLectura = 3027;
constexpr long ErrorDisco = 3043;
constexpr long RutaNoValida = 3044;
// BaseDatosBloqueada = 3045 (ErrorTarnex.h): the file is in use by another program
constexpr long FicheroBloqueado = 3050;  // a lock could not be taken in time
constexpr long SinIndiceActual = 3019;
constexpr long TablaNoEncontrada = 3078;
constexpr long CampoDemasiadoPequeno = 3163;
constexpr long CampoNoActualizable = 3164;
constexpr long BaseDatosYaExiste = 3204;
constexpr long OperacionNoAdmitida = 3251;
constexpr long ElementoNoEncontrado = 3265;
constexpr long ValorNuloNoPermitido = 3314;
constexpr long SqlNoValida = 3075;
constexpr long DesbordamientoCampo = 3349;
constexpr long ConversionDatos = 3421;
constexpr long YaExiste = 3010;  // table, field or index already defined
// BaseDatosNoValida = 3343 (ErrorTarnex.h): not a database, or a damaged one
// ErrorBaseDatos = 3146 (ErrorTarnex.h): any other failure of the engine

}  // namespace tarnex::errores
