#pragma once

// Which documents count and for how much lives beside the totals it reads them through; the
// writers of the service reach it by this name as well.
#include "documents/totales/FacturasVigentes.h"
