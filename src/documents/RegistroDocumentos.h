#pragma once

namespace tarnex {

// Registers what the documents area adds to the program at start-up: the totals engine behind
// core's totals hooks, the company statistics and accumulated-totals tabs, and the area's windows
// by name.
void registra_documentos();

}  // namespace tarnex
