// The hooks that build the detail pages of the articles window. Each page lives in its own unit
// beside this one; a hook that gives nullptr leaves its tab empty.

#include "masters/articles/frmArticulos.h"

namespace tarnex {

PaginaArticulo* frmArticulos::crea_pagina_composicion() { return nullptr; }
PaginaArticulo* frmArticulos::crea_pagina_lotes() { return nullptr; }
PaginaArticulo* frmArticulos::crea_pagina_codigos_barras() { return nullptr; }
PaginaArticulo* frmArticulos::crea_pagina_numeros_serie() { return nullptr; }
PaginaArticulo* frmArticulos::crea_pagina_estadisticas() { return nullptr; }
PaginaArticulo* frmArticulos::crea_pagina_acumulados() { return nullptr; }
PaginaArticulo* frmArticulos::crea_pagina_documentos() { return nullptr; }
PaginaArticulo* frmArticulos::crea_pagina_anotaciones() { return nullptr; }

}  // namespace tarnex
