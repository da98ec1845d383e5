#pragma once

// The steps that let a company file know what left it while it was elsewhere (restored from an
// older copy, put in place from another folder):
// - "NumerosDeclarados": [Numeros Declarados], the issued numbers (series and number) that the
//   AEAT or the chain holds and no invoice of this file carries: the series' next number goes
//   past them, so none is given again.
// - "TraspasosParciales": [Traspasos Empresa Nueva].[Parcial], set on the marks of a carry of
//   chosen documents (the documents' import), which takes those alone: it neither stands for
//   nor refuses a carry of every pending item.
// - "EncarnacionEmpresa": [Encarnacion Empresa], the file's incarnation and its last fiscal
//   write's sequence, which the folder's ledger maps to the file's name: a copy carries them, the
//   ledger tells it apart.

namespace tarnex {

void registra_pasos_salidas();

}  // namespace tarnex
