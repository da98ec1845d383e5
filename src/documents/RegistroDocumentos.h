#pragma once

namespace tarnex {

// Registers what the documents area adds to the program at start-up: the totals engine behind
// core's totals hooks, and the company statistics and accumulated-totals tabs by name.
void registra_documentos();

}  // namespace tarnex
