#pragma once

// The step that has the AEAT asked again about every VERI*FACTU record an earlier version took
// as held on a «3000» answer without asking: such a record may be another invoice's under the
// same number, and this one never declared. The step only marks them «Enviando», as a record
// whose answer is unknown; the sender asks the AEAT before anything else, and sends what it does
// not hold. No network here.

namespace tarnex {

void registra_paso_duplicados_verifactu();

}  // namespace tarnex
